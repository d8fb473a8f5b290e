// Dictionaries with a definition of each kind that the XML format carries, in the forms that its elements tell apart.
//
// Beside the transformations of TransformationFixture.h: systems in feet, with a map scale, turned axes,
// a longitude range and interrupted lobes; a non-earth system; a seven-parameter, a Molodensky-Badekas and a
// multiple-regression transformation; a path whose second step runs inversely; a vertical datum and a vertical system
// in feet. EPSG codes are those of the definitions they stand for.
#pragma once

#include <geodexa/HvCsdFormatter.h>
#include <geodexa/HvDefinitionBase.h>

#include "transformation/TransformationFixture.h"

namespace fixture {

inline void addXmlCases(const Dictionaries& dictionaries) {
    addTransformations(dictionaries);

    cs_Csdef_ feet = system("TM-FT", "TM", "FOOT", {-90}, "NAD27");
    feet.originLatitude = 30;
    feet.falseEasting = 1640416.6667;
    feet.scaleReduction = 0.9996;
    feet.epsgCode = 2222;
    setText(feet.description, "Transverse Mercator in US survey feet");
    setText(feet.source, "Test case");
    put(feet);

    cs_Csdef_ scaled = system("LM-SCALED", "LM", "METER", {45, 50}, "ED50");
    scaled.originLongitude = 10;
    scaled.originLatitude = 40;
    scaled.mapScale = 25000;
    put(scaled);

    cs_Csdef_ turned = system("UTM-NE", "UTM", "METER", {33, 1});
    turned.axisOrientation = -1;
    turned.quadrant = -1;
    put(turned);

    cs_Csdef_ ranged = system("LL-RANGE", "LL", "DEGREE", {-170, 190});
    ranged.originLongitude = 10;
    ranged.geographicRange = {{-10, 30}, {30, 60}};
    put(ranged);

    // Interrupted: the lobes over land, north of the equator first, and for Mollweide four of 90 degrees each.
    const std::initializer_list<double> landLobes = {-180,  -100, -40, -40,   30, 180, -2180, -160, -100,
                                                     -2100, -60,  -20, -2020, 20, 80,  -2080, 140,  180};
    put(system("SINUS-LAND", "SINUS", "METER", landLobes));
    put(system("GOODE-LAND", "GOODE", "METER", landLobes));
    put(system("MOLLWEID-4", "MOLLWEID", "METER", {-180, -90, 0, 0, 90, 180}));

    put(system("LL-GRAD", "LL", "GRAD"));

    cs_Csdef_ plane = system("PLANE", "NERTH", "METER", {}, "");
    plane.datum[0] = '\0';
    put(plane);

    cs_GeodeticTransform_ seven = transformation("ED50_to_WGS84_7", "ED50", "WGS84", GxMethod::BursaWolf);
    seven.block.analytical.shift = {{-87.123456789012345, -96.5, -120.25}, {0.35, -0.2, 1.5}, 1.5};
    seven.accuracy = 2.5;
    seven.epsgVariant = 2;
    seven.epsgCode = 1311;
    seven.west = -10;
    seven.east = 30;
    seven.south = 35;
    seven.north = 70;
    put(seven);

    cs_GeodeticTransform_ badekas = transformation("ED50_to_WGS84_mb", "ED50", "WGS84", GxMethod::MolodenskyBadekas);
    badekas.block.analytical = {{{-80, -100, -115}, {0.1, 0.2, 0.3}, -2}, {4000000, 800000, 4900000}};
    put(badekas);

    cs_GeodeticTransform_ regression =
        transformation("ED50_to_WGS84_mrt", "ED50", "WGS84", GxMethod::MultipleRegression);
    RegressionBlock& block = regression.block.regression;
    block.phiOffset = 52;
    block.lambdaOffset = 10;
    block.normalization = 0.05;
    block.validation = 1.5;
    block.phi[0] = 1.5;
    block.phi[37] = -0.25;
    block.lambda[0] = -2.5;
    block.lambda[11] = -2e-7;
    block.height[100] = 3;
    put(regression);

    cs_GeodeticPath_ path{};
    setText(path.key, "NAD27_to_ED50_xml");
    setText(path.sourceDatum, "NAD27");
    setText(path.targetDatum, "ED50");
    path.reversible = 1;
    path.elementCount = 2;
    path.accuracy = 5;
    setText(path.elements[0].transformation, "NAD27_to_WGS84");
    path.elements[0].direction = Direction::Forward;
    setText(path.elements[1].transformation, "ED50_to_WGS84_7");
    path.elements[1].direction = Direction::Inverse;
    setText(path.description, "Through WGS84");
    check(CS_gpDictPut(path), path.key);

    cs_Vdtdef_ navd{};
    setText(navd.key, "NAVD88");
    setText(navd.description, "North American Vertical Datum of 1988");
    navd.epsgCode = 5103;
    put(navd);

    cs_Vcsdef_ heights{};
    setText(heights.key, "NAVD88-FT");
    setText(heights.datum, "NAVD88");
    setText(heights.unit, "FOOT");
    heights.datumType = kGravityRelated;
    heights.axisDirection = kAxisUp;
    heights.west = -130;
    heights.east = -60;
    heights.south = 20;
    heights.north = 50;
    heights.epsgCode = 6360;
    put(heights);
    cs_Vcsdef_ down = verticalSystem("WGS84-DOWN");
    down.axisDirection = kAxisDown;
    put(down);
}

}  // namespace fixture

namespace xmltest {

using Definitions = HvArray<HvSmartPtr<Geodexa::HvDefinitionBase>>;

template <class Definition>
void appendAll(Definitions& all) {
    HvArray<HvSmartPtr<Definition>> some;
    EXPECT_EQ(Definition::loadAll(some), eOk);
    for (const auto& definition : some) all.append(HvSmartPtr<Geodexa::HvDefinitionBase>(definition));
}

inline HvString exported(const Definitions& definitions) {
    HvString text;
    EXPECT_EQ(Geodexa::HvCsdFormatter::createXml(definitions, text), eOk);
    return text;
}

inline Definitions parsed(const HvString& text) {
    Definitions definitions;
    EXPECT_EQ(Geodexa::HvCsdFormatter::parseXml(text, definitions), eOk) << text;
    return definitions;
}

// The result of reading the text into an array that holds one definition already, which must stay alone there on
// failure.
inline HvResult parseResult(std::string_view text) {
    Definitions definitions;
    definitions.append(Geodexa::HvVerticalDatumDefinition::createObject());
    const HvResult result = Geodexa::HvCsdFormatter::parseXml(HvString::fromUtf8(text), definitions);
    if (result != eOk) {
        EXPECT_EQ(definitions.size(), 1u);
    }
    return result;
}

}  // namespace xmltest
