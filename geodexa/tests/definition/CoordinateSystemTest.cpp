/*
 * Tests a coordinate system definition in memory and through the dictionary: the datum or
 * ellipsoid it refers to, the values its projection allows, and what update stores. The helpers
 * give an object with an empty record, one with a projection, or one loaded by code. The
 * projection has to be set before parameters, offsets and units, because it decides which of them
 * are accepted. Tests that need a special stored record write it between stop and start and then
 * load it.
 */
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>

#include <cmath>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

class CoordinateSystemTest : public GeodexaTest {
protected:
    static HvCoordinateReferenceSystemDefinitionPtr fresh() {
        HvCoordinateReferenceSystemDefinitionPtr system = HvCoordinateReferenceSystemDefinition::createObject();
        system->initialize();
        return system;
    }

    static HvCoordinateReferenceSystemDefinitionPtr withProjection(ProjectionCode code) {
        HvCoordinateReferenceSystemDefinitionPtr system = fresh();
        EXPECT_EQ(system->setProjectionCode(code), eOk);
        return system;
    }

    static HvCoordinateReferenceSystemDefinitionPtr loaded(const HvString& code) {
        HvCoordinateReferenceSystemDefinitionPtr system;
        EXPECT_EQ(HvCoordinateReferenceSystemDefinition::load(code, system), eOk) << code;
        return system;
    }
};

// A system names either a datum or an ellipsoid, and setting one clears the other. With false,
// getEllipsoid looks only at the system's own name; with true it also goes through the datum.
TEST_F(CoordinateSystemTest, RefersToADatumOrToAnEllipsoid) {
    const auto system = fresh();
    system->setEllipsoid(L"WGS84");
    ASSERT_EQ(system->setDatum(L"WGS84"), eOk);
    HvString ellipsoid;
    EXPECT_EQ(system->getEllipsoid(ellipsoid, false), eNotApplicable);
    EXPECT_EQ(system->getEllipsoid(ellipsoid, true), eOk);
    EXPECT_EQ(ellipsoid, L"WGS84");

    // The setter takes a name that no dictionary holds. Only the getters that follow the name
    // fail, each with a result of its own.
    system->setDatum(L"NOWHERE");
    EXPECT_EQ(system->getEllipsoid(ellipsoid, true), eNotApplicable);
    HvDatumDefinitionPtr datum;
    EXPECT_EQ(system->getDatumDefinition(datum), eKeyNotFound);

    system->setEllipsoid(L"WGS84");
    // At 24 characters the name is one too long. It is refused before anything changes, so the
    // ellipsoid set just above is not cleared.
    EXPECT_EQ(system->setDatum(HvString(std::wstring(24, L'D'))), eInvalidInput);
    HvString code;
    EXPECT_EQ(system->getDatum(code), eNotApplicable);
    EXPECT_EQ(system->getEllipsoid(code, false), eOk) << "a refused datum leaves the ellipsoid";
    HvEllipsoidDefinitionPtr definition;
    EXPECT_EQ(system->getEllipsoidDefinition(definition, false), eOk);
    EXPECT_EQ(codeOf(*definition), L"WGS84");
}

TEST_F(CoordinateSystemTest, ReachesTheEllipsoidThroughItsDatum) {
    const auto system = loaded(L"UTM84-32N");
    HvEllipsoidDefinitionPtr ellipsoid;
    // This system names a datum, so it has no ellipsoid of its own and must be asked to go through
    // the datum.
    EXPECT_EQ(system->getEllipsoidDefinition(ellipsoid, false), eNotApplicable);
    ASSERT_EQ(system->getEllipsoidDefinition(ellipsoid, true), eOk);
    EXPECT_EQ(codeOf(*ellipsoid), L"WGS84");

    HvDatumDefinitionPtr first, second;
    ASSERT_EQ(system->getDatumDefinition(first), eOk);
    ASSERT_EQ(system->getDatumDefinition(second), eOk);
    // Each call hands out a separate object, so a caller may change what it got without changing
    // the system.
    EXPECT_NE(first, second);
    first->setDescription(L"Changed");
    // Asked again after the change, to show that the change did not reach a datum kept inside the
    // system either.
    system->getDatumDefinition(second);
    HvString text;
    second->getDescription(text);
    EXPECT_NE(text, L"Changed");
}

