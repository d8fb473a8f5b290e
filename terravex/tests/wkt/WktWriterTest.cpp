/*
 * Checks the text that the WKT writers produce for coordinate systems, datums, ellipsoids and
 * vertical systems, against literal strings, return values and error codes, and by reading the
 * text back. Definitions are built by small helpers, written into a buffer that the fixture holds,
 * and often passed to the fixture's read(), which leaves its result in cs, dt and el. That buffer,
 * CS_lastErrorCode, the dictionaries and the loaded name table are shared state, so a result has
 * to be checked before the next call replaces it. A test that changes NameMapper.csv also has to
 * call NameMapperUnload() for the change to show.
 */
#include <common/Format.h>
#include <terravex/coordsys/Differences.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Units.h>
#include <terravex/wkt/WktWriter.h>

#include <functional>

#include "wkt/WktFixture.h"
#include "wkt/writing/ParameterWriter.h"

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// The buffer and the last return value stay accessible after write(), so a test can check a result
// such as 1 or read the text again. Writers that are called directly use the same buffer.
struct WktWriter : WktFixture {
    // Empty when it is refused.
    std::string write(const cs_Csdef_& system, WktFlavor flavour, std::uint16_t flags = kWktMapNames) {
        // Both record pointers are null, so the datum and ellipsoid come from the keys in the
        // definition; an ellipsoid key that is not found makes the call fail with NoReference.
        result = csToWkt(text, sizeof text, flavour, &system, nullptr, nullptr, flags);
        // Only a negative result counts as a refusal. A positive one still comes with a text:
        // TM-SNYDER with flags 2 returns 1 and is written.
        return result < 0 ? "" : text;
    }

    char text[4096] = "";
    int result = 0;
};

// Takes the definition by value and returns the changed copy, so the caller's own record stays as
// it was.
cs_Csdef_ withOrigin(cs_Csdef_ system, double longitude, double latitude, double scale = 1) {
    system.originLongitude = longitude;
    system.originLatitude = latitude;
    system.scaleReduction = scale;
    return system;
}

// The latitude and scale can be overridden because some projections are refused or written
// according to them; the MRCATK case, for instance, asks for latitude 0 and scale 1.01.
cs_Csdef_ sample(std::string_view projection, std::initializer_list<double> parameters = {}, double latitude = 47,
                 double scale = 0.9998) {
    cs_Csdef_ system = withOrigin(makeSystem("Site", projection, parameters), 19, latitude, scale);
    system.falseEasting = 1000;
    system.falseNorthing = 2000;
    // Runs last, once the origin and the parameters are in place. typical() changes the parameters
    // afterwards and therefore has to call it again.
    CS_csDefOriginFill(system);
    return system;
}

TEST_F(WktWriter, WritesAUtmZoneAsATransverseMercator) {
    // The zone and hemisphere do not appear in the text but are resolved into plain parameters:
    // zone 32 gives the central meridian 32 * 6 - 183 = 9, and hemisphere -1 gives the false
    // northing of 10000000.
    EXPECT_EQ(
        write(makeSystem("South", "UTM", {32, -1}), WktFlavor::None),
        R"(PROJCS["South",GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.000,298.25722356]],)"
        R"(PRIMEM["Greenwich",0],UNIT["Degree",0.017453292519943295]],PROJECTION["Transverse_Mercator"],)"
        R"(PARAMETER["False_Easting",500000.000],PARAMETER["False_Northing",10000000.000],)"
        R"(PARAMETER["Central_Meridian",9.00000000000000],PARAMETER["Scale_Factor",0.9996],)"
        R"(PARAMETER["Latitude_Of_Origin",0.000],UNIT["Meter",1.00000000000000]])");
}

TEST_F(WktWriter, EveryProjectionAndUnitHasAName) {
    // Walks the whole projection table, so a projection added there without a name in the mapper
    // fails here under its key.
    for (const cs_ProjectionRow_& row : ProjectionTable()) {
        EXPECT_TRUE(mappedName(NameType::Projection, NameFlavour::Native, NameFlavour::Terravex, row.key)) << row.key;
    }
    for (const cs_UnitRow_& unit : UnitsTable()) {
        const NameType type = unit.type == UnitType::Linear ? NameType::LinearUnit : NameType::AngularUnit;
        // Free units are exempt, and the test for them comes first, so the angular type they were
        // given on the line above is never looked up.
        EXPECT_TRUE(unit.type == UnitType::Free ||
                    mappedName(type, NameFlavour::Native, NameFlavour::Native, unit.name))
            << unit.name;
    }
}

