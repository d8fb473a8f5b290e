/*
 * Loads transformations between named coordinate reference systems and compares converted points,
 * result codes and reported ways with known figures. A transformation comes from load(), which
 * takes the two systems and, if wanted, one named way between their datums; without a name the
 * engine chooses. The transform calls write their results over the caller's variables, so a test
 * that uses a point twice sets it again first. Tests that need further records put them in the
 * dictionaries, call start() and only then load. Failing loads are checked by result code, and
 * some also by the engine message or the pointer left behind.
 */
#include <geodexa/EngineMessage.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>

#include <limits>

#include "transformation/TransformationFixture.h"

using namespace Geodexa;

namespace {

using Transformation = HvCoordinateReferenceSystemTransformationPtr;

// A null info leaves the choice of way to the engine. EXPECT_EQ is used because ASSERT_EQ needs a
// function returning void; after a failed load the pointer goes back as it is, and a caller that
// dereferences it depends on the load having worked.
Transformation loaded(const HvString& source, const HvString& target, const HvTransformationInfo* info = nullptr) {
    Transformation transformation;
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(source, target, transformation, info), eOk);
    return transformation;
}

HvCoordinateReferenceSystemDefinitionPtr definition(const HvString& code) {
    HvCoordinateReferenceSystemDefinitionPtr loadedDefinition;
    EXPECT_EQ(HvCoordinateReferenceSystemDefinition::load(code, loadedDefinition), eOk);
    return loadedDefinition;
}

// Builds the name of a way in memory and looks nothing up. A code that no dictionary holds is
// therefore accepted here and refused only when a transformation is loaded with it.
HvTransformationInfoPtr info(const HvString& code, HvTransformationInfo::TransformationInfoType type) {
    HvTransformationInfoPtr made = HvTransformationInfo::createObject();
    made->setCode(code);
    made->setType(type);
    return made;
}

// 1e-9 degree is about a tenth of a millimetre.
constexpr double kDegrees = 1e-9;

// UTM zone 32 north of (10, 48): the figures.
TEST_F(TransformationTest, ConvertsBetweenTwoNamedSystemsAndBack) {
    const Transformation forward = loaded(L"LL84", L"UTM84-32N");
    double x = 10, y = 48;
    ASSERT_EQ(forward->transform(x, y), eOk);
    EXPECT_NEAR(x, 574595.112, 0.001);
    EXPECT_NEAR(y, 5316784.009, 0.001);

    // Runs back from the unrounded output in x and y. The figures above, rounded to a millimetre,
    // could be off by 0.0005 m or about 5e-9 degree, too much for the tolerance of 1e-9.
    const Transformation back = loaded(L"UTM84-32N", L"LL84");
    ASSERT_EQ(back->transform(x, y), eOk);
    EXPECT_NEAR(x, 10, kDegrees);
    EXPECT_NEAR(y, 48, kDegrees);
}

// The reference points of EPSG 1133; where the height is 0, longitude and latitude hold in two dimensions too.
TEST_F(TransformationTest, ShiftsBetweenDatumsAsTheReferenceDoes) {
    const struct {
        double longitude, latitude, height, shiftedLongitude, shiftedLatitude, shiftedHeight;
    } points[] = {
        {0.92, 51.987654, 0, 0.91859399805, 51.98681390755, 44.483966},
        {8.92, 63.654321, 2542.857, 8.91831856222, 63.65399923957, 2567.214616},
        {16.92, 44.209877, 0, 16.91914372324, 44.20897587205, 42.176250},
        {24.92, 55.876543, 3742.857, 24.91916623086, 55.87606414892, 3763.715749},
        {-5.48, 67.543210, 0, -5.48248233662, 67.54285584143, 31.672682},
    };
    // Two stored ways join these datums, one of them a null transformation, so the way is named
    // here to keep the figures independent of the engine's choice.
    const HvTransformationInfoPtr chosen = info(L"ED50_to_WGS84", HvTransformationInfo::kGeodeticTransformation);
    const Transformation transformation = loaded(L"LLED50", L"LL84", chosen);
    for (const auto& p : points) {
        double x = p.longitude, y = p.latitude, z = p.height;
        ASSERT_EQ(transformation->transform(x, y, z), eOk);
        EXPECT_NEAR(x, p.shiftedLongitude, kDegrees);
        EXPECT_NEAR(y, p.shiftedLatitude, kDegrees);
        EXPECT_NEAR(z, p.shiftedHeight, 1e-4);
        // The rows at 2542.857 and 3742.857 stop here, because the call with two coordinates has
        // no height to pass on. The three rows at height 0 run again.
        if (p.height != 0) continue;
        // The call with three coordinates has overwritten x and y, so the point is set afresh;
        // otherwise it would be shifted twice.
        x = p.longitude, y = p.latitude;
        ASSERT_EQ(transformation->transform(x, y), eOk);
        EXPECT_NEAR(x, p.shiftedLongitude, kDegrees);
        EXPECT_NEAR(y, p.shiftedLatitude, kDegrees);
    }
}