TEST_F(CoordinateSystemTest, KeepsAttachedDefinitionsUntilReset) {
    const auto system = fresh();
    HvDatumDefinitionPtr own = HvDatumDefinition::createObject();
    own->initialize();
    // The datum has a record but no code or ellipsoid yet, and is refused with another result than
    // a null pointer.
    EXPECT_EQ(system->setDatumDefinition(own), eNotApplicable);
    EXPECT_EQ(system->setDatumDefinition(nullptr), eInvalidInput);
    own->setCode(L"OWN");
    own->setEllipsoid(L"WGS84");
    ASSERT_EQ(system->setDatumDefinition(own), eOk);

    // OWN is not in the dictionary, so the clone can only have it from the attached datum, which
    // was copied along.
    const auto copy = HvCoordinateReferenceSystemDefinitionPtr(system->clone());
    HvDatumDefinitionPtr attached;
    ASSERT_EQ(copy->getDatumDefinition(attached), eOk);
    EXPECT_EQ(codeOf(*attached), L"OWN");

    // Clearing the record also drops the attached datum. The same name is then looked up in the
    // dictionary, where it is missing.
    system->initialize(true);
    system->setDatum(L"OWN");
    EXPECT_EQ(system->getDatumDefinition(attached), eKeyNotFound);
}

TEST_F(CoordinateSystemTest, StripsBracketsFromTheNamesItRefersTo) {
    stop();
    cs_Csdef_ bracketed = fixture::system("BRACKETED", "LL", "DEGREE", {}, "[WGS84]");
    // The name is a lone bracket, so nothing is left once it is stripped, and the system counts as
    // having no ellipsoid.
    cs_Csdef_ bracket = fixture::system("BRACKET", "LL", "DEGREE", {}, "(", true);
    ASSERT_GE(Dictionary<cs_Csdef_>::update(bracketed), 0);
    ASSERT_GE(Dictionary<cs_Csdef_>::update(bracket), 0);
    start();
    HvString name;
    loaded(L"BRACKETED")->getDatum(name);
    EXPECT_EQ(name, L"WGS84");
    EXPECT_EQ(loaded(L"BRACKET")->getEllipsoid(name, false), eNotApplicable);
    // The text still held WGS84 from the datum before, so the getter empties it when there is no
    // name.
    EXPECT_EQ(name, L"");
}

// UTM takes its zone and hemisphere (defaults 30 and north), and has its origin and scale built in.
TEST_F(CoordinateSystemTest, SetsAProjectionWithItsDefaults) {
    const auto utm = withProjection(kProjectionUtm);
    std::uint32_t count = 0;
    ASSERT_EQ(utm->getProjectionParameterCount(count), eOk);
    EXPECT_EQ(count, 2u);
    double value = 0;
    utm->getProjectionParameter(0, value);
    EXPECT_EQ(value, 30);
    utm->getProjectionParameter(1, value);
    EXPECT_EQ(value, 1);
    // UTM uses slots 0 and 1. Slot 2 exists but has no meaning for it, while 24 lies past the last
    // slot, 23, and gives another result.
    EXPECT_EQ(utm->getProjectionParameter(2, value), eNotApplicable);
    EXPECT_EQ(utm->getProjectionParameter(24, value), eInvalidIndex);

    EXPECT_EQ(utm->getOriginLongitude(value), eNotApplicable);
    EXPECT_EQ(utm->getOriginLatitude(value), eNotApplicable);
    EXPECT_EQ(utm->getOffsetX(value), eNotApplicable);
    EXPECT_EQ(utm->setOffsetY(5), eNotApplicable);
    EXPECT_EQ(utm->getScaleReduction(value), eNotApplicable);

    // TM has no built-in origin and scale, so the values that UTM refuses can be read and set
    // here. The scale starts at 1.
    const auto tm = withProjection(kProjectionTm);
    EXPECT_EQ(tm->getScaleReduction(value), eOk);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(tm->setOffsetX(500000), eOk);
    EXPECT_EQ(tm->getOffsetX(value), eOk);
    EXPECT_EQ(value, 500000);
    // An unknown projection is refused before the record is touched, so the offset stays at
    // 500000.
    EXPECT_EQ(tm->setProjectionCode(static_cast<ProjectionCode>(9999)), eKeyNotFound);
    tm->getOffsetX(value);
    EXPECT_EQ(value, 500000);
}