TEST_F(WktWriter, RefusesWhatATextCannotSay) {
    cs_Csdef_ scaled = sample("TM", {19}), strides = sample("TM", {19}), rods = sample("TM", {19});
    scaled.mapScale = 1000;
    // Each of these systems has a projection key the library knows, but a form or setting that the
    // ESRI flavour cannot express under these flags. The error has to name the projection as the
    // cause, not just report a failure.
    for (const cs_Csdef_& system : {scaled, sample("TMAF"), sample("TM-SNYDER"), sample("MODPC"),
                                    sample("GOODE", {-180, -100, -40}), sample("MRCATK", {19}, 0, 1.01)}) {
        EXPECT_EQ(write(system, WktFlavor::Esri), "") << system.projection;
        EXPECT_EQ(CS_lastErrorCode, Error::WktProjectionUnnamed);
    }
    // Two units that differ in outcome: Stride is refused with WktUnitUnnamed, while Perch is
    // written under its own name with its length in metres, 5.0292.
    setText(strides.unit, "Stride");
    setText(rods.unit, "Perch");
    EXPECT_EQ(write(strides, WktFlavor::Esri), "");
    EXPECT_EQ(CS_lastErrorCode, Error::WktUnitUnnamed);
    EXPECT_THAT(write(rods, WktFlavor::Esri), HasSubstr("UNIT[\"Perch\",5.0292"));

    // Other flags let the same projections through under their native keys. The result tells more
    // than success: MODPC gives 0 with flags 2 and 1 with flags 6, where bit 4 is added.
    for (const auto& [key, flags, expected] : {std::tuple{"TM-SNYDER", 2, 1}, {"MODPC", 2, 0}, {"MODPC", 6, 1}}) {
        EXPECT_THAT(write(sample(key), WktFlavor::Esri, flags), HasSubstr(key));
        EXPECT_EQ(result, expected);
    }
}

TEST_F(WktWriter, WritesABareEllipsoidUnderAnUnnamedDatum) {
    cs_Csdef_ bare = makeSystem("Bare", "LL", {}, "");
    setText(bare.ellipsoid, "WGS84");
    const std::string wkt = write(bare, WktFlavor::Esri);
    EXPECT_THAT(wkt, HasSubstr(R"(DATUM["",SPHEROID["WGS_1984",6378137.000,298.25722356]])"));
    // Writing and reading are not symmetric here: the writer accepts an ellipsoid without a datum,
    // but the reader refuses the text it gets from that.
    EXPECT_EQ(read(wkt, WktFlavor::Esri), Error::WktDatumUnnamed);

    setText(bare.ellipsoid, "Missing");
    EXPECT_EQ(write(bare, WktFlavor::Esri), "");
    EXPECT_EQ(CS_lastErrorCode, Error::NoReference);
    // Projection keys are matched by case: "TM" is written elsewhere in these tests, while "tm" is
    // an unknown projection.
    EXPECT_EQ(write(makeSystem("Site", "tm", {19}), WktFlavor::Esri), "");
    EXPECT_EQ(CS_lastErrorCode, Error::UnknownProjection);
    // Such a system cannot be set up here, but its definition can be written.
    EXPECT_THAT(write(sample("SYSTM34", {2}), WktFlavor::Native),
                HasSubstr(R"x(PROJECTION["SYSTM34"],PARAMETER["Danish 34/45 Region (1=J, 2=S, 3=B)",2.0])x"));
}

TEST_F(WktWriter, NamesEachParameterNumberWithItsPrecision) {
    // The number of decimals follows from the parameter, not from the value: 1000 as a false
    // easting gets three, 12.5 as a longitude fourteen and 0.5 as a scale difference six.
    const struct {
        std::uint32_t number;
        double value;
        const char* expected;  // empty for a number that is no parameter's
    } cases[] = {
        {101, 1000, R"(,PARAMETER["False_Easting",1000.000])"},
        {103, 12.5, R"(,PARAMETER["Longitude_Of_Origin",12.50000000000000])"},
        {151, -84.87, R"(,PARAMETER["X_Axis_Translation",-84.870])"},
        {157, 0.5, R"(,PARAMETER["Scale_Difference",0.500000])"},
        {49, 1, ""},
        {158, 1, ""},
    };
    for (const auto& [number, value, expected] : cases) {
        std::string list;
        // The return value says whether the number belongs to a parameter. For 49 and 158 it is
        // false and the list must stay empty, so a caller can go on appending to the same string.
        EXPECT_EQ(paramToWkt(list, NameFlavour::Esri, number, value, false), *expected != 0) << number;
        EXPECT_EQ(list, expected);
    }
    // The table has to be unloaded as well as deleted, since a table still in memory would go on
    // answering. With neither left, the names fall back to plain labels: 157 becomes "Datum Scale"
    // where the mapper gave "Scale_Difference".
    NameMapperUnload();
    std::filesystem::remove(systemDirectory / "NameMapper.csv");
    for (const auto& [number, label] : {std::pair{1, "Central Meridian"}, {101, "False Easting"}, {157, "Datum Scale"}})
        EXPECT_EQ(paramWktName(NameFlavour::Esri, number), label);
}

