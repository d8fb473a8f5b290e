/*
 * Checks how the Geodexa module behaves towards a client: when its classes are registered, when
 * the dynamic linker may unload it, how it bears several threads at once, and which reason
 * getEngineMessage gives after a call. Tests on the GeodexaTest fixture find the module already
 * started, while the last one loads it by itself because its environment must be set first. The
 * reason belongs to the latest call on the same thread, so tests read it straight after the call
 * in question, often with a known failure placed before it to expose a stale text.
 */
#include <geodexa/EngineMessage.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/Helper.h>
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvDatumShift.h>
#include <geodexa/HvDefinitionBase.h>
#include <testing/Paths.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

TEST_F(GeodexaTest, RegistersItsClassesWhileStarted) {
    ASSERT_NE(HvDefinitionBase::desc(), nullptr);
    EXPECT_EQ(HvDefinitionBase::desc()->name(), L"HvDefinitionBase");
    EXPECT_EQ(HvDefinitionBase::desc()->myParent(), HvRxObject::desc());
    // The base is abstract: it has no constructor.
    EXPECT_EQ(HvDefinitionBase::createObject(), nullptr);
    // Everything above needs the started module; from here on the same static calls must show that
    // the registration is gone.
    stop();
    EXPECT_EQ(HvDefinitionBase::desc(), nullptr);
    // While started, createObject answers null for this abstract class; once stopped it throws, so
    // a caller can tell "cannot be constructed" from "not registered".
    EXPECT_EQ(thrownBy([] { HvDefinitionBase::createObject(); }), eNotInitialized);
}

// Its objects call into its code, and their results make objects of its classes: it stays as long as one is alive.
TEST_F(GeodexaTest, StaysLoadedAndStartedWhileAnObjectOfItIsAlive) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"LL84", system), eOk);
    EXPECT_FALSE(hvrxDynamicLinker()->unloadModule(L"Geodexa"));
    ASSERT_TRUE(hvrxDynamicLinker()->getModule(L"Geodexa"));
    EXPECT_EQ(codeOf(*system), L"LL84");
    // The clone is a second object of the module's class and holds the module by itself, which is
    // why releasing the first one below is not enough.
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
    // Calling initApp directly goes round the linker and reaches a module that has already
    // started; the refusal comes as an exception, not as a returned result.
    EXPECT_EQ(thrownBy([&] { module->initApp(); }), eGeneralFailure);
}

TEST_F(GeodexaTest, KeepsOneModuleObject) {
    const HvRxModulePtr module = hvrxDynamicLinker()->getModule(L"Geodexa");
    // The handle starts as its own address, a recognizable non-null value, so the check below
    // shows that asking for the module object again left it untouched.
    HvModuleHandle handle = &handle;
    EXPECT_EQ(hvrxCreateModuleObject(&handle), module.get());
    EXPECT_EQ(handle, &handle);
    // Build and revision start at -1 because 0 is the expected answer: starting from 0 would pass
    // even if the call wrote nothing.
    int major = 0, minor = 0, build = -1, revision = -1;
    hvrxGetAPIVersion(major, minor, build, revision);
    EXPECT_EQ(std::tie(major, minor, build, revision), std::make_tuple(26, 11, 0, 0));
}

