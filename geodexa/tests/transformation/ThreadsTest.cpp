#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>

#include <atomic>
#include <thread>
#include <vector>

#include "transformation/TransformationFixture.h"

using namespace Geodexa;

namespace {

// Points from 110 to 80 west along 42 north: the first third lies outside the grid.
std::vector<double> sweep(const HvCoordinateReferenceSystemTransformation& transformation) {
    std::vector<double> results;
    for (int i = 0; i < 1000; ++i) {
        double x = -110 + i * 0.03, y = 42;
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
    ASSERT_EQ(alone[2], eOutsideDomain);
    ASSERT_EQ(alone.back(), eOk);

    std::vector<double> results[6];
    std::atomic<int> unexpected = 0;
    std::vector<std::thread> threads;
    for (std::vector<double>& result : results) threads.emplace_back([&] { result = sweep(*shared); });
    for (int loader = 0; loader < 2; ++loader) {
        threads.emplace_back([&, loader] {
            for (int i = 0; i < 100; ++i) {
                const HvString missing(L"MISSING-" + std::to_wstring(loader) + L"-" + std::to_wstring(i));
                HvCoordinateReferenceSystemDefinitionPtr system;
                HvGeodeticTransformationDefinitionPtr transformation;
                if (HvCoordinateReferenceSystemDefinition::load(missing, system) != eKeyNotFound) ++unexpected;
                if (HvGeodeticTransformationDefinition::load(missing, transformation) != eKeyNotFound) ++unexpected;
                HvDatumShiftPtr shift;
                if (HvDatumShift::load(L"NAD27", L"WGS84", shift) != eOk) ++unexpected;
                shift.reset();
                HvCoordinateReferenceSystemTransformationPtr own;
                if (HvCoordinateReferenceSystemTransformation::load(L"LL27", L"LL84", own, grid) != eOk) ++unexpected;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(unexpected, 0);
    for (const std::vector<double>& result : results) EXPECT_EQ(result, alone);
}

}  // namespace