TEST_F(WktWriter, LeavesABufferThatIsTooSmallUntouched) {
    const cs_Csdef_ system = sample("TM", {19});
    const std::size_t length = write(system, WktFlavor::Ogc).size();
    // One byte longer than the text, which is the room that the closing null needs. As the first
    // call is told only of length bytes, a write past that limit would also show up as a changed
    // '#'.
    std::string buffer(length + 1, '#');
    EXPECT_EQ(csToWktWithMapping(buffer.data(), length, WktFlavor::Ogc, &system, nullptr, nullptr), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument2);
    EXPECT_EQ(buffer, std::string(length + 1, '#'));
    // Exactly length + 1 bytes must be enough, which pins the limit from both sides.
    EXPECT_EQ(csToWktWithMapping(buffer.data(), length + 1, WktFlavor::Ogc, &system, nullptr, nullptr), 0);
}

TEST_F(WktWriter, NamesAPrimeMeridianOnlyWhenItIsThatOne) {
    const auto writeAt = [this](double longitude) {
        return write(withOrigin(makeSystem("Site", "LL"), longitude, 0), WktFlavor::Epsg);
    };
    // The name is found by comparing the longitude, and the number is printed with 13 decimals in
    // a field 18 wide, hence the two spaces before 18.0582777777778 and the three before
    // 2.5000000000000.
    EXPECT_THAT(writeAt(18.0582777777778),
                EndsWith(R"(PRIMEM["Stockholm",  18.0582777777778],UNIT["degree",0.01745329251994]])"));
    EXPECT_THAT(writeAt(2.5), HasSubstr(R"(PRIMEM["Unnamed",   2.5000000000000])"));
}

TEST_F(WktWriter, NamesAGeographicSystemAfterItsDatumOnlyAtGreenwichInDegrees) {
    EXPECT_THAT(write(makeSystem("Site", "LL"), WktFlavor::Esri), testing::StartsWith(R"(GEOGCS["GCS_WGS_1984",)"));
    // Differs from the plain system in both its meridian and its unit. Written as GCS_WGS_1984 it
    // would lose its own name, so its key must head the text and come back from the reader.
    cs_Csdef_ parisInGrads = withOrigin(makeSystem("ParisGrads", "LL"), 2.33722917, 0);
    setText(parisInGrads.unit, "GRAD");
    put(parisInGrads);
    const std::string wkt = write(parisInGrads, WktFlavor::Esri);
    EXPECT_THAT(wkt, testing::StartsWith(R"(GEOGCS["ParisGrads",)"));
    ASSERT_EQ(read(wkt, WktFlavor::Esri), Error::None) << wkt;
    EXPECT_STREQ(cs.key, "ParisGrads");
}

TEST_F(WktWriter, NamesAGeographicSystemAfterItsDatumInEachOracleSpelling) {
    std::string csv = names.csv();
    // Finds the mapper's row for the WGS84 datum in order to borrow its identifier: the characters
    // from the start of that line up to the match.
    const std::size_t row = csv.find(",12,4,0,\"WGS84\",");
    ASSERT_NE(row, csv.npos);
    const std::string id = csv.substr(csv.rfind('\n', row) + 1, row - csv.rfind('\n', row) - 1);
    // Adds two more spellings under the same identifier. As the expected texts show, the one in
    // column value 3 is used for Oracle and the one in 14 for Oracle9.
    csv += id + ",12,3,0,WGS 84 (EPSG ID 6326),0,0\n" + id + ",12,14,0,WGS 84,0,0\n";
    test::writeFile(systemDirectory / "NameMapper.csv", csv);
    // Drops the table already in memory, so that the next lookup loads the file with the added
    // rows.
    NameMapperUnload();
    const cs_Csdef_ site = makeSystem("Site", "LL");
    // Oracle names the geographic system with the datum's spelling less its EPSG suffix, while
    // Oracle9 puts the spelling inside "Longitude / Latitude (...)".
    EXPECT_THAT(write(site, WktFlavor::Oracle),
                testing::StartsWith(R"x(GEOGCS["WGS 84",DATUM["WGS 84 (EPSG ID 6326)",)x"));
    EXPECT_THAT(write(site, WktFlavor::Oracle9),
                testing::StartsWith(R"x(GEOGCS["Longitude / Latitude (WGS 84)",DATUM["WGS 84",)x"));
}

TEST_F(WktWriter, NamesTheGeographicSystemOfADictionaryDatumByItsKey) {
    cs_Dtdef_ datum = makeDatum("WGS84");
    setText(datum.description, "Described");
    put(datum);
    // Flags 0 turn name mapping off. With no datum record passed, the geographic system is named
    // LL84, a key from the dictionary.
    EXPECT_THAT(write(makeSystem("Zone", "UTM", {33, 1}), WktFlavor::Esri, 0), HasSubstr(R"(GEOGCS["LL84",)"));
    const cs_Csdef_ zone = makeSystem("Zone", "UTM", {33, 1});
    // With the datum record passed in, its key names the geographic system and its description
    // names the datum.
    ASSERT_EQ(csToWkt(text, sizeof text, WktFlavor::Esri, &zone, &datum, nullptr, 0), 0);
    EXPECT_THAT(text, HasSubstr(R"(GEOGCS["WGS84",DATUM["Described",)"));
}