// A missing entry on one thread never becomes another thread's result or reason, a found one never turns into a
// failure, and a refusal of Geodexa's own keeps to its thread too.
TEST_F(GeodexaTest, ThreadsLoadingAtOnceGetTheirOwnResults) {
    struct Case {
        const wchar_t* code;
        HvResult result;
        const wchar_t* reason;
    };
    static constexpr Case kCases[] = {
        {L"LL84", eOk, L""},
        {L"MISSING", eKeyNotFound, L"Coordinate system named MISSING does not exist."},
        {L"", eNotApplicable, L"No code was given."},
    };
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    // The workers only count their mismatches; the one expectation on the count runs on the main
    // thread after the join.
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 6; ++t) {
        // The index is captured by value, since the loop changes it while the thread may still be
        // starting.
        threads.emplace_back([&, t] {
            // Six threads share three cases: 0 and 3 load LL84, 1 and 4 the missing code, 2 and 5
            // the empty one, so each outcome runs beside the others and beside its own twin.
            const Case& c = kCases[t % std::size(kCases)];
            for (int round = 0; round < kRounds; ++round) {
                HvCoordinateReferenceSystemDefinitionPtr system;
                if (HvCoordinateReferenceSystemDefinition::load(c.code, system) != c.result) ++wrong;
                // The reason is compared for failures only; this test sets no text for a success.
                if (c.result != eOk && getEngineMessage() != c.reason) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

// An unload succeeds only while no thread holds an object of the module or is making one; a thread that starts a
// call while it is stopped is told that the class is not initialized, and one that runs into a restart carries on.
TEST_F(GeodexaTest, ThreadsConvertWhileAnotherUnloadsAndReloadsIt) {
    // Both variables are set before any worker starts and last until all have been joined, so each
    // restart in between sees the same dictionary paths.
    const test::ScopedVariable systemPath("KESTRAND_DICTIONARY_PATH", dictionaries.system.c_str());
    const test::ScopedVariable userPath("KESTRAND_USER_DICTIONARY_PATH", dictionaries.user.c_str());
    std::atomic<bool> done = false;
    std::atomic<int> right = 0, wrong = 0, unloads = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            while (!done) {
                try {
                    // These pointers live inside the loop so that each round releases its objects.
                    // Held across rounds, they would keep the module from ever unloading.
                    HvCoordinateReferenceSystemDefinitionPtr source, target;
                    HvCoordinateReferenceSystemTransformationPtr transformation;
                    double x = 10, y = 48;
                    // The chain stops at the first result that is not eOk. A round is right only
                    // if the easting, written back into x, is within 1e-3 of 574595.1125, so a
                    // wrong point returned with success counts as wrong too.
                    if (HvCoordinateReferenceSystemDefinition::load(L"LL84", source) == eOk &&
                        HvCoordinateReferenceSystemDefinition::load(L"UTM84-32N", target) == eOk &&
                        HvCoordinateReferenceSystemTransformation::load(source, target, transformation) == eOk &&
                        transformation->transform(x, y) == eOk && std::abs(x - 574595.1125) < 1e-3)
                        ++right;
                    else
                        ++wrong;
                } catch (const HvError& error) {
                    // Being stopped is the one tolerated exception, and the thread then simply
                    // tries again.
                    if (error.code() != eNotInitialized) ++wrong;
                }
            }
        });
    }
    // Runs until there are 50 unloads and 200 right conversions, with a cap on attempts so that it
    // ends even if the workers hardly ever let go. As the cap may come first, the final checks ask
    // only for more than zero.
    for (int attempt = 0; attempt < 1'000'000 && (unloads < 50 || right < 200); ++attempt) {
        if (hvrxDynamicLinker()->unloadModule(L"Geodexa")) ++unloads;
        // Loads whether or not the unload succeeded, so the module is present again after every
        // attempt.
        hvrxDynamicLinker()->loadModule(L"Geodexa");
    }
    // Must come before the joins, or the workers would never leave their loops.
    done = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(right, 0);
    EXPECT_GT(unloads, 0);
}

// Each call is refused before the engine is asked, right after a call that the engine refused: the reason given is
// the call's own, never the one before.
TEST_F(GeodexaTest, TellsItsOwnReasonForACallThatItRefusesItself) {
    // Made without a load, blank holds no record; the cases below use it for the refusals of an
    // empty definition.
    HvCoordinateReferenceSystemDefinitionPtr utm, blank = HvCoordinateReferenceSystemDefinition::createObject();
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"UTM84-32N", utm), eOk);
    // The loads that must fail write to refused, which leaves transformation intact for the point
    // case further down.
    HvCoordinateReferenceSystemTransformationPtr transformation, refused;
    ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LL84", L"UTM84-32N", transformation), eOk);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    HvString text;
    HvDatumShiftPtr shift;
    ProjectionCode projection{};
    HvCoordinateReferenceSystemDefinitionPtr out;
    struct Case {
        const char* name;
        // The calls are stored here and run only in the loop below, each after its own planted
        // failure; they capture the locals by reference.
        std::function<HvResult()> call;
        HvResult result;
        std::wstring reason;
    };
    const Case cases[] = {
        {"an empty code", [&] { return HvCoordinateReferenceSystemDefinition::load(L"", out); }, eNotApplicable,
         L"No code was given."},
        {"a code too long for a key",
         [&] { return HvCoordinateReferenceSystemDefinition::load(L"A-CODE-LONGER-THAN-ANY-KEY", out); }, eKeyNotFound,
         L"A-CODE-LONGER-THAN-ANY-KEY is not a valid key name."},
        {"a text too long for its field", [&] { return utm->setSource(HvString(std::wstring(100, L'x'))); },
         eInvalidInput,
         L"The text does not fit its field: too long, blank where it must name something, or holding a NUL."},
        {"a parameter out of its range", [&] { return utm->setQuadrant(5); }, eInvalidInput,
         L"A quadrant is one of 1 to 4, or of -1 to -4."},
        {"a missing system",
         [&] { return HvCoordinateReferenceSystemTransformation::load(nullptr, utm.get(), refused); }, eNotApplicable,
         L"No definition was given."},
        {"a system without a record",
         [&] { return HvCoordinateReferenceSystemTransformation::load(blank.get(), utm.get(), refused); },
         eNotInitialized, L"The definition holds nothing."},
        {"a point that is not finite",
         [&] {
             // One bad coordinate is enough: the latitude is finite, and the point is still
             // refused.
             double x = nan, y = 50;
             return transformation->transform(x, y);
         },
         eInvalidInput, L"A coordinate is not a finite number."},
        {"an empty datum", [&] { return HvDatumShift::load(L"", L"WGS84", shift); }, eNotApplicable,
         L"No source or target datum was given."},
        {"no definition to write", [&] { return FormatConverter::definitionToWkt(nullptr, kWktOgc, text); },
         eInvalidInput, L"No definition was given."},
        {"an unknown projection", [&] { return Helper::getProjectionCode(L"NO-SUCH-PROJECTION", projection); },
         eKeyNotFound, L"NO-SUCH-PROJECTION is not a supported projection."},
        {"a getter without a record", [&] { return blank->getCode(text); }, eNotInitialized, L""},
    };
    for (const Case& c : cases) {
        HvCoordinateReferenceSystemDefinitionPtr missing;
        // Plants a known engine failure before every case. A call that forgot to set its reason
        // would still show the NO-SUCH text, and the last case, which expects an empty reason,
        // proves that the old text is cleared as well.
        ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"NO-SUCH", missing), eKeyNotFound);
        ASSERT_EQ(getEngineMessage(), L"Coordinate system named NO-SUCH does not exist.");
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(getEngineMessage(), c.reason) << c.name;
    }
}

