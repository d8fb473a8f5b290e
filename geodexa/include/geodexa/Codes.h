// The numeric codes of the interface: units, projections, kinds of coordinate system and of projection parameter.
// Helper.h translates them to and from the names that definitions store.
#pragma once

#include <cstdint>

namespace Geodexa {

// Linear units have the codes 1 to 53, angular units 1001 to 1011. "Foot", "Inch", "Yard" and "Mile" are the US survey
// units; the international ones begin with "I".
enum UnitCode : std::int32_t {
    // Zero is no unit, so a value-initialised UnitCode starts out unset. The fixed underlying type
    // lets a cast carry in any 32-bit number, such as 54 or 1000, that has no enumerator, so a
    // switch over the codes has to handle values outside the list.
    kUnitNone = 0,
    kUnitMeter = 1,           // "Meter"
    kUnitFoot = 2,            // "Foot"
    kUnitInch = 3,            // "Inch"
    // The international foot is 0.3048 m, while the US survey foot of code 2 is 1200/3937 m,
    // longer by about 2 parts in a million. Taking one for the other moves a coordinate of 500 km
    // by about 1 m.
    kUnitIFoot = 4,           // "IFoot"
    kUnitClarkeFoot = 5,      // "ClarkeFoot"
    kUnitIInch = 6,           // "IInch"
    kUnitCentimeter = 7,      // "Centimeter"
    kUnitKilometer = 8,       // "Kilometer"
    kUnitYard = 9,            // "Yard"
    kUnitSearsYard = 10,      // "SearsYard"
    kUnitMile = 11,           // "Mile"
    kUnitIYard = 12,          // "IYard"
    kUnitIMile = 13,          // "IMile"
    // It stands among the linear codes, so a test by range takes it for a length, although a knot
    // is elsewhere a unit of speed.
    kUnitKnot = 14,           // "Knot"
    kUnitNautM = 15,          // "NautM"
    // The stored name has a hyphen, which an identifier cannot hold, so names cannot be made by
    // cutting the prefix off the enumerator.
    kUnitLat66 = 16,          // "Lat-66"
    kUnitLat83 = 17,          // "Lat-83"
    kUnitDecimeter = 18,      // "Decimeter"
    kUnitMillimeter = 19,     // "Millimeter"
    kUnitDekameter = 20,      // "Dekameter"
    kUnitHectometer = 21,     // "Hectometer"
    kUnitGermanMeter = 22,    // "GermanMeter"
    kUnitCaGrid = 23,         // "CaGrid"
    kUnitClarkeChain = 24,    // "ClarkeChain"
    kUnitGunterChain = 25,    // "GunterChain"
    kUnitBenoitChain = 26,    // "BenoitChain"
    kUnitSearsChain = 27,     // "SearsChain"
    kUnitClarkeLink = 28,     // "ClarkeLink"
    kUnitGunterLink = 29,     // "GunterLink"
    kUnitBenoitLink = 30,     // "BenoitLink"
    kUnitSearsLink = 31,      // "SearsLink"
    kUnitRod = 32,            // "Rod"
    kUnitPerch = 33,          // "Perch"
    kUnitPole = 34,           // "Pole"
    kUnitFurlong = 35,        // "Furlong"
    kUnitRood = 36,           // "Rood"
    kUnitCapeFoot = 37,       // "CapeFoot"
    kUnitBrealey = 38,        // "Brealey"
    kUnitSearsFoot = 39,      // "SearsFoot"
    kUnitGoldCoastFoot = 40,  // "GoldCoastFoot"
    kUnitMicroInch = 41,      // "MicroInch"
    kUnitIndianYard = 42,     // "IndianYard"
    kUnitIndianFoot = 43,     // "IndianFoot"
    kUnitIndianFt37 = 44,     // "IndianFt37"
    kUnitIndianFt62 = 45,     // "IndianFt62"
    kUnitIndianFt75 = 46,     // "IndianFt75"
    kUnitIndianYd37 = 47,     // "IndianYd37"
    // A second spelling beside "Dekameter", with its own code: comparing 20 with 48 reports two
    // different units.
    kUnitDecameter = 48,      // "Decameter"
    kUnitIntnlChain = 49,     // "IntnlChain"
    kUnitIntnlLink = 50,      // "IntnlLink"
    kUnitBrFootTrunc = 51,    // "BrFootTrunc"
    kUnitBrChainTrunc = 52,   // "BrChainTrunc"
    // The linear codes run from 1 to 53 without a gap, and the next code in use is 1001. Code
    // built against this header holds the numbers themselves, so a changed number would alter the
    // meaning of values it already passes.
    kUnitBrLinkTrunc = 53,    // "BrLinkTrunc"
    kUnitDegree = 1001,       // "Degree"
    kUnitGrad = 1002,         // "Grad"
    // "Grad" and "Grade" are separate codes, so code that treats one specially has to name the
    // other too.
    kUnitGrade = 1003,        // "Grade"
    kUnitMapInfo = 1004,      // "MapInfo"
    // By its range this is an angle, not a thousandth of an inch. Minute and Second below are
    // likewise parts of a degree and not of an hour.
    kUnitMil = 1005,          // "Mil"
    kUnitMinute = 1006,       // "Minute"
    kUnitRadian = 1007,       // "Radian"
    kUnitSecond = 1008,       // "Second"
    kUnitDecisec = 1009,      // "Decisec"
    kUnitCentisec = 1010,     // "Centisec"
    kUnitMillisec = 1011,     // "Millisec"
};

// These small numbers overlap with UnitCode: 1 is kLinearUnit here and kUnitMeter there. Both
// enums convert silently to an integer, so an int parameter accepts either.
enum UnitType : std::int32_t { kUnitTypeNone = 0, kLinearUnit = 1, kAngularUnit = 2 };

// The engine's projection codes, named after their keys.
enum ProjectionCode : std::int32_t {
    // The numbers have gaps: 2, 5, 14, 48, 50 and 52 are not used, and nothing lies between 70 and
    // 1281. A loop over the range meets values without a projection, and an array indexed by code
    // would need 1288 places for 71 projections.
    kProjectionNone = 0,
    kProjectionLl = 1,
    kProjectionTm = 3,
    kProjectionAe = 4,
    kProjectionMrcat = 6,
    kProjectionAzmed = 7,
    kProjectionLmtan = 8,
    kProjectionPlycn = 9,
    kProjectionModpc = 10,
    kProjectionAzmea = 11,
    kProjectionEdcnc = 12,
    kProjectionMiller = 13,
    kProjectionMstero = 15,
    kProjectionNzealand = 16,
    kProjectionSinus = 17,
    kProjectionOrtho = 18,
    kProjectionGnomonic = 19,
    kProjectionEdcyl = 20,
    kProjectionVdgrntn = 21,
    kProjectionCassini = 22,
    kProjectionRobinson = 23,
    kProjectionBonne = 24,
    kProjectionEckert4 = 25,
    kProjectionEckert6 = 26,
    kProjectionMollweid = 27,
    kProjectionGoode = 28,
    kProjectionNeacyl = 29,
    kProjectionTeacyl = 30,
    kProjectionBipolar = 31,
    kProjectionSwiss = 32,
    kProjectionPstero = 33,
    kProjectionOstero = 34,
    kProjectionOsterous = 35,
    kProjectionLm1sp = 36,
    kProjectionLm = 37,
    kProjectionLmblgn = 38,
    kProjectionLmWccs = 39,
    kProjectionTmWccs = 40,
    kProjectionLmMndot = 41,
    kProjectionTmMndot = 42,
    kProjectionSotm = 43,
    kProjectionUtm = 44,
    kProjectionTmSnyder = 45,
    kProjectionGaussk = 46,
    kProjectionKrovak = 47,
    kProjectionMrcatk = 49,
    kProjectionKrovak95 = 51,
    kProjectionPsterosl = 53,
    kProjectionTmaf = 54,
    kProjectionNerth = 55,
    kProjectionObqcyl = 56,
    kProjectionSystm34 = 57,
    kProjectionOstn97 = 58,
    kProjectionAzmedElev = 59,
    kProjectionOstn02 = 60,
    kProjectionSystm3499 = 61,
    kProjectionTrmrkrg = 62,
    kProjectionWinkel = 63,
    kProjectionNerthSrt = 64,
    kProjectionLmaf = 65,
    kProjectionSystm3401 = 66,
    kProjectionEdcylE = 67,
    kProjectionPcarree = 68,
    kProjectionMrcatPv = 69,
    kProjectionLmMich = 70,
    kProjectionHom1uv = 1281,
    kProjectionHom1xy = 1282,
    kProjectionHom2uv = 1283,
    kProjectionHom2xy = 1284,
    kProjectionRskew = 1285,
    kProjectionRskewc = 1286,
    kProjectionRskewo = 1287,
};

enum CoordinateReferenceSystemType : std::int32_t {
    kNoCoordinateReferenceSystem = 0,
    // A local system, not tied to the earth. FormatConverter reads one from WKT as the
    // dictionary's "XY-" system of its unit.
    kNonEarth = 1,
    kGeographic = 2,
    kProjected = 3,
};

// What a projection parameter means; 23 and 24 are the coefficients of a complex series. The descriptions come from
// Helper::getParameterDescription.
enum ParameterType : std::int32_t {
    // The codes fall into three runs: 1 to 48, 101 to 105 and 151 to 157. Numbers between the runs
    // have no enumerator.
    kParameterNone = 0,
    kParameterLongitudeOfNaturalOrigin = 1,
    kParameterLatitudeOf1stStandardParallel = 2,
    kParameterLatitudeOf2ndStandardParallel = 3,
    kParameterStandardParallel = 4,
    kParameterFirstPointLongitude = 5,
    kParameterFirstPointLatitude = 6,
    kParameterSecondPointLongitude = 7,
    kParameterSecondPointLatitude = 8,
    kParameterLongitudeOfProjectionCenter = 9,
    kParameterLatitudeOfProjectionCenter = 10,
    kParameterAzimuthOfInitialLine = 11,
    kParameterYAxisAzimuth = 12,
    kParameterEasternStandardMeridian = 13,
    kParameterNorthernParallel = 14,
    kParameterSouthernParallel = 15,
    kParameterFirstPoleLongitude = 16,
    kParameterFirstPoleLatitude = 17,
    kParameterSecondPoleLongitude = 18,
    kParameterSecondPoleLatitude = 19,
    kParameterDistanceBetweenPoles = 20,
    kParameterDistanceToFirstStandardParallel = 21,
    kParameterDistanceToSecondStandardParallel = 22,
    kParameterComplexSeriesCoefficientA = 23,
    kParameterComplexSeriesCoefficientB = 24,
    kParameterWesternEndOfLongitudeRange = 25,
    kParameterEasternEndOfLongitudeRange = 26,
    // UTM zones run from 1 to 60, and the central meridian is 6 * zone - 183 degrees: zone 32
    // gives 9. The zone alone does not tell north from south, where the false northing is 0 or
    // 10,000,000 m, hence the separate hemisphere code.
    kParameterUTMZoneNumber = 27,
    kParameterHemisphereNorthOrSouth = 28,
    kParameterAverageGeoidHeight = 29,
    kParameterAverageElevation = 30,
    kParameterObliquePoleLongitude = 31,
    kParameterObliquePoleLatitude = 32,
    kParameterLatitudeOfPseudoStandardParallel = 33,
    // Codes 2, 4 and 34 have similar names but are distinct parameters; a look-up for one does not
    // match a value held under another.
    kParameterLatitudeOfStandardParallel = 34,
    // The order is A0, B0, A1, A2, B1, B2: both constant terms come first, so an index cannot be
    // computed from letter and digit.
    kParameterAffineTransformationA0Coefficient = 35,
    kParameterAffineTransformationB0Coefficient = 36,
    kParameterAffineTransformationA1Coefficient = 37,
    kParameterAffineTransformationA2Coefficient = 38,
    kParameterAffineTransformationB1Coefficient = 39,
    kParameterAffineTransformationB2Coefficient = 40,
    kParameterNormalParallel = 41,
    kParameterDanishRegion = 42,
    kParameterAngleFromRectifiedToSkewGrid = 43,
    kParameterXCoordinateOfScaleRotateOrigin = 44,
    kParameterYCoordinateOfScaleRotateOrigin = 45,
    kParameterCartesianScaleFactor = 46,
    kParameterCartesianRotationAngle = 47,
    kParameterEllipsoidScalingFactor = 48,
    kParameterFalseEasting = 101,
    kParameterFalseNorthing = 102,
    kParameterLongitudeOfFalseOrigin = 103,
    kParameterLatitudeOfFalseOrigin = 104,
    // A plain factor without dimension: the XML benchmark writes 0.9996 with the unit "unity",
    // beside a false easting of 500000 in meters.
    kParameterScalingFactorForCoordDifferences = 105,
    // From here on come the seven parameters of a datum transformation: three translations, which
    // are lengths, three rotations, which are angles, and a scale difference. The XML benchmark
    // gives -87 meters for X and 1e-4 degree, or 0.36 arc seconds, for the rotation about Z.
    kParameterXAxisTranslation = 151,
    kParameterYAxisTranslation = 152,
    kParameterZAxisTranslation = 153,
    kParameterXAxisRotation = 154,
    kParameterYAxisRotation = 155,
    kParameterZAxisRotation = 156,
    kParameterScaleDifference = 157,
};

}  // namespace Geodexa
