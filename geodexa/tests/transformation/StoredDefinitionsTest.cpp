/*
 * Checks that definitions written through the interface, rather than put into the dictionaries by
 * the fixture, are found again and give the right numbers. An ellipsoid, a datum, a transformation
 * and a geographic system are stored first, the module is started, and a transformation to LL84 is
 * then loaded by the name of a stored transformation or path. One test converts reference points
 * and then edits the stored parameters; the other stores a path that cannot be followed.
 */
#include <geodexa/EngineMessage.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvEllipsoidDefinition.h>
#include <geodexa/HvGeodeticPathDefinition.h>
#include <geodexa/HvGeodeticPathElement.h>
#include <geodexa/HvGeodeticTransformationAnalytical.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

using StoredDefinitionsTest = GeodexaTest;

// An object that is merely created counts as uninitialized, so initialize comes before the code is
// set. Nothing is in a dictionary yet: the caller fills in the rest and calls update.
template <class Definition>
HvSmartPtr<Definition> fresh(const HvString& code) {
    HvSmartPtr<Definition> definition = Definition::createObject();
    definition->initialize();
    EXPECT_EQ(definition->setCode(code), eOk);
    return definition;
}

// OSGB36 to WGS84 by the position-vector seven parameters of EPSG 1314, all written through the interface.
void storeOsgb36() {
    // Each record refers to earlier ones by key, so the order is ellipsoid, datum, then the
    // transformation and the system that name the datum. The two radii imply a flattening of about
    // 1 / 299.325.
    const auto airy = fresh<HvEllipsoidDefinition>(L"AIRY30");
    airy->setEquatorialRadius(6377563.396);
    airy->setPolarRadius(6356256.909237);
    ASSERT_EQ(airy->update(), eOk);

    const auto datum = fresh<HvDatumDefinition>(L"OSGB36");
    datum->setEllipsoid(L"AIRY30");
    datum->setDatumCalculationTechnique(kBursaWolf);
    ASSERT_EQ(datum->update(), eOk);

    const auto transformation = fresh<HvGeodeticTransformationDefinition>(L"OSGB36_to_WGS84");
    transformation->setSourceDatum(L"OSGB36");
    transformation->setTargetDatum(L"WGS84");
    transformation->setInverseSupported(true);
    transformation->setMaxIterations(10);
    transformation->setConvergenceValue(1e-9);
    transformation->setErrorValue(1e-6);
    const auto parameters = HvGeodeticTransformationAnalytical::createObject();
    parameters->setMethodCode(0x2007);
    parameters->setDeltaX(446.448);
    parameters->setDeltaY(-125.157);
    parameters->setDeltaZ(542.06);
    // Rotations are in arc seconds and the scale is in parts per million: -20.489 shortens an
    // earth radius of 6378 km by about 131 m.
    parameters->setRotateX(0.15);
    parameters->setRotateY(0.247);
    parameters->setRotateZ(0.842);
    parameters->setScale(-20.489);
    ASSERT_EQ(transformation->setParameters(parameters.get()), eOk);
    ASSERT_EQ(transformation->update(), eOk);

    const auto system = fresh<HvCoordinateReferenceSystemDefinition>(L"LLOSGB36");
    system->setProjection(L"LL");
    system->setDatum(L"OSGB36");
    system->setUnitCode(kUnitDegree);
    system->setMapScale(1);
    ASSERT_EQ(system->update(), eOk);
}

// The type tells whether the code names a single transformation or a path. The result is returned
// unchecked, because one caller expects a failure.
HvResult loadBy(const HvString& code, HvTransformationInfo::TransformationInfoType type,
                HvCoordinateReferenceSystemTransformationPtr& transformation) {
    const HvTransformationInfoPtr info = HvTransformationInfo::createObject();
    info->setCode(code);
    info->setType(type);
    return HvCoordinateReferenceSystemTransformation::load(L"LLOSGB36", L"LL84", transformation, info);
}

HvCoordinateReferenceSystemTransformationPtr loaded(const HvString& code) {
    HvCoordinateReferenceSystemTransformationPtr transformation;
    EXPECT_EQ(loadBy(code, HvTransformationInfo::kGeodeticTransformation, transformation), eOk);
    return transformation;
}