// A load by codes stops at the first code that the dictionary lacks, and gives its reason.
TEST_F(GeodexaTest, TellsWhichCodeATransformationLacks) {
    HvCoordinateReferenceSystemTransformationPtr transformation;
    // The transformation reports eNotApplicable where loading the same code as a definition gives
    // eKeyNotFound, yet the reason text is the same. Here the source is missing; in the second
    // call the source is found and the target is missing.
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(L"NO-SUCH", L"LL84", transformation), eNotApplicable);
    EXPECT_EQ(getEngineMessage(), L"Coordinate system named NO-SUCH does not exist.");
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LL84", L"NOR-THIS", transformation), eNotApplicable);
    EXPECT_EQ(getEngineMessage(), L"Coordinate system named NOR-THIS does not exist.");
}

TEST_F(GeodexaTest, TellsTheEnginesReasonForTheLastCallOnly) {
    HvCoordinateReferenceSystemDefinitionPtr geographic, utm, missing;
    EXPECT_EQ(HvCoordinateReferenceSystemDefinition::load(L"NO-SUCH", missing), eKeyNotFound);
    EXPECT_EQ(getEngineMessage(), L"Coordinate system named NO-SUCH does not exist.");
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"LL84", geographic), eOk);
    // Asks only that the old reason is gone after a success, not what stands in its place.
    EXPECT_NE(getEngineMessage(), L"Coordinate system named NO-SUCH does not exist.");

    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"UTM84-32N", utm), eOk);
    HvCoordinateReferenceSystemTransformationPtr transformation;
    ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(geographic.get(), utm.get(), transformation), eOk);
    // Fails once more on purpose, so that a reason is pending when the point is refused; otherwise
    // the empty text expected below could merely be left over from the successful load.
    EXPECT_EQ(HvCoordinateReferenceSystemDefinition::load(L"NO-SUCH", missing), eKeyNotFound);
    // A latitude of 91 lies beyond the pole, so the loaded transformation refuses the point
    // itself.
    double x = 10, y = 91;
    EXPECT_EQ(transformation->transform(x, y), eOutsideDomain);
    EXPECT_EQ(getEngineMessage(), L"") << "the failure of a point is the point's own";
}

// Neither the variable nor the engine's default holds dictionaries, so the module takes those beside itself.
TEST(GeodexaStart, FindsTheDictionariesBesideItself) {
    ASSERT_TRUE(std::filesystem::exists(test::buildPath("lib/CSDicts/Coordsys.CSD")));
    // Declared before the two variables and therefore destroyed after them, so they never name a
    // directory that has already gone.
    const test::TempDir empty;
    const test::ScopedVariable systemPath("KESTRAND_DICTIONARY_PATH", empty.path().c_str());
    const test::ScopedVariable engineDefault("TERRAVEX_DIR", empty.path().c_str());
    // The load has to follow both variables, because the search for dictionaries under test
    // happens when the module starts.
    hvrxDynamicLinker()->loadModule(L"Geodexa");
    EXPECT_NE(HvDefinitionBase::desc(), nullptr);
    EXPECT_TRUE(hvrxDynamicLinker()->unloadModule(L"Geodexa"));
}

}  // namespace