TEST_F(WktWriter, WritesRotationsOfThePositionVector) {
    cs_Dtdef_ datum = makeDatum("Old");
    setText(datum.description, "The \"old\" one");
    // Rotations change sign in the text while translations and scale do not: 0.5 and -1 come out
    // as -0.500000 and 1.000000. The zero in between must not turn into "-0.000000".
    datum.shift = {{1, 2, 3}, {0.5, 0, -1}, 4};
    datum.method = DatumMethod::SevenParameter;
    ASSERT_EQ(datumToWkt(text, sizeof text, WktFlavor::Esri, &datum, nullptr, 0), 0);
    // Quotes inside a name are doubled, so that the reader does not take them for the end of the
    // string.
    EXPECT_STREQ(text, R"(DATUM["The ""old"" one",SPHEROID["",6378137.000,298.25722356],)"
                       R"(TOWGS84[1.0000,2.0000,3.0000,-0.500000,0.000000,1.000000,4.00000000]])");
    setText(datum.ellipsoid, "Missing");
    // This writer reports the missing ellipsoid with a number of its own rather than the -1 that
    // the writers by name return.
    EXPECT_EQ(datumToWkt(text, sizeof text, WktFlavor::Esri, &datum, nullptr, 0), -426);
}

TEST_F(WktWriter, WritesTheAxesOfItsQuadrantAndReadsThemBack) {
    // The size of the quadrant picks the directions (1 east and north, 2 west and north, 3 west
    // and south, 4 east and south), and a minus sign puts the Y axis first. So -3 gives SOUTH for
    // Y, then WEST for X.
    const struct {
        int quadrant;
        const char* projected;
        const char* geographic;
    } cases[] = {
        {2, R"(,AXIS["X",WEST],AXIS["Y",NORTH])", R"(,AXIS["Lon",WEST],AXIS["Lat",NORTH])"},
        {3, R"(,AXIS["X",WEST],AXIS["Y",SOUTH])", R"(,AXIS["Lon",WEST],AXIS["Lat",SOUTH])"},
        {4, R"(,AXIS["X",EAST],AXIS["Y",SOUTH])", R"(,AXIS["Lon",EAST],AXIS["Lat",SOUTH])"},
        {-1, R"(,AXIS["Y",NORTH],AXIS["X",EAST])", R"(,AXIS["Lat",NORTH],AXIS["Lon",EAST])"},
        {-2, R"(,AXIS["Y",NORTH],AXIS["X",WEST])", R"(,AXIS["Lat",NORTH],AXIS["Lon",WEST])"},
        {-3, R"(,AXIS["Y",SOUTH],AXIS["X",WEST])", R"(,AXIS["Lat",SOUTH],AXIS["Lon",WEST])"},
        {-4, R"(,AXIS["Y",SOUTH],AXIS["X",EAST])", R"(,AXIS["Lat",SOUTH],AXIS["Lon",EAST])"},
        {7, R"(,AXIS["X",EAST],AXIS["Y",NORTH])", R"(,AXIS["Lon",EAST],AXIS["Lat",NORTH])"},
    };
    for (const auto& [quadrant, projected, geographic] : cases) {
        SCOPED_TRACE(quadrant);
        // A quadrant out of range is written with the axes of quadrant 1, and so reads back as 1,
        // not as 7.
        const int expected = quadrant == 7 ? 1 : quadrant;
        // Off Greenwich, so that the geographic system keeps its own name and is not taken for the dictionary's.
        cs_Csdef_ grid = sample("TM", {19}), angles = withOrigin(makeSystem("Site", "LL"), 2.5, 0);
        grid.quadrant = angles.quadrant = static_cast<std::int16_t>(quadrant);
        std::string wkt = write(grid, WktFlavor::Ogc);
        EXPECT_THAT(wkt, EndsWith(std::string(projected) + "]"));
        // The name is changed before reading, so the result cannot come from a definition known as
        // "Site"; the quadrant has to come from the axes in the text.
        ASSERT_EQ(read(replaced(wkt, "\"Site\"", "\"Renamed\""), WktFlavor::Ogc), Error::None) << wkt;
        EXPECT_EQ(cs.quadrant, expected);
        wkt = write(angles, WktFlavor::Ogc);
        EXPECT_THAT(wkt, EndsWith(std::string(geographic) + "]"));
        ASSERT_EQ(read(replaced(wkt, "\"Site\"", "\"Renamed\""), WktFlavor::Ogc), Error::None) << wkt;
        EXPECT_EQ(cs.quadrant, expected);
    }

    // A south-orientated grid runs west and south already: its axes say how it differs from that.
    cs_Csdef_ south = sample("SOTM", {19});
    // In its default orientation such a grid gets no axes at all, since the projection itself
    // already implies west and south.
    EXPECT_THAT(write(south, WktFlavor::Ogc), AllOf(HasSubstr("PROJCS"), Not(HasSubstr("AXIS"))));
    south.quadrant = 3;
    // Quadrant 3 turns both directions of a grid that already runs west and south, so the axes
    // become EAST and NORTH. The same words on a TM grid mean quadrant 1, so the reader has to
    // take the projection into account.
    EXPECT_THAT(write(south, WktFlavor::Ogc), EndsWith(R"(,AXIS["X",EAST],AXIS["Y",NORTH]])"));
    // The buffer still holds the text that the write above produced.
    ASSERT_EQ(read(replaced(text, "\"Site\"", "\"Renamed\""), WktFlavor::Ogc), Error::None) << text;
    EXPECT_EQ(cs.quadrant, 3);
}

