#include <geodexa/EngineMessage.h>
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvDefinitionBase.h>
#include <testing/Paths.h>

#include <thread>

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

// Its objects call into its code, and their results make objects of its classes: it stays as long as one is alive.
TEST_F(GeodexaTest, StaysLoadedAndStartedWhileAnObjectOfItIsAlive) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"LL84", system), eOk);
    EXPECT_FALSE(hvrxDynamicLinker()->unloadModule(L"Geodexa"));
    ASSERT_TRUE(hvrxDynamicLinker()->getModule(L"Geodexa"));
    EXPECT_EQ(codeOf(*system), L"LL84");
    HvRxObjectPtr copy = system->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(codeOf(*HvCoordinateReferenceSystemDefinition::cast(copy)), L"LL84");

    system.reset();
    EXPECT_FALSE(hvrxDynamicLinker()->unloadModule(L"Geodexa")) << "the copy is alive";
    copy.reset();
    EXPECT_TRUE(hvrxDynamicLinker()->unloadModule(L"Geodexa"));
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

// A missing entry on one thread never becomes another thread's result or reason, and a found one never turns into a
// failure.
TEST_F(GeodexaTest, ThreadsLoadingAtOnceGetTheirOwnResults) {
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            const HvString code = t % 2 ? L"LL84" : L"MISSING";
            const HvResult expected = t % 2 ? eOk : eKeyNotFound;
            const HvString missing = L"Coordinate system named MISSING does not exist.";
            for (int round = 0; round < kRounds; ++round) {
                HvCoordinateReferenceSystemDefinitionPtr system;
                if (HvCoordinateReferenceSystemDefinition::load(code, system) != expected) ++wrong;
                if ((getEngineMessage() == missing) != (expected != eOk)) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(GeodexaTest, TellsTheEnginesReasonForTheLastCallOnly) {
    HvCoordinateReferenceSystemDefinitionPtr geographic, utm, missing;
    EXPECT_EQ(HvCoordinateReferenceSystemDefinition::load(L"NO-SUCH", missing), eKeyNotFound);
    EXPECT_EQ(getEngineMessage(), L"Coordinate system named NO-SUCH does not exist.");
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"LL84", geographic), eOk);
    EXPECT_NE(getEngineMessage(), L"Coordinate system named NO-SUCH does not exist.");

    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"UTM84-32N", utm), eOk);
    HvCoordinateReferenceSystemTransformationPtr transformation;
    ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(geographic.get(), utm.get(), transformation), eOk);
    EXPECT_EQ(HvCoordinateReferenceSystemDefinition::load(L"NO-SUCH", missing), eKeyNotFound);
    double x = 10, y = 91;
    EXPECT_EQ(transformation->transform(x, y), eOutsideDomain);
    EXPECT_EQ(getEngineMessage(), L"") << "the failure of a point is the point's own";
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