TEST_F(CoordinateSystemTest, KeepsParametersWithinTheirRange) {
    const auto utm = withProjection(kProjectionUtm);
    EXPECT_EQ(utm->setProjectionParameter(0, 32), eOk);
    // Zones 0 and 61 lie just outside the range. NaN needs its own case because every ordering
    // comparison with it is false, so a test for too small or too large alone would let it pass.
    for (const double zone : {0.0, 61.0, double(NAN)}) EXPECT_EQ(utm->setProjectionParameter(0, zone), eInvalidInput);
    EXPECT_EQ(utm->setProjectionParameter(5, 1), eNotApplicable);
    EXPECT_EQ(utm->setProjectionParameter(24, 1), eInvalidIndex);
    double zone = 0;
    // The last accepted zone is still there after all the refusals.
    utm->getProjectionParameter(0, zone);
    EXPECT_EQ(zone, 32);
}

TEST_F(CoordinateSystemTest, SetsAProjectionOnlyByAnExactKey) {
    const auto system = fresh();
    EXPECT_EQ(system->setProjection(L"TM"), eOk);
    // Keys are compared with their case, so "tm" is not found. An empty key is invalid input
    // instead, and neither replaces TM.
    EXPECT_EQ(system->setProjection(L"tm"), eKeyNotFound);
    EXPECT_EQ(system->setProjection(L"NOPE"), eKeyNotFound);
    EXPECT_EQ(system->setProjection(L""), eInvalidInput);
    HvString key;
    system->getProjection(key);
    EXPECT_EQ(key, L"TM");
    CoordinateReferenceSystemType type{};
    EXPECT_EQ(system->getType(type), eOk);
    EXPECT_EQ(type, kProjected);
    // The type follows from the projection and is not set on its own: changing the key alone turns
    // a projected system into a non-earth one.
    system->setProjection(L"NERTH");
    system->getType(type);
    EXPECT_EQ(type, kNonEarth);
}

TEST_F(CoordinateSystemTest, TakesAUnitOfTheKindItsProjectionMeasures) {
    const auto geographic = withProjection(kProjectionLl);
    EXPECT_EQ(geographic->setUnitCode(kUnitDegree), eOk);
    double zero = 0, scale = 0;
    geographic->getZeroX(zero);
    // The zero, below which a coordinate counts as nothing, follows the unit: 1e-10 for degrees.
    EXPECT_EQ(zero, 1e-10);
    EXPECT_EQ(geographic->setUnitCode(kUnitMeter), eNotApplicable);

    const auto projected = withProjection(kProjectionUtm);
    ASSERT_EQ(projected->setUnitCode(kUnitIFoot), eOk);
    projected->getUnitScale(scale);
    projected->getZeroY(zero);
    EXPECT_EQ(scale, 0.3048);
    // For lengths the zero is 0.0001 metres expressed in the unit: 0.0001 / 0.3048 is about
    // 0.000328 feet. The comparison allows for rounding in the division.
    EXPECT_DOUBLE_EQ(zero, 0.0001 / 0.3048);
    HvString units;
    projected->getUnits(units);
    EXPECT_EQ(units, L"IFoot");
    UnitCode code{};
    EXPECT_EQ(projected->getUnitCode(code), eOk);
    EXPECT_EQ(code, kUnitIFoot);
    EXPECT_EQ(projected->setUnitCode(kUnitDegree), eNotApplicable);
}