TEST_F(WktWriter, WritesEllipsoidsAndVerticalSystems) {
    // The polar radius is derived from the inverse flattening: 6378137 * (1 - 1 / 298.257223563)
    // is about 6356752.314.
    const cs_Eldef_ wgs84 = makeEllipsoid("WGS84", 6378137, 6378137 * (1 - 1 / 298.257223563));
    // Equal radii have no finite inverse flattening; the text then carries 0.00000000 instead of a
    // division by zero.
    cs_Eldef_ sphere = makeEllipsoid("Sphere", 6370997, 6370997);
    setText(sphere.description, "Authalic sphere");
    cs_Vdtdef_ tide{};
    setText(tide.key, "Tide");
    cs_Vcsdef_ depths{}, heights{};
    // The tuples hold addresses, so the loop fills the two records declared above and not copies
    // of them.
    for (auto& [system, key, type, direction] :
         {std::tuple{&depths, "Depths", kGravityRelated, kAxisDown}, {&heights, "Heights", kEllipsoidal, kAxisUp}}) {
        setText(system->key, key);
        // In this library's units "Foot" is the US survey foot, 1200/3937 m or 0.30480060960122,
        // and not the international foot of 0.3048 m.
        setText(system->unit, "Foot");
        system->datumType = type;
        system->axisDirection = direction;
    }
    const cs_Dtdef_& datum = makeDatum("WGS84");
    const std::string feet = R"(UNIT["US survey foot",0.30480060960122])";
    // The flavours differ in structure as well as in names. A downward axis is AXIS["Depth",DOWN]
    // in EPSG and OGC but a Direction parameter of -1.0 in ESRI, and a compound system is wrapped
    // in COMPD_CS for OGC but only joined with a comma for ESRI.
    const struct {
        std::function<int()> write;
        std::string expected;
    } cases[] = {
        {[&] { return CSel2WktEx(text, sizeof text, WktFlavor::Ogc, &wgs84, kWktMapNames); },
         R"(SPHEROID["WGS 84",6378137.000,298.25722356])"},
        {[&] { return ellipsoidToWkt(text, sizeof text, WktFlavor::Esri, &sphere); },
         R"(SPHEROID["Authalic sphere",6370997.000,0.00000000])"},
        {[&] { return vdatumToWkt(text, sizeof text, WktFlavor::Esri, &tide); }, R"(VDATUM["Tide"])"},
        {[&] { return gravityVcsToWkt(text, sizeof text, WktFlavor::Epsg, &depths, &tide); },
         R"(VERT_CS["Depths",VERT_DATUM["Tide",2005],)" + feet + R"(,AXIS["Depth",DOWN]])"},
        {[&] { return gravityVcsToWkt(text, sizeof text, WktFlavor::Esri, &depths, &tide); },
         R"(VERTCS["Depths",VDATUM["Tide"],PARAMETER["Vertical_Shift", 0.0],PARAMETER["Direction",-1.0],)"
         R"(UNIT["Foot_US",0.30480060960122]])"},
        {[&] { return ellipsoidalVcsToWkt(text, sizeof text, WktFlavor::Epsg, &heights, &datum, &wgs84); },
         R"(VERT_CS["Heights",DATUM["World Geodetic System 1984",SPHEROID["WGS 84",6378137.000,298.25722356]],)" +
             feet + R"(,AXIS["Ellipsoidal height",UP]])"},
        {[&] { return CS_vcs2Wkt(text, sizeof text, WktFlavor::Ogc, &depths, "VERT_DATUM[\"Tide\",2005]"); },
         R"(VERT_CS["Depths",VERT_DATUM["Tide",2005],)" + feet + R"(,AXIS["Depth",DOWN]])"},
        {[&] { return compoundCsToWkt(text, sizeof text, "Grid", "PROJCS[]", "Depths", "VERTCS[]", WktFlavor::Esri); },
         "PROJCS[],VERTCS[]"},
        {[&] { return compoundCsToWkt(text, sizeof text, "Grid", "PROJCS[]", "Depths", "VERT_CS[]", WktFlavor::Ogc); },
         R"(COMPD_CS["Grid + Depths",PROJCS[],VERT_CS[]])"},
    };
    // The lambdas all write into the one buffer, so each has to be run and compared before the
    // next.
    for (const auto& [writeIt, expected] : cases) {
        EXPECT_EQ(writeIt(), 0) << expected << CS_lastErrorMessage;
        EXPECT_EQ(text, expected);
    }

    const cs_Csdef_ zone = makeSystem("UTM84-33N", "UTM", {33, 1});
    // The last argument, the vertical datum, may be null because heights are ellipsoidal and rest
    // on the geodetic datum instead.
    ASSERT_EQ(compoundRecordsToWkt(text, sizeof text, WktFlavor::Esri, &zone, &datum, &wgs84, &heights, nullptr), 0);
    EXPECT_THAT(text, testing::StartsWith(R"(PROJCS["WGS_1984_UTM_Zone_33N",)"));
    EXPECT_THAT(text, HasSubstr(R"(]],VERTCS["Heights",DATUM["D_WGS_1984",)"));
}