// The reference points of an independent implementation for these parameters.
TEST_F(StoredDefinitionsTest, ConvertsByDefinitionsStoredThroughTheInterface) {
    storeOsgb36();
    // The objects that stored the definitions were local to storeOsgb36 and are gone by now, so
    // none of them stands in the way of the start.
    start();
    const HvCoordinateReferenceSystemTransformationPtr transformation = loaded(L"OSGB36_to_WGS84");
    ASSERT_NE(transformation, nullptr);
    const struct {
        double longitude, latitude, height, shiftedLongitude, shiftedLatitude, shiftedHeight;
    } points[] = {
        {-4.8424, 54.796296, 0, -4.84356944203, 54.79635477826, 53.609843},
        {-3.1024, 58.296296, 2542.857, -3.10394540983, 58.29595849099, 2594.382726},
        {0.3776, 55.962963, 3742.857, 0.37572203780, 55.96295923047, 3791.041988},
    };
    for (const auto& p : points) {
        double x = p.longitude, y = p.latitude, z = p.height;
        ASSERT_EQ(transformation->transform(x, y, z), eOk);
        // 1e-9 of a degree of latitude is about 0.1 mm on the ground, which matches the tolerance
        // of the height.
        EXPECT_NEAR(x, p.shiftedLongitude, 1e-9);
        EXPECT_NEAR(y, p.shiftedLatitude, 1e-9);
        EXPECT_NEAR(z, p.shiftedHeight, 1e-4);
    }

    // An edit reaches the dictionary only by update; what was loaded before keeps what it had.
    HvGeodeticTransformationDefinitionPtr edited;
    ASSERT_EQ(HvGeodeticTransformationDefinition::load(L"OSGB36_to_WGS84", edited), eOk);
    HvGeodeticTransformationParametersPtr parameters;
    ASSERT_EQ(edited->getParameters(parameters), eOk);
    HvGeodeticTransformationAnalytical::cast(parameters)->setDeltaX(446.448 + 100);
    edited->setParameters(parameters);
    ASSERT_EQ(edited->update(), eOk);

    // The transformation loaded before the edit must still give the first reference point.
    double x = -4.8424, y = 54.796296;
    transformation->transform(x, y);
    EXPECT_NEAR(x, -4.84356944203, 1e-9);
    double movedX = -4.8424, movedY = 54.796296;
    loaded(L"OSGB36_to_WGS84")->transform(movedX, movedY);
    // Degrees become metres at 111320 to a degree, longitudes shortened by the cosine of the
    // latitude. At this point 100 m along the geocentric X axis moves the position about 82 m
    // horizontally, the rest going into height, hence a limit of 50 and not 100.
    EXPECT_GT(std::hypot((movedX - x) * 111320 * std::cos(y * 0.0174533), (movedY - y) * 111320), 50);
}

// A stored path whose steps do not lead from its source to its target is refused by name, not followed.
TEST_F(StoredDefinitionsTest, RefusesABrokenPathNamedByTheInformation) {
    storeOsgb36();
    {
        // The module restarts below only once none of its objects is alive.
        const auto path = fresh<HvGeodeticPathDefinition>(L"OSGB36_BROKEN");
        path->setSourceDatum(L"OSGB36");
        path->setTargetDatum(L"WGS84");
        path->setIsReversible(true);
        const auto step = HvGeodeticPathElement::createObject();
        step->setTransformName(L"OSGB36_to_WGS84");
        // Inverted, the only step leads from WGS84 to OSGB36, while the path claims to start at
        // OSGB36.
        step->setInversed(true);
        HvArray<HvSmartPtr<HvGeodeticPathElement>> steps;
        steps.append(step);
        // Storing does not test the chain: both calls succeed, and the refusal comes when a
        // transformation is loaded by the path.
        ASSERT_EQ(path->setPathElements(steps), eOk);
        ASSERT_EQ(path->update(), eOk);
    }
    start();
    HvCoordinateReferenceSystemTransformationPtr transformation;
    EXPECT_NE(loadBy(L"OSGB36_BROKEN", HvTransformationInfo::kGeodeticPath, transformation), eOk);
    EXPECT_EQ(transformation, nullptr);
    EXPECT_EQ(getEngineMessage(), L"OSGB36_BROKEN :: Path's datum chain from source to target is not continuous.");
    EXPECT_TRUE(loaded(L"OSGB36_to_WGS84")) << "the transformation itself is sound";
}

}  // namespace
