/*
 * Loads and unloads sample modules through the one process-wide linker and checks what stays
 * behind: the registered module, its classes and the mapped library. A module must outlast its
 * holders and its living objects, start again if its stop is thwarted, and vanish after a failed
 * load. As the tests share the linker, each must end with its module unloaded.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>
#include <testing/Paths.h>
#include <testing/ScopedVariable.h>

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

HvRxDynamicLinker& linker = *hvrxDynamicLinker();

TEST(DynamicLinker, LoadsAModuleOnceAndUnloadsItWhenNoneOfItOrItsObjectsIsHeld) {
    // The second round shows that a module can be loaded afresh after a complete unload.
    for (int round = 0; round < 2; ++round) {
        HvRxModulePtr module = linker.loadModule(L"SampleModule");
        EXPECT_EQ(module->moduleName(), L"SampleModule.qx");
        // The name with and without its extension must lead to the same module, not to a second
        // load.
        EXPECT_EQ(linker.loadModule(L"SampleModule.qx"), module);
        HvRxObjectPtr object = hvrxFindClass(L"SampleObject")->create();
        ASSERT_TRUE(object);
        EXPECT_FALSE(linker.unloadModule(L"SampleModule"));

        module.reset();
        EXPECT_FALSE(linker.unloadModule(L"SampleModule")) << "an object of the module is alive";
        EXPECT_TRUE(hvrxFindClass(L"SampleObject"));
        // The object's class lives in the module, so this call needs the library to be still
        // mapped after the refused unload.
        EXPECT_EQ(object->isA()->name(), L"SampleObject");

        object.reset();
        EXPECT_TRUE(linker.unloadModule(L"SampleModule"));
        EXPECT_FALSE(linker.getModule(L"SampleModule"));
        EXPECT_FALSE(hvrxFindClass(L"SampleObject"));
    }
}

TEST(DynamicLinker, StartsAModuleAgainWhenItsServiceIsTakenWhileItStops) {
    ASSERT_TRUE(linker.loadModule(L"SampleModule"));
    {
        // Set for this block only: the unload at the end of the test must run without it, or it
        // would be refused too.
        const test::ScopedVariable takes("SAMPLE_MODULE_TAKEN_ON_STOP", "1");
        EXPECT_FALSE(linker.unloadModule(L"SampleModule"));
    }
    EXPECT_TRUE(linker.getModule(L"SampleModule"));
    EXPECT_TRUE(hvrxFindClass(L"SampleObject"));
    EXPECT_TRUE(linker.unloadModule(L"SampleModule"));
}

TEST(DynamicLinker, SaysWhyAModuleDoesNotLoad) {
    EXPECT_THAT([] { linker.loadModule(L"Absent"); }, ThrowsMessage<HvError>(HasSubstr("not found")));
    EXPECT_THAT([] { linker.loadModule(L"OutdatedModule"); }, ThrowsMessage<HvError>(HasSubstr("version 25.3")));
    // With true as the second argument the same failure gives null instead of an exception.
    EXPECT_FALSE(linker.loadModule(L"OutdatedModule", true));
    // With RTLD_NOLOAD, dlopen gives a handle only for a library that is already in the process,
    // so null proves that the refused module was unmapped.
    EXPECT_FALSE(dlopen(test::buildPath("lib/OutdatedModule.qx").c_str(), RTLD_NOW | RTLD_NOLOAD));
}

// Whatever it throws: the error is the platform's own, since the type of what was thrown goes with the library.
TEST(DynamicLinker, LeavesNothingOfAModuleThatFailsToStart) {
    // Each row holds the value that selects the way to fail, the code expected in the previous
    // error, and a part of the outer error's text.
    const struct {
        const char* how;
        HvResult cause;
        const char* reason;
    } cases[] = {{"result", eFileNotFound, "a file was not found"},
                 {"standard", eGeneralFailure, "the sample gives up"},
                 {"number", eGeneralFailure, "an unexpected failure"}};
    for (const auto& [how, cause, reason] : cases) {
        try {
            const test::ScopedVariable fails("SAMPLE_MODULE_FAILS", how);
            linker.loadModule(L"SampleModule");
            // Reached only if the load did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << how;
        } catch (const HvError& error) {
            EXPECT_THAT(error.what(), HasSubstr(reason)) << how;
            EXPECT_EQ(error.previousError()->code(), cause) << how;
        }
        EXPECT_FALSE(linker.getModule(L"SampleModule"));
        EXPECT_FALSE(hvrxFindClass(L"SampleObject"));
        EXPECT_FALSE(dlopen(test::buildPath("lib/SampleModule.qx").c_str(), RTLD_NOW | RTLD_NOLOAD)) << how;
    }
    // The variable went with the try block, so this load starts normally and shows that three
    // failed starts do not hinder a later one.
    EXPECT_TRUE(linker.loadModule(L"SampleModule"));
    EXPECT_TRUE(linker.unloadModule(L"SampleModule"));
}

}  // namespace