// The ways are taken by their position in the list, so this test fixes the order of loadAll as
// well as its contents.
TEST_F(TransformationTest, ListsAndUsesEachStoredWayBetweenTwoDatums) {
    HvArray<HvTransformationInfoPtr> ways;
    ASSERT_EQ(HvTransformationInfo::loadAll(L"LLED50", L"LL84", ways), eOk);
    ASSERT_EQ(ways.size(), 2u);
    EXPECT_EQ(ways[0]->getCode(), L"ED50_to_WGS84");
    EXPECT_EQ(ways[1]->getCode(), L"ED50_to_WGS84_null");
    EXPECT_EQ(ways[1]->getType(), HvTransformationInfo::kGeodeticTransformation);

    double x = 0.92, y = 51.987654;
    loaded(L"LLED50", L"LL84", ways[0])->transform(x, y);
    EXPECT_NEAR(x, 0.91859399805, kDegrees);
    x = 0.92, y = 51.987654;
    loaded(L"LLED50", L"LL84", ways[1])->transform(x, y);
    // Compared exactly, without a tolerance: the null way must hand back the very same numbers,
    // not numbers that went through a calculation and came out close.
    EXPECT_EQ(x, 0.92);
    EXPECT_EQ(y, 51.987654);

    // The other way round, the same transformation runs inversely.
    const Transformation back = loaded(L"LL84", L"LLED50", ways[0]);
    HvArray<HvTransformationInfoPtr> reversed;
    ASSERT_EQ(HvTransformationInfo::loadAll(L"LL84", L"LLED50", reversed), eOk);
    EXPECT_EQ(reversed.size(), 2u);
    // This is the first reference point's shifted position, so the inverse run has to arrive at
    // 0.92, 51.987654.
    x = 0.91859399805, y = 51.98681390755;
    ASSERT_EQ(back->transform(x, y), eOk);
    EXPECT_NEAR(x, 0.92, kDegrees);
    EXPECT_NEAR(y, 51.987654, kDegrees);
}

