/*
 * Checks that one transformation shared by many threads gives each of them exactly what a single
 * thread gets. Every test sends the same thousand points through the shared object from several
 * threads, each filling its own vector, and compares the vectors with a run made alone. In two of
 * the tests other threads load, release or write definitions meanwhile, counting surprises in an
 * atomic that is read once all have finished.
 */
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "transformation/TransformationFixture.h"

using namespace Geodexa;

namespace {

// Points along a parallel, 30 degrees from `west` to the east: from 110 west along 42 north, the first third lies
// outside the grid.
std::vector<double> sweep(const HvCoordinateReferenceSystemTransformation& transformation, double west = -110,
                          double latitude = 42) {
    // Three numbers per point: x, y and the result code. Index 2 is thus the code of the first
    // point and back() that of the last, which lies 29.97 degrees east of the start. The vectors
    // are compared exactly, and a NaN in them would fail the comparison even against itself.
    std::vector<double> results;
    for (int i = 0; i < 1000; ++i) {
        double x = west + i * 0.03, y = latitude;
        const HvResult result = transformation.transform(x, y);
        results.insert(results.end(), {x, y, static_cast<double>(result)});
    }
    return results;
}

TEST_F(TransformationTest, ThreadsShareOneGridTransformationWhileOthersLoadAndRelease) {
    HvTransformationInfoPtr grid = HvTransformationInfo::createObject();
    grid->setCode(L"NAD27_to_WGS84");
    grid->setType(HvTransformationInfo::kGeodeticTransformation);
    HvCoordinateReferenceSystemTransformationPtr shared;
    ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LL27", L"LL84", shared, grid), eOk);
    const std::vector<double> alone = sweep(*shared);
    // The sweep must cover both outcomes. It starts at 110 west, where this transformation has
    // neither grid nor fallback, and ends at 80.03 west inside the grid.
    ASSERT_EQ(alone[2], eOutsideDomain);
    ASSERT_EQ(alone.back(), eOk);

    // A formula between two geographic systems, which needs no lock at all.
    HvTransformationInfoPtr formula = HvTransformationInfo::createObject();
    formula->setCode(L"ED50_to_WGS84");
    formula->setType(HvTransformationInfo::kGeodeticTransformation);
    HvCoordinateReferenceSystemTransformationPtr unlocked;
    ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LLED50", L"LL84", unlocked, formula), eOk);
    const std::vector<double> unlockedAlone = sweep(*unlocked, 0, 50);

    // Declared before the threads and never resized as arrays, so each thread can write its own
    // element without a lock.
    std::vector<double> results[6], unlockedResults[2];
    std::atomic<int> unexpected = 0;
    std::vector<std::thread> threads;
    // result is itself a reference, so the capture reaches the array element and stays good after
    // the loop moves on.
    for (std::vector<double>& result : results) threads.emplace_back([&] { result = sweep(*shared); });
    for (std::vector<double>& result : unlockedResults) threads.emplace_back([&] { result = sweep(*unlocked, 0, 50); });
    for (int loader = 0; loader < 2; ++loader) {
        // loader is copied, because the loop changes it while the thread may still be starting.
        threads.emplace_back([&, loader] {
            for (int i = 0; i < 100; ++i) {
                // A new name in every round of every loader, so no round can profit from an
                // earlier answer for the same key.
                const HvString missing(L"MISSING-" + std::to_wstring(loader) + L"-" + std::to_wstring(i));
                HvCoordinateReferenceSystemDefinitionPtr system;
                HvGeodeticTransformationDefinitionPtr transformation;
                if (HvCoordinateReferenceSystemDefinition::load(missing, system) != eKeyNotFound) ++unexpected;
                if (HvGeodeticTransformationDefinition::load(missing, transformation) != eKeyNotFound) ++unexpected;
                HvDatumShiftPtr shift;
                if (HvDatumShift::load(L"NAD27", L"WGS84", shift) != eOk) ++unexpected;
                // Released before the next load, so that releases as well as loads run against the
                // sweeps.
                shift.reset();
                HvCoordinateReferenceSystemTransformationPtr own;
                if (HvCoordinateReferenceSystemTransformation::load(L"LL27", L"LL84", own, grid) != eOk) ++unexpected;
            }
        });
    }
    // Only after the joins may the vectors be read; until then the threads are still writing them.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(unexpected, 0);
    for (const std::vector<double>& result : results) EXPECT_EQ(result, alone);
    for (const std::vector<double>& result : unlockedResults) EXPECT_EQ(result, unlockedAlone);
}

// Eight threads meet at once the transformations that points take in place of the one chosen for the whole area,
// which no point has needed yet, while others load, and one writes and removes a datum, under the engine lock: each
// gets what one thread gets afterwards.
TEST_F(TransformationTest, ThreadsMeetFreshRegionalTransformationsWhileOthersLoad) {
    for (int i = 0; i < 4; ++i) {
        cs_GeodeticTransform_ part = fixture::transformation(("ED50_to_WGS84_part" + std::to_string(i)).c_str(), "ED50",
                                                             "WGS84", GxMethod::ThreeParameter);
        // Each part has its own shift, 10 m from its neighbour's in X and in Y, so a point that
        // took the wrong part shows in the numbers.
        part.block.analytical.shift = {{-131.0 + i * 10, -100.0 - i * 10, -163}, {0, 0, 0}, 0};
        part.accuracy = 1;
        // The parts span -10 to -3, -2 to 5, 6 to 13 and 14 to 21. The sweep from -12 to 17.97
        // therefore enters all four and also crosses the gaps of one degree between them.
        part.west = -10 + i * 8;
        part.east = part.west + 7;
        part.south = 36;
        part.north = 60;
        fixture::put(part);
    }
    // SetUp has already started the module once; this start comes after the parts are stored and
    // before any object is loaded.
    start();
    HvCoordinateReferenceSystemTransformationPtr shared;
    // No information is passed, so no single transformation is prescribed and points are free to
    // take a regional one.
    ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LLED50", L"LL84", shared), eOk);
    const auto across = [&] { return sweep(*shared, -12, 48); };
    std::vector<double> results[8];
    std::atomic<int> unexpected = 0;
    {
        // The threads join when this vector goes out of scope, which is why it has a block of its
        // own: what they write is declared outside and read after it.
        std::vector<std::jthread> threads;
        for (std::vector<double>& result : results) threads.emplace_back([&] { result = across(); });
        for (int loader = 0; loader < 2; ++loader) {
            threads.emplace_back([&] {
                for (int i = 0; i < 50; ++i) {
                    HvDatumShiftPtr shift;
                    if (HvDatumShift::load(L"ED50", L"WGS84", shift) != eOk) ++unexpected;
                }
            });
        }
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                HvSmartPtr<HvDatumDefinition> datum;
                // The loaded WGS84 is renamed before it is stored, so the real record is not
                // touched. Removing SCRATCH again lets the next round start from the same state,
                // and as only one thread does this, rounds cannot collide.
                if (HvDatumDefinition::load(L"WGS84", datum) != eOk || datum->setCode(L"SCRATCH") != eOk ||
                    datum->update() != eOk || datum->remove() != eOk)
                    ++unexpected;
            }
        });
    }
    EXPECT_EQ(unexpected, 0);
    // The run alone comes last on purpose: done first, it would have met the regional
    // transformations before the threads could.
    const std::vector<double> alone = across();
    for (const std::vector<double>& result : results) EXPECT_EQ(result, alone);
    HvArray<HvTransformationInfoPtr> used;
    // 1 west lies only in the part from -2 to 5, which is number 1.
    ASSERT_EQ(shared->getTransformationInfo(-1.0, 48.0, used), eOk);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->getCode(), L"ED50_to_WGS84_part1");
}

// The polar stereographic of a standard parallel keeps nothing of a conversion in its set-up, so it runs unlocked.
TEST_F(TransformationTest, ThreadsShareOnePolarStereographicOfAStandardParallel) {
    cs_Csdef_ polar = fixture::system("PS-71S", "PSTEROSL", "METER", {-71});
    polar.originLatitude = -90;
    fixture::put(polar);
    start();
    HvCoordinateReferenceSystemTransformationPtr shared;
    ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LL84", L"PS-71S", shared), eOk);
    const auto around = [&] { return sweep(*shared, -170, -75); };
    // The run alone can come first here, since this test is about sharing during conversion and
    // not about first use.
    const std::vector<double> alone = around();
    ASSERT_EQ(alone.back(), eOk);
    std::vector<double> results[8];
    std::vector<std::thread> threads;
    for (std::vector<double>& result : results) threads.emplace_back([&] { result = around(); });
    for (std::thread& thread : threads) thread.join();
    for (const std::vector<double>& result : results) EXPECT_EQ(result, alone);
}

}  // namespace