TEST_F(CoordinateSystemTest, OrdersItsBoundsAndQuadrant) {
    const auto system = fresh();
    // The arguments are two corners, longitude before latitude, and each axis is sorted by itself:
    // 10 and -10 become -10 to 10, 50 and 40 become 40 to 50.
    system->setLonLatBounds(10, 50, -10, 40);
    double value = 0;
    system->getLonMin(value);
    EXPECT_EQ(value, -10);
    system->getLatMin(value);
    EXPECT_EQ(value, 40);
    system->getLonMax(value);
    EXPECT_EQ(value, 10);
    system->getLatMax(value);
    EXPECT_EQ(value, 50);
    system->setXYBounds(5, 6, 1, 2);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    system->getMinX(minX);
    system->getMinY(minY);
    system->getMaxX(maxX);
    system->getMaxY(maxY);
    EXPECT_EQ(std::tie(minX, minY, maxX, maxY), std::make_tuple(1.0, 2.0, 5.0, 6.0));
    system->cancelXYBounds();
    system->getMaxY(value);
    EXPECT_EQ(value, 0);

    // Zero and numbers beyond 4 on either side are refused. Negative quadrants are legal, as -4
    // shows.
    for (const short quadrant : {0, 5, -5}) EXPECT_EQ(system->setQuadrant(quadrant), eInvalidInput);
    EXPECT_EQ(system->setQuadrant(-4), eOk);
    short quadrant = 0;
    system->getQuadrant(quadrant);
    EXPECT_EQ(quadrant, -4);
}

// Each value set through the interface lands in its own field of the stored entry.
TEST_F(CoordinateSystemTest, StoresWhatItsSettersSay) {
    dictionaries.useUserDirectory();
    const auto system = withProjection(kProjectionTm);
    system->setCode(L"MADE-TM");
    system->setDatum(L"WGS84");
    system->setUnitCode(kUnitMeter);
    system->setMapScale(1);
    system->setProjectionParameter(0, 9);
    system->setOriginLatitude(1.5);
    system->setOffsetX(500000);
    system->setOffsetY(-100);
    system->setScaleReduction(0.9996);
    system->setGroup(L"GROUP");
    system->setLocation(L"PLACE");
    system->setCountryOrState(L"LAND");
    // For metres the unit's own zero would be 0.0001, so the values found below can only come from
    // this call.
    system->setZeroes(0.001, 0.002);
    ASSERT_EQ(system->update(), eOk);
    // The entry is read with the engine's own call and not through the getters. A setter and a
    // getter that both used the same wrong field would otherwise agree with each other.
    const Owned<cs_Csdef_> made = CS_csDictGet("MADE-TM");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parameters[0], 9);
    EXPECT_EQ(made->originLatitude, 1.5);
    EXPECT_EQ(made->falseEasting, 500000);
    EXPECT_EQ(made->falseNorthing, -100);
    EXPECT_EQ(made->scaleReduction, 0.9996);
    EXPECT_EQ(std::make_tuple(textOf(made->group), textOf(made->location), textOf(made->country)),
              std::make_tuple("GROUP", "PLACE", "LAND"));
    EXPECT_EQ(std::make_tuple(made->zeroX, made->zeroY), std::make_tuple(0.001, 0.002));

    // The way back is tested as well: a loaded definition must give the same values through its
    // getters.
    const auto again = loaded(L"MADE-TM");
    double zeroX = 0, zeroY = 0, falseNorthing = 0;
    HvString country;
    again->getZeroX(zeroX);
    again->getZeroY(zeroY);
    again->getOffsetY(falseNorthing);
    again->getCountryOrState(country);
    EXPECT_EQ(std::make_tuple(zeroX, zeroY, falseNorthing), std::make_tuple(0.001, 0.002, -100.0));
    EXPECT_EQ(country, L"LAND");
}

TEST_F(CoordinateSystemTest, ReadsItsCodesAsUnsigned) {
    stop();
    cs_Csdef_ record = fixture::system("CODED", "LL", "DEGREE");
    record.epsgCode = 0xFFFF;
    // In 16 bits, -2 has the same pattern as 65536 - 2 = 65534, which is what the getter gives.
    // Read as signed, the EPSG code above would come out as -1.
    record.srid = -2;
    fixture::put(record);
    start();
    std::int32_t code = 0;
    const auto system = loaded(L"CODED");
    system->getEpsgCode(code);
    EXPECT_EQ(code, 65535);
    system->getSridCode(code);
    EXPECT_EQ(code, 65534);
}

}  // namespace