// The engine's choice is the most accurate way whose grid is found; the one passed over is named with its file, and a
// way asked for by name is used as it stands.
TEST_F(TransformationTest, NamesTheWayItUsesAndTheMoreAccurateOneWhoseGridIsMissing) {
    cs_GeodeticTransform_ grid =
        fixture::transformation("ED50_to_WGS84_grid", "ED50", "WGS84", GxMethod::GridInterpolation);
    // An accuracy of 0.1 ranks this record before ED50_to_WGS84, so the smaller figure is the
    // better one. Without that rank the engine would have no reason to report it as passed over.
    grid.accuracy = 0.1;
    grid.block.grid.fileCount = 1;
    // The file must not exist, since its absence is what makes the engine fall back to the next
    // way. The name is expected again in the reason exactly as it is written here.
    grid.block.grid.files[0] = {GridFormat::Nadcon, 'F', "./missing.l?s"};
    fixture::put(grid);
    start();

    const Transformation chosen = loaded(L"LLED50", L"LL84");
    HvArray<HvTransformationInfoPtr> used, passedOver;
    HvArray<HvString> reasons;
    ASSERT_EQ(chosen->getTransformationInfo(used), eOk);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->getCode(), L"ED50_to_WGS84");
    EXPECT_EQ(used[0]->getType(), HvTransformationInfo::kGeodeticTransformation);
    // The two arrays run in parallel: reasons[i] says why passedOver[i] was not taken, hence the
    // size check on both before index 0 is read.
    ASSERT_EQ(chosen->getPassedOver(passedOver, reasons), eOk);
    ASSERT_EQ(passedOver.size(), 1u);
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(passedOver[0]->getCode(), L"ED50_to_WGS84_grid");
    EXPECT_NE(reasons[0].find(L"missing.l?s"), HvString::npos) << reasons[0];

    // Asking for the grid by name gets no substitute: the load fails although ED50_to_WGS84 would
    // have served. The test leaves open which error it is.
    Transformation refused;
    EXPECT_NE(
        HvCoordinateReferenceSystemTransformation::load(
            L"LLED50", L"LL84", refused, info(L"ED50_to_WGS84_grid", HvTransformationInfo::kGeodeticTransformation)),
        eOk);
    // Both systems here lie on WGS84, so a shift that starts from ED50 has no place between them,
    // even though the record itself exists.
    EXPECT_EQ(
        HvCoordinateReferenceSystemTransformation::load(
            L"LL84", L"UTM84-32N", refused, info(L"ED50_to_WGS84", HvTransformationInfo::kGeodeticTransformation)),
        eNotApplicable);
    // Read directly after the refused load, before another engine call can replace the message.
    EXPECT_EQ(getEngineMessage(), L"The transformation named does not join the datums of the two systems.");
    const Transformation named =
        loaded(L"LLED50", L"LL84", info(L"ED50_to_WGS84_null", HvTransformationInfo::kGeodeticTransformation));
    // The array still holds one entry from the earlier call; a size of 1 shows that its contents
    // are replaced and not added to. The same goes for passedOver, which drops from 1 to 0.
    ASSERT_EQ(named->getTransformationInfo(used), eOk);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->getCode(), L"ED50_to_WGS84_null");
    ASSERT_EQ(named->getPassedOver(passedOver, reasons), eOk);
    EXPECT_EQ(passedOver.size(), 0u);

    // Without a change of datum there is no way to name, so the list is empty and the call still
    // succeeds.
    ASSERT_EQ(loaded(L"LL84", L"UTM84-32N")->getTransformationInfo(used), eOk);
    EXPECT_EQ(used.size(), 0u);
}

// A point inside the area of a more accurate transformation than the one chosen for the whole area takes it, and the
// information names what each point takes.
TEST_F(TransformationTest, NamesTheWayThatEachPointTakes) {
    cs_GeodeticTransform_ spain =
        fixture::transformation("ED50_to_WGS84_spain", "ED50", "WGS84", GxMethod::ThreeParameter);
    spain.block.analytical.shift = {{-131, -100, -163}, {0, 0, 0}, 0};
    spain.accuracy = 1;
    // The area in degrees decides which points take this record: (-3.7, 40.4) lies between -9.4
    // and 3.4 and between 35.3 and 43.8, while (10, 50) lies outside on both axes.
    spain.west = -9.4;
    spain.east = 3.4;
    spain.south = 35.3;
    spain.north = 43.8;
    fixture::put(spain);
    start();

    const Transformation chosen = loaded(L"LLED50", L"LL84");
    HvArray<HvTransformationInfoPtr> used, regional;
    // Asked without a point, the transformation names the way for the whole area. The more
    // accurate regional way is listed separately and does not take its place.
    ASSERT_EQ(chosen->getTransformationInfo(used), eOk);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->getCode(), L"ED50_to_WGS84");
    ASSERT_EQ(chosen->getRegionalTransformationInfo(regional), eOk);
    ASSERT_EQ(regional.size(), 1u);
    EXPECT_EQ(regional[0]->getCode(), L"ED50_to_WGS84_spain");
    EXPECT_EQ(regional[0]->getType(), HvTransformationInfo::kGeodeticTransformation);
    // The first element spells out std::tuple to give the list its element type; the second can
    // then be plain braces.
    for (const auto& [longitude, latitude, expected] :
         {std::tuple{-3.7, 40.4, L"ED50_to_WGS84_spain"}, {10.0, 50.0, L"ED50_to_WGS84"}}) {
        ASSERT_EQ(chosen->getTransformationInfo(longitude, latitude, used), eOk);
        ASSERT_EQ(used.size(), 1u);
        EXPECT_EQ(used[0]->getCode(), expected);
        const Transformation named =
            loaded(L"LLED50", L"LL84", info(expected, HvTransformationInfo::kGeodeticTransformation));
        double x = longitude, y = latitude, namedX = longitude, namedY = latitude;
        ASSERT_EQ(chosen->transform(x, y), eOk);
        ASSERT_EQ(named->transform(namedX, namedY), eOk);
        // Exact equality is meant: the engine's choice at this point and the way loaded by name
        // have to run the same calculation, so even the last bit agrees.
        EXPECT_EQ(x, namedX);
        EXPECT_EQ(y, namedY);
        // Naming a way switches off the regional choice, so a named transformation lists no
        // regional ways, even for a point inside the Spanish area.
        ASSERT_EQ(named->getRegionalTransformationInfo(regional), eOk);
        EXPECT_EQ(regional.size(), 0u);
    }
    // One coordinate that is not a number is enough for a refusal; the latitude of 40 is valid.
    double nowhere = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(chosen->getTransformationInfo(nowhere, 40, used), eInvalidInput);
}

