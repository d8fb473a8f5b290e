// The definitions, the same in memory and in the dictionary files. Reserved bytes, and those behind a text's
// terminator, are carried unchanged. A definition built from nothing starts as all zeros.
#pragma once

#include <terravex/support/Numeric.h>

#include <cstddef>
#include <cstdint>

constexpr std::size_t kKeySize = 24;
constexpr std::size_t kLongKeySize = 64;

// A stamp above this is the day of a user definition's last change; 0 is not yet stamped; below 0 is never protected.
constexpr std::int16_t kDistributionStamp = 1;

// A coordinate system. Angles are degrees; lengths are in the system's unit.
struct cs_Csdef_ {
    char key[kKeySize];
    char datum[kKeySize];
    char ellipsoid[kKeySize];  // used when there is no datum
    char projection[kKeySize];
    char group[24];
    char location[24];
    char country[48];
    char unit[16];
    char scramble[2];
    char reserved1[6];
    double parameters[24];
    double originLongitude, originLatitude;
    double falseEasting, falseNorthing;
    double scaleReduction;
    double unitScale;  // metres per unit; computed when stored and when set up, as is `scale`
    double mapScale;
    double scale;         // units per metre on the map, or per degree
    double zeroX, zeroY;  // results of smaller magnitude become 0
    double reserved2[4];
    Box geographicRange;
    Box gridRange;
    char description[64];
    char source[64];
    std::int16_t quadrant;
    std::int16_t reserved3[2];
    std::int16_t stamp;
    std::int16_t axisOrientation;
    std::int16_t srid;
    std::uint16_t epsgCode;
    std::int16_t wktFlavor;
};
static_assert(sizeof(cs_Csdef_) == 728 && offsetof(cs_Csdef_, scramble) == 208 &&
              offsetof(cs_Csdef_, originLongitude) == 408 && offsetof(cs_Csdef_, geographicRange) == 520 &&
              offsetof(cs_Csdef_, stamp) == 718);

// How a datum's own seven values are applied.
enum class DatumMethod : std::int16_t {
    None,
    Molodensky,
    MultipleRegression,
    BursaWolf,
    Nad27,
    Nad83,
    Wgs84,
    Wgs72,
    Harn,
    SevenParameter,
    Agd66,
    ThreeParameter,
    SixParameter,
    FourParameter,
    Agd84,
    Nzgd49,
    Ats77,
    Gda94,
    Nzgd2000,
    Csrs,
    Tokyo,
    Rgf93,
    Ed50,
    Dhdn,
    Etrf89,
    Geocentric,
    Ch1903,
};

struct SevenParameters {
    double delta[3];     // metres
    double rotation[3];  // arc seconds
    double scale;        // parts per million
};

// A geodetic datum.
struct cs_Dtdef_ {
    char key[kKeySize];
    char ellipsoid[kKeySize];
    char group[24];
    char location[24];
    char country[48];
    char scramble[2];
    char reserved1[6];
    SevenParameters shift;
    char description[64];
    char source[64];
    std::int16_t stamp;
    DatumMethod method;
    std::uint16_t epsgCode;
    std::int16_t wktFlavor;
    std::int16_t reserved2[4];
};
static_assert(sizeof(cs_Dtdef_) == 352 && offsetof(cs_Dtdef_, scramble) == 144 && offsetof(cs_Dtdef_, stamp) == 336);

// An ellipsoid, in metres.
struct cs_Eldef_ {
    char key[kKeySize];
    char group[6];  // the first scramble byte is its terminator
    char scramble[2];
    double equatorialRadius, polarRadius;
    double flattening, eccentricity;
    char description[64];
    char source[64];
    std::int16_t stamp;
    std::uint16_t epsgCode;
    std::int16_t wktFlavor;
    std::int16_t reserved[5];
};
static_assert(sizeof(cs_Eldef_) == 208 && offsetof(cs_Eldef_, scramble) == 30 && offsetof(cs_Eldef_, stamp) == 192);

enum VerticalAxis : std::int16_t { kAxisUnset, kAxisUp, kAxisDown };
enum VerticalDatumType : std::int16_t { kGravityRelated, kEllipsoidal };

// A vertical coordinate system. It is packed: copy its numbers, and never bind a reference to one.
#pragma pack(push, 2)
struct cs_Vcsdef_ {
    char key[kKeySize];
    char datum[kKeySize];  // a geodetic datum for ellipsoidal heights, else a vertical one
    char unit[16];
    char group[24];
    char description[64];
    char source[64];
    char scramble[2];
    char reserved[6];
    double west, south, east, north;
    double unitFactor;  // metres per unit, computed when stored
    std::int16_t stamp;
    std::uint16_t epsgCode;
    std::int16_t axisDirection;
    std::int16_t datumType;
    std::int16_t wktFlavor;

    Box range() const { return {{west, south}, {east, north}}; }
};
#pragma pack(pop)
static_assert(sizeof(cs_Vcsdef_) == 274 && offsetof(cs_Vcsdef_, scramble) == 216 && offsetof(cs_Vcsdef_, stamp) == 264);

// A vertical datum.
struct cs_Vdtdef_ {
    char key[kKeySize];
    char description[64];
    char group[24];
    char source[64];
    char scramble[2];
    char reserved[6];
    std::int16_t stamp;
    std::uint16_t epsgCode;
    std::int16_t wktFlavor;
};
static_assert(sizeof(cs_Vdtdef_) == 190 && offsetof(cs_Vdtdef_, scramble) == 176 && offsetof(cs_Vdtdef_, stamp) == 184);

