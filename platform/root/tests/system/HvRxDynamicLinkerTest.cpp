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

TEST(DynamicLinker, LoadsAModuleOnceAndUnloadsItWhenNobodyHoldsIt) {
    for (int round = 0; round < 2; ++round) {
        HvRxModulePtr module = linker.loadModule(L"SampleModule");
        EXPECT_EQ(module->moduleName(), L"SampleModule.qx");
        EXPECT_EQ(linker.loadModule(L"SampleModule.qx"), module);
        EXPECT_TRUE(hvrxFindClass(L"SampleObject")->create());
        EXPECT_FALSE(linker.unloadModule(L"SampleModule"));

        module.reset();
        EXPECT_TRUE(linker.unloadModule(L"SampleModule"));
        EXPECT_FALSE(linker.getModule(L"SampleModule"));
        EXPECT_FALSE(hvrxFindClass(L"SampleObject"));
    }
}

TEST(DynamicLinker, SaysWhyAModuleDoesNotLoad) {
    EXPECT_THAT([] { linker.loadModule(L"Absent"); }, ThrowsMessage<HvError>(HasSubstr("not found")));
    EXPECT_THAT([] { linker.loadModule(L"OutdatedModule"); }, ThrowsMessage<HvError>(HasSubstr("version 25.3")));
    EXPECT_FALSE(linker.loadModule(L"OutdatedModule", true));
    EXPECT_FALSE(dlopen(test::buildPath("lib/OutdatedModule.qx").c_str(), RTLD_NOW | RTLD_NOLOAD));
}

TEST(DynamicLinker, LeavesNothingOfAModuleThatFailsToStart) {
    try {
        const test::ScopedVariable fails("SAMPLE_MODULE_FAILS", "1");
        linker.loadModule(L"SampleModule");
        FAIL();
    } catch (const HvError& error) {
        EXPECT_EQ(error.previousError()->code(), eFileNotFound);
    }
    EXPECT_FALSE(linker.getModule(L"SampleModule"));
    EXPECT_FALSE(hvrxFindClass(L"SampleObject"));
    EXPECT_TRUE(linker.loadModule(L"SampleModule"));
    EXPECT_TRUE(linker.unloadModule(L"SampleModule"));
}

}  // namespace