// A stored path runs backwards only when it says it may, as a transformation does when its inverse is supported.
TEST_F(TransformationTest, FollowsANamedPathBackwardsOnlyWhenItIsReversible) {
    // Stores two paths that differ in their key and the reversible flag, so a different outcome
    // below can come from the flag alone.
    for (const bool reversible : {false, true}) {
        // The braces set the members not assigned below to zero, so no stray values are written to
        // the dictionary.
        cs_GeodeticPath_ path{};
        setText(path.key, reversible ? "ED50_path_reversible" : "ED50_path");
        setText(path.sourceDatum, "ED50");
        setText(path.targetDatum, "WGS84");
        path.reversible = reversible ? 1 : 0;
        path.elementCount = 1;
        setText(path.elements[0].transformation, "ED50_to_WGS84");
        path.elements[0].direction = Direction::Forward;
        fixture::check(CS_gpDictPut(path), path.key);
    }
    start();

    for (const wchar_t* code : {L"ED50_path", L"ED50_path_reversible"}) {
        // The type decides where the code is looked up: as kGeodeticPath it names a stored path,
        // not a transformation.
        const HvTransformationInfoPtr named = info(code, HvTransformationInfo::kGeodeticPath);
        double x = 0.92, y = 51.987654;
        ASSERT_EQ(loaded(L"LLED50", L"LL84", named)->transform(x, y), eOk);
        EXPECT_NEAR(x, 0.91859399805, kDegrees) << code;
        EXPECT_NEAR(y, 51.98681390755, kDegrees) << code;
    }
    Transformation back;
    // The single step can itself run inversely, as an earlier test shows with ED50_to_WGS84. The
    // refusal therefore comes from the path's own flag and not from its step.
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LL84", L"LLED50", back,
                                                              info(L"ED50_path", HvTransformationInfo::kGeodeticPath)),
              eNotApplicable);
    EXPECT_EQ(back, nullptr);
    back = loaded(L"LL84", L"LLED50", info(L"ED50_path_reversible", HvTransformationInfo::kGeodeticPath));
    double x = 0.91859399805, y = 51.98681390755;
    ASSERT_EQ(back->transform(x, y), eOk);
    EXPECT_NEAR(x, 0.92, kDegrees);
    EXPECT_NEAR(y, 51.987654, kDegrees);
}

TEST_F(TransformationTest, RefusesInformationThatDoesNotJoinTheSystems) {
    Transformation transformation;
    // The cases are a valid code without a type, a stored transformation that starts from another
    // datum, absent codes of both types, and a code of 70 characters. The overlong code must end
    // like an absent one, with eKeyNotFound, and not match something shortened.
    const struct {
        HvTransformationInfoPtr info;
        HvResult result;
    } cases[] = {
        {info(L"ED50_to_WGS84", HvTransformationInfo::kNotSet), eNotApplicable},
        {info(L"NAD27_to_WGS84", HvTransformationInfo::kGeodeticTransformation), eNotApplicable},
        {info(L"NOT-THERE", HvTransformationInfo::kGeodeticTransformation), eKeyNotFound},
        {info(L"NOT-THERE", HvTransformationInfo::kGeodeticPath), eKeyNotFound},
        {info(HvString(std::wstring(70, L'E')), HvTransformationInfo::kGeodeticTransformation), eKeyNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LLED50", L"LL84", transformation, c.info),
                  c.result);
        EXPECT_FALSE(getEngineMessage().empty()) << c.info->getCode().utf8();  // each refusal says why
        EXPECT_EQ(transformation, nullptr);
    }
}