enum class Direction : std::int16_t { None, Forward, Inverse };

constexpr Direction opposite(Direction direction) {
    return direction == Direction::Forward ? Direction::Inverse : Direction::Forward;
}

constexpr int kMaxSteps = 8;

struct cs_GeodeticPathElement_ {
    char transformation[kLongKeySize];
    double accuracy;
    Direction direction;
    std::int16_t reserved[3];
};

// A chain of geodetic transformations from one datum to another.
struct cs_GeodeticPath_ {
    char key[kLongKeySize];
    char sourceDatum[kKeySize];
    char targetDatum[kKeySize];
    double accuracy;
    double reserved1[2];
    std::int16_t stamp;
    std::int16_t reversible;
    std::int16_t elementCount;
    std::uint16_t epsgCode;
    std::int16_t epsgVariant;
    std::int16_t reserved2[7];
    char description[128];
    char source[64];
    char group[24];
    char reserved3[8];
    cs_GeodeticPathElement_ elements[kMaxSteps];
};
static_assert(sizeof(cs_GeodeticPath_) == 1024 && offsetof(cs_GeodeticPath_, stamp) == 136 &&
              offsetof(cs_GeodeticPath_, elements) == 384);

// The high four bits select the method block.
enum class GxMethod : std::uint16_t {
    Null = 0x1001,
    Wgs72,
    ThreeParameter = 0x2001,
    Molodensky,
    Geocentric = 0x2004,
    FourParameter,
    SixParameter,
    BursaWolf,
    BursaFrame,
    SevenParameter,
    MolodenskyBadekas,
    GridInterpolation = 0x3000,
    MultipleRegression = 0x5001,
    Polynomial,
};
enum class VxMethod : std::uint16_t { Null = 0x1001, Offset = 0x2001, OffsetAndSlope, GridInterpolation = 0x3000 };
enum class MethodKind { Standalone = 0x1000, Analytical = 0x2000, Interpolation = 0x3000, Regression = 0x5000 };

template <class Method>
constexpr MethodKind kindOf(Method method) {
    return static_cast<MethodKind>(static_cast<int>(method) & 0xF000);
}

enum class GridFormat : std::uint8_t {
    None,
    Ntv1,
    Ntv2,
    Nadcon,
    French,
    Japanese,
    Ats77,
    Ostn97,
    Ostn02,
    Ostn15,
    Geocon
};

// What the format byte of a file entry means in a vertical transformation.
enum class VerticalGridFormat : std::uint8_t { Egm2008 = 1, Geoid };

struct AnalyticalBlock {
    SevenParameters shift;
    double rotationPoint[3];  // metres; Molodensky-Badekas only
};

struct GridFileEntry {
    GridFormat format;
    char direction;  // 'F', or 'I' or 'i'
    char path[238];
};

struct GridBlock {
    static constexpr int kMaxFiles = 50;

    std::int16_t fileCount;
    GridFileEntry files[kMaxFiles];
    char fallback[kLongKeySize];
};

struct RegressionBlock {
    static constexpr int kCoefficients = 105;

    double phiOffset, lambdaOffset, normalization, validation;
    double testPhi, testLambda, deltaPhi, deltaLambda, deltaHeight;
    double phi[kCoefficients], lambda[kCoefficients], height[kCoefficients];
};

struct PolynomialBlock {
    std::int16_t degree;
    char reserved[6];
    double values[7];
    double coefficients[2][28];
};

struct VerticalOffsetBlock {
    double offset;                         // metres
    double longitude, latitude;            // of the evaluation point, degrees
    double latitudeSlope, longitudeSlope;  // arc seconds
};

union MethodBlock {
    char bytes[12288];
    AnalyticalBlock analytical;
    GridBlock grid;
    RegressionBlock regression;
    PolynomialBlock polynomial;
    VerticalOffsetBlock vertical;
};
static_assert(offsetof(GridBlock, fallback) == 12002 && offsetof(RegressionBlock, height) == 1752 &&
              offsetof(PolynomialBlock, coefficients) == 64);

// A transformation between two geodetic datums.
struct cs_GeodeticTransform_ {
    char key[kLongKeySize];
    char sourceDatum[kKeySize];
    char targetDatum[kKeySize];
    char group[24];
    char description[128];
    char source[64];
    GxMethod method;
    std::uint16_t epsgCode;
    std::int16_t epsgVariant;
    std::int16_t inverseSupported;
    std::int16_t maxIterations;
    std::int16_t stamp;
    char reserved1[12];
    double convergence, errorValue;  // degrees: where an inverse iteration stops, and what it must reach
    double accuracy;                 // metres
    double west, east, south, north;
    double reserved2[3];
    MethodBlock block;
};
static_assert(sizeof(cs_GeodeticTransform_) == 12720 && offsetof(cs_GeodeticTransform_, stamp) == 338 &&
              offsetof(cs_GeodeticTransform_, block) == 432);

// A transformation between two vertical datums.
struct cs_VerticalTransform_ {
    char key[kLongKeySize];
    char sourceDatum[kKeySize];
    char targetDatum[kKeySize];
    char group[24];
    char description[128];
    char source[64];
    char interpolationDatum[kKeySize];
    VxMethod method;
    std::int16_t reserved1[2];
    std::int16_t inverseSupported;
    std::int16_t stamp;
    char reserved2[6];
    double accuracy;
    double reserved3[8];
    MethodBlock block;
};
static_assert(sizeof(cs_VerticalTransform_) == 12728 && offsetof(cs_VerticalTransform_, stamp) == 360 &&
              offsetof(cs_VerticalTransform_, block) == 440);