TEST_F(WktWriter, RefusesMissingRecordsWithTheNumberOfTheArgument) {
    cs_Vcsdef_ depths{};
    // The unit is filled in so that the refusals below come from the null record and not from an
    // unknown unit.
    setText(depths.unit, "Foot");
    const cs_Csdef_ zone = makeSystem("UTM84-33N", "UTM", {33, 1});
    const cs_Dtdef_ datum = makeDatum("WGS84");
    const cs_Eldef_ wgs84 = makeEllipsoid("WGS84");
    const cs_Vdtdef_ tide{};
    // Return value and error code are listed separately because they do not follow one rule: the
    // ellipsoid and datum writers return a distinct negative number, the vertical and compound
    // ones -1. Each compound case leaves out one record and keeps the rest valid, so the code can
    // only refer to that one.
    const struct {
        std::function<int()> write;
        int result;
        Error error;
    } cases[] = {
        {[&] { return CSel2WktEx(nullptr, 10, WktFlavor::Esri, &wgs84, 0); }, -178, Error::Argument1},
        {[&] { return CSel2WktEx(text, 0, WktFlavor::Esri, &wgs84, 0); }, -179, Error::Argument2},
        {[&] { return CSel2WktEx(text, sizeof text, WktFlavor::Esri, nullptr, 0); }, -181, Error::Argument4},
        {[&] { return datumToWkt(text, 1, WktFlavor::Esri, &datum, nullptr, 0); }, -178, Error::Argument1},
        {[&] { return datumToWkt(text, sizeof text, WktFlavor::Esri, nullptr, nullptr, 0); }, -435, Error::Argument6},
        {[&] { return vdatumToWkt(text, 1, WktFlavor::Esri, &tide); }, -178, Error::Argument1},
        {[&] { return vdatumToWkt(text, sizeof text, WktFlavor::Esri, nullptr); }, -181, Error::Argument4},
        {[&] { return CS_vcs2Wkt(text, sizeof text, WktFlavor::Esri, nullptr, ""); }, -1, Error::Internal},
        {[&] { return gravityVcsToWkt(text, sizeof text, WktFlavor::Esri, &depths, nullptr); }, -1, Error::Argument5},
        {[&] { return ellipsoidalVcsToWkt(text, sizeof text, WktFlavor::Esri, &depths, &datum, nullptr); }, -1,
         Error::Argument6},
        {[&] {
             return compoundRecordsToWkt(text, sizeof text, WktFlavor::Esri, nullptr, &datum, &wgs84, &depths, &tide);
         },
         -1, Error::Argument4},
        {[&] {
             return compoundRecordsToWkt(text, sizeof text, WktFlavor::Esri, &zone, &datum, &wgs84, nullptr, &tide);
         },
         -1, Error::Argument7},
        {[&] {
             return compoundRecordsToWkt(text, sizeof text, WktFlavor::Esri, &zone, &datum, &wgs84, &depths, nullptr);
         },
         -1, Error::Argument8},
    };
    for (const auto& [writeIt, expected, error] : cases) {
        // The marker is laid down again before each call, so a writer that starts its output
        // before checking its arguments is caught at its own case.
        std::ranges::copy("untouched", text);
        EXPECT_EQ(writeIt(), expected) << static_cast<int>(error);
        EXPECT_EQ(CS_lastErrorCode, error);
        EXPECT_STREQ(text, "untouched");
    }
}