TEST_F(TransformationTest, LoadsNothingFromWhatIsNoSystem) {
    // Starts with a loaded transformation on purpose: the null check after the first failing load
    // then proves that load() clears the caller's pointer instead of leaving the old object in it.
    Transformation transformation = loaded(L"LL84", L"LL84");
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(L"", L"LL84", transformation), eNotApplicable);
    EXPECT_EQ(transformation, nullptr);
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LL84", L"NOT-THERE", transformation), eNotApplicable);
    const HvCoordinateReferenceSystemDefinitionPtr empty = HvCoordinateReferenceSystemDefinition::createObject();
    const HvCoordinateReferenceSystemDefinitionPtr ll84 = definition(L"LL84");
    // A definition that exists but was never filled gives eNotInitialized, while a null pointer in
    // the same place gives eNotApplicable.
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(ll84, empty, transformation), eNotInitialized);
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(ll84, nullptr, transformation), eNotApplicable);
    EXPECT_EQ(transformation, nullptr);
}

// Also fixes the order of the checks: the numbers are looked at before the state. An object
// without systems answers eNotInitialized to a finite point, but eInvalidInput as soon as a
// coordinate is not finite.
TEST_F(TransformationTest, RefusesPointsThatAreNotFinite) {
    const Transformation unloaded = HvCoordinateReferenceSystemTransformation::createObject();
    double x = 10, y = 48, z = 0, m = 1;
    EXPECT_EQ(unloaded->transform(x, y), eNotInitialized);
    HvCoordinateReferenceSystemDefinitionPtr source;
    EXPECT_EQ(unloaded->getSource(source), eNotInitialized);

    const Transformation transformation = loaded(L"LL84", L"UTM84-32N");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Spoils one value per round, y with infinity and the others with NaN, and resets all four
    // first so that the previous round's bad value does not linger.
    for (double* bad : {&x, &y, &z, &m}) {
        x = 10, y = 48, z = 0, m = 1;
        *bad = bad == &y ? std::numeric_limits<double>::infinity() : nan;
        const double before[] = {x, y, z, m};
        EXPECT_EQ(transformation->transformM(x, y, z, m), eInvalidInput);
        const double after[] = {x, y, z, m};
        // Compares bytes because NaN is unequal to itself, so EXPECT_EQ would fail even on an
        // untouched value. The call on the unloaded object below also relies on the bad value
        // still being there.
        EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
        EXPECT_EQ(unloaded->transformM(x, y, z, m), eInvalidInput);
    }
    x = nan;
    EXPECT_EQ(unloaded->transform(x, y), eInvalidInput);
}

// The coordinates have more digits than a millimetre and are compared exactly, so a trip through
// longitude and latitude and back, with its rounding, would show.
TEST_F(TransformationTest, ReturnsPointsOfOneSystemUnchanged) {
    const Transformation same = loaded(L"UTM84-32N", L"UTM84-32N");
    double x = 574595.1234567, y = 5316784.7654321, m = 2.5;
    EXPECT_EQ(same->transformM(x, y, m), eOk);
    EXPECT_EQ(x, 574595.1234567);
    EXPECT_EQ(y, 5316784.7654321);
    EXPECT_EQ(m, 2.5);
}

// The difference report of the engine passes over ellipsoids and map scales, which still change the numbers: the
// same zone on Clarke 1866 lies about 219 m from the one on WGS84.
TEST_F(TransformationTest, ConvertsBetweenSystemsThatDifferOnlyInEllipsoidOrMapScale) {
    stop();
    fixture::put(fixture::system("UTM-WGS84", "UTM", "METER", {32, 1}, "WGS84", true));
    fixture::put(fixture::system("UTM-CLRK66", "UTM", "METER", {32, 1}, "CLRK66", true));
    cs_Csdef_ scaled = fixture::system("UTM-WGS84-SCALED", "UTM", "METER", {32, 1}, "WGS84", true);
    scaled.mapScale = 2;
    fixture::put(scaled);
    fixture::put(fixture::system("LL-0-360", "LL", "DEGREE", {0, 360}));
    start();
    double x = 500000, y = 5316000;
    ASSERT_EQ(loaded(L"UTM-WGS84", L"UTM-CLRK66")->transform(x, y), eOk);
    // The bound of 200 sits below the expected 219 m but far above zero, which is what treating
    // the two systems as the same would give.
    EXPECT_GT(std::hypot(x - 500000, y - 5316000), 200);
    x = 500000, y = 5316000;
    loaded(L"UTM-WGS84", L"UTM-WGS84-SCALED")->transform(x, y);
    EXPECT_NE(y, 5316000);

    // Nor does it compare the longitudes that a geographic system spans.
    x = -10, y = 45;
    ASSERT_EQ(loaded(L"LL84", L"LL-0-360")->transform(x, y), eOk);
    // -10 + 360 = 350, a sum that doubles hold exactly, so no tolerance is needed.
    EXPECT_EQ(x, 350);
    EXPECT_EQ(y, 45);
}

