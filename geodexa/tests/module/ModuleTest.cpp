#include <geodexa/HvDefinitionBase.h>
#include <testing/Paths.h>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

TEST_F(GeodexaTest, RegistersItsClassesWhileStarted) {
    ASSERT_NE(HvDefinitionBase::desc(), nullptr);
    EXPECT_EQ(HvDefinitionBase::desc()->name(), L"HvDefinitionBase");
    EXPECT_EQ(HvDefinitionBase::desc()->myParent(), HvRxObject::desc());
    // The base is abstract: it has no constructor.
    EXPECT_EQ(HvDefinitionBase::createObject(), nullptr);
    stop();
    EXPECT_EQ(HvDefinitionBase::desc(), nullptr);
    EXPECT_EQ(thrownBy([] { HvDefinitionBase::createObject(); }), eNotInitialized);
}

TEST_F(GeodexaTest, RefusesToStartTwice) {
    const QuietAsserts quiet;
    const HvRxModulePtr module = hvrxDynamicLinker()->getModule(L"Geodexa");
    EXPECT_EQ(thrownBy([&] { module->initApp(); }), eGeneralFailure);
}

TEST_F(GeodexaTest, KeepsOneModuleObject) {
    const HvRxModulePtr module = hvrxDynamicLinker()->getModule(L"Geodexa");
    HvModuleHandle handle = &handle;
    EXPECT_EQ(hvrxCreateModuleObject(&handle), module.get());
    EXPECT_EQ(handle, &handle);
    int major = 0, minor = 0, build = -1, revision = -1;
    hvrxGetAPIVersion(major, minor, build, revision);
    EXPECT_EQ(std::tie(major, minor, build, revision), std::make_tuple(26, 11, 0, 0));
}

// Neither the variable nor the engine's default holds dictionaries, so the module takes those beside itself.
TEST(GeodexaStart, FindsTheDictionariesBesideItself) {
    ASSERT_TRUE(std::filesystem::exists(test::buildPath("lib/CSDicts/Coordsys.CSD")));
    const test::TempDir empty;
    const test::ScopedVariable systemPath("KESTRAND_DICTIONARY_PATH", empty.path().c_str());
    const test::ScopedVariable engineDefault("TERRAVEX_DIR", empty.path().c_str());
    hvrxDynamicLinker()->loadModule(L"Geodexa");
    EXPECT_NE(HvDefinitionBase::desc(), nullptr);
    EXPECT_TRUE(hvrxDynamicLinker()->unloadModule(L"Geodexa"));
}

}  // namespace