TEST_F(WktWriter, WritesDefinitionsFromTheDictionaries) {
    cs_Vdtdef_ tide{};
    setText(tide.key, "Tide");
    // The writers under test take only names, so the records must be in the dictionaries before
    // they are called.
    put(tide);
    cs_Csdef_ bare = makeSystem("Bare", "LL", {}, "");
    setText(bare.ellipsoid, "WGS84");
    put(bare);
    const struct {
        std::function<int()> write;
        std::string expected;
    } cases[] = {
        {[&] { return ellipsoidNameToWkt(text, sizeof text, WktFlavor::Esri, "WGS84"); },
         R"(SPHEROID["WGS_1984",6378137.000,298.25722356])"},
        {[&] { return datumNameToWkt(text, sizeof text, WktFlavor::Esri, "WGS84"); },
         R"(DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.000,298.25722356]])"},
        {[&] { return vdatumNameToWkt(text, sizeof text, WktFlavor::Ogc, "Tide"); }, R"(VERT_DATUM["Tide",2005])"},
        {[&] { return csNameToWkt(text, sizeof text, WktFlavor::Esri, "LL84"); },
         R"(GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.000,298.25722356]],)"
         R"(PRIMEM["Greenwich",0],UNIT["Degree",0.01745329251994]])"},
    };
    for (const auto& [writeIt, expected] : cases) {
        EXPECT_EQ(writeIt(), 0) << expected << CS_lastErrorMessage;
        EXPECT_EQ(text, expected);
    }
    ASSERT_EQ(csWithDatumNameToWkt(text, sizeof text, WktFlavor::Esri, "UTM84-33N"), 0);
    EXPECT_THAT(text, testing::StartsWith(R"(PROJCS["WGS_1984_UTM_Zone_33N",)"));

    std::ranges::copy("untouched", text);
    // A system that names an ellipsoid but no datum exists in the dictionary, yet this writer
    // demands a datum and refuses it with its own error.
    EXPECT_EQ(csWithDatumNameToWkt(text, sizeof text, WktFlavor::Esri, "Bare"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::WktEllipsoidOnly);
    // The marker is set once for the whole series, as none of these calls may write. In the
    // compound case the horizontal system LL84 does exist, so even a half that could be written
    // must not reach the buffer.
    for (const auto& writeMissing : std::initializer_list<std::function<int()>>{
             [&] { return ellipsoidNameToWkt(text, sizeof text, WktFlavor::Esri, "Missing"); },
             [&] { return datumNameToWkt(text, sizeof text, WktFlavor::Esri, "Missing"); },
             [&] { return vdatumNameToWkt(text, sizeof text, WktFlavor::Esri, "Missing"); },
             [&] { return csNameToWkt(text, sizeof text, WktFlavor::Esri, "Missing"); },
             [&] { return csWithDatumNameToWkt(text, sizeof text, WktFlavor::Esri, "Missing"); },
             [&] { return vcsNameToWkt(text, sizeof text, WktFlavor::Esri, "Missing"); },
             [&] { return compoundNamesToWkt(text, sizeof text, WktFlavor::Esri, "LL84", "Missing"); }}) {
        EXPECT_EQ(writeMissing(), -1);
        EXPECT_STREQ(text, "untouched");
    }
}

// Parameters that most families accept, by their kind.
cs_Csdef_ typical(const cs_ProjectionRow_& row) {
    cs_Csdef_ system = sample(row.key);
    // Starting values that advance with each use, so that no two parameters coincide: longitudes
    // run 19.5, 21, 22.5 and latitudes 44, 48, 52. Two equal standard parallels, for example,
    // could hide a swap of the two.
    double longitude = 19.5, latitude = 44;
    // A kind of 0 ends the list early; the other kinds are indexes into the table of parameter
    // kinds.
    for (std::size_t slot = 0; slot < row.parameterKinds.size() && row.parameterKinds[slot] != 0; ++slot) {
        double& value = system.parameters[slot];
        switch (PrjParmKindTable()[row.parameterKinds[slot]].kind) {
            case ParameterKind::Longitude: value = std::exchange(longitude, longitude + 1.5); break;
            case ParameterKind::Latitude: value = std::exchange(latitude, latitude + 4); break;
            case ParameterKind::Azimuth: value = 35; break;
            // Zone 34 spans 18 to 24 degrees east and so contains the point at 19.3 degrees that
            // the round trip uses.
            case ParameterKind::Zone: value = 34; break;
            case ParameterKind::Hemisphere: value = 1; break;
            case ParameterKind::ScaleFactor: value = 0.9999; break;
            default: break;
        }
    }
    CS_csDefOriginFill(system);
    return system;
}

TEST_F(WktWriter, WhatIsWrittenReadsBackAsTheSameSystem) {
    std::vector<cs_Csdef_> originals;
    for (const cs_ProjectionRow_& row : ProjectionTable()) originals.push_back(typical(row));
    cs_Csdef_ parisInGrads = withOrigin(makeSystem("Site", "LL"), 2.33722917, 0);
    setText(parisInGrads.unit, "GRAD");
    // The table's rows are joined by two geographic systems, one with another meridian and unit
    // and one at Greenwich in degrees, because these two are named by different rules.
    originals.push_back(parisInGrads);
    originals.push_back(withOrigin(makeSystem("Site", "LL"), 0, 0));

    int trips = 0;
    for (const cs_Csdef_& original : originals) {
        const CoordsysSetupPtr before = CS_csSetupFromDef(original);
        // Some rows cannot be set up from typical values, or cannot project the point, and are
        // passed over; the count at the end keeps that from emptying the test.
        if (!before) continue;
        const double ll[3] = {19.3, 46.6, 0};
        // The limits are in the system's own units: 1e-9 for angles, 0.002 for lengths.
        const double tolerance = before->isGeographic() ? 1e-9 : 0.002;
        double expected[3], actual[3];
        if (CS_geographicToCs(*before, expected, ll) != 0) continue;
        for (const WktFlavor flavour : {WktFlavor::Ogc, WktFlavor::Esri, WktFlavor::Epsg, WktFlavor::Native}) {
            SCOPED_TRACE(
                common::format("%s %s in flavour %d", original.projection, original.unit, static_cast<int>(flavour)));
            const std::string wkt = write(original, flavour);
            // A geographic system at Greenwich in degrees is written under its datum's name, so
            // there may be no "Site" to replace; such a text is read as it stands.
            const bool isNamed = wkt.find("\"Site\"") != wkt.npos;
            // A refusal to write or read is no failure here, since not every flavour can name
            // every projection. What does read back must give the same coordinates.
            if (wkt.empty() || read(isNamed ? replaced(wkt, "\"Site\"", "\"Renamed\"") : wkt, flavour) != Error::None)
                continue;
            const CoordsysSetupPtr after = CS_csSetupFromDefs(cs, &dt, el);
            if (!after) continue;
            ++trips;
            CS_geographicToCs(*after, actual, ll);
            EXPECT_NEAR(actual[0], expected[0], tolerance) << wkt;
            EXPECT_NEAR(actual[1], expected[1], tolerance) << wkt;
        }
    }
    // Without this lower limit the test would pass even if every system were skipped.
    EXPECT_GT(trips, 40);
}

TEST_F(WktWriter, CompoundSystemsReadBack) {
    cs_Vdtdef_ tide{};
    setText(tide.key, "Tide");
    put(tide);
    for (const auto& [key, datum, type] :
         {std::tuple{"Depths", "Tide", kGravityRelated}, {"Heights", "WGS84", kEllipsoidal}}) {
        cs_Vcsdef_ system{};
        setText(system.key, key);
        setText(system.datum, datum);
        setText(system.unit, "Foot");
        system.datumType = type;
        // Heights go up and depths go down, so both directions make the trip.
        system.axisDirection = type == kEllipsoidal ? kAxisUp : kAxisDown;
        ASSERT_EQ(put(system), 0) << CS_lastErrorMessage;
        for (const WktFlavor flavour : {WktFlavor::Epsg, WktFlavor::Esri}) {
            ASSERT_EQ(compoundNamesToWkt(text, sizeof text, flavour, "UTM84-33N", key), 0);
            EXPECT_EQ(wktClassify(text), WktContent::Compound);
            WktVerticalSystem vertical;
            // The flavour is passed as None, so the reader has to manage both spellings from the
            // text alone.
            ASSERT_EQ(wktToCompoundDefinitions(cs, dt, el, vertical, WktFlavor::None, text), 0)
                << text << CS_lastErrorMessage;
            EXPECT_STREQ(cs.key, "UTM84-33N");
            // Compares the vertical system read from the text with the dictionary's record; 0
            // means that no difference was found.
            EXPECT_EQ(CS_vcsDiffReport(*CS_vcsDictGet(key), vertical.system), 0) << text;
        }
    }
    WktVerticalSystem vertical;
    // The buffer still holds the last trip, Heights in the ESRI flavour, where the grid and the
    // ellipsoidal heights both name D_WGS_1984. Changing the datum's name has to make the reader
    // refuse the pair, because its two halves must share one datum.
    EXPECT_EQ(wktToCompoundDefinitions(cs, dt, el, vertical, WktFlavor::None, replaced(text, "D_WGS_1984", "D_Other")),
              -1);
    EXPECT_EQ(CS_lastErrorCode, Error::WktVcsDatumMismatch);

    ASSERT_EQ(vcsNameToWkt(text, sizeof text, WktFlavor::Epsg, "Depths"), 0);
    EXPECT_STREQ(
        text,
        R"(VERT_CS["Depths",VERT_DATUM["Tide",2005],UNIT["US survey foot",0.30480060960122],AXIS["Depth",DOWN]])");
    // EAST is a valid axis direction in a projected system but not in a vertical one, so the text
    // is well formed and still refused.
    EXPECT_EQ(wktToVcsDefinitions(vertical, WktFlavor::None, replaced(text, "DOWN", "EAST")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::VcsAxis);
}

}  // namespace