TEST_F(TransformationTest, ScalesMeasuresAndSnapsTinyCoordinatesToZero) {
    stop();
    fixture::put(fixture::system("TM-M", "TM", "METER", {}, "WGS84"));
    cs_Csdef_ feet = fixture::system("TM-FT", "TM", "FOOT", {}, "WGS84");
    // Results in the feet system that are smaller than 0.01 in size become 0. The metre system
    // keeps what the fixture gives it, and the setting matters for the second point below.
    feet.zeroX = feet.zeroY = 0.01;
    fixture::put(feet);
    start();
    const Transformation toFeet = loaded(L"TM-M", L"TM-FT");
    double x = 1000, y = 2000, m = 1;
    ASSERT_EQ(toFeet->transformM(x, y, m), eOk);
    // The foot here is the US survey foot, 1200/3937 m. For x = 1000 that gives 3280.8333; the
    // international foot of 0.3048 m would give 3280.8399 and miss the tolerance. The measure is
    // scaled by the same factor as the coordinates.
    EXPECT_NEAR(m, 1 / 0.3048006096012192, 1e-12);
    EXPECT_NEAR(x, 1000 / 0.3048006096012192, 1e-6);

    // 0.002 m is about 0.0066 feet, below the limit of 0.01, so both results are 0 whatever their
    // sign.
    x = 0.002, y = -0.002;
    ASSERT_EQ(toFeet->transform(x, y), eOk);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

// Inside the grid points move 3 arc seconds north. Outside, the point stays where it was: reported unless a fallback
// converted it.
TEST_F(TransformationTest, ReportsPointsThatNoGridCovers) {
    const Transformation grid =
        loaded(L"LL27", L"LL84", info(L"NAD27_to_WGS84", HvTransformationInfo::kGeodeticTransformation));
    const Transformation withFallback =
        loaded(L"LL27", L"LL84", info(L"NAD27_to_WGS84_fallback", HvTransformationInfo::kGeodeticTransformation));
    double x = -90, y = 42;
    ASSERT_EQ(grid->transform(x, y), eOk);
    // 3 arc seconds are 3/3600 = 0.000833 degree, so 42 becomes about 42.000833.
    EXPECT_NEAR(y, 42 + 3.0 / 3600, kDegrees);
    EXPECT_NEAR(x, -90, kDegrees);

    x = -120, y = 42;
    EXPECT_EQ(grid->transform(x, y), eOutsideDomain);
    EXPECT_EQ(x, -120);
    EXPECT_EQ(y, 42);
    // The refused call left x and y at (-120, 42), so this is the same point again. The fallback
    // does not move the latitude either; what differs is the result, eOk instead of
    // eOutsideDomain.
    EXPECT_EQ(withFallback->transform(x, y), eOk);
    EXPECT_EQ(y, 42);

    // The datum shift taken out of the transformation has to report uncovered points as the
    // transformation does. Both systems are geographic, so the same longitude and latitude can be
    // given to it.
    HvDatumShiftPtr shift;
    ASSERT_EQ(grid->getDatumShift(shift), eOk);
    x = -120, y = 42;
    EXPECT_EQ(shift->convert(x, y), eOutsideDomain);
}

TEST_F(TransformationTest, HandsOutCopiesOfItsSystems) {
    const Transformation transformation = loaded(L"LL84", L"UTM84-32N");
    HvCoordinateReferenceSystemDefinitionPtr target;
    ASSERT_EQ(transformation->getTarget(target), eOk);
    // Changes the copy in the caller's hands. The second getTarget() below must still give the
    // original description, or one caller could alter the system under another that uses the same
    // transformation.
    target->setDescription(L"Changed");
    HvCoordinateReferenceSystemDefinitionPtr again;
    transformation->getTarget(again);
    HvString description, code;
    again->getDescription(description);
    again->getCode(code);
    EXPECT_NE(description, L"Changed");
    EXPECT_EQ(code, L"UTM84-32N");
    HvCoordinateReferenceSystemDefinitionPtr source;
    ASSERT_EQ(transformation->getSource(source), eOk);
    source->getCode(code);
    EXPECT_EQ(code, L"LL84");
}

}  // namespace
