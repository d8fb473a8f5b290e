// A coordinate system, set up for conversion. It is immutable, and refers to no dictionary.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/projection/ProjectionCode.h>

#include <array>
#include <memory>
#include <span>

// Longitude and latitude in degrees, or x and y in the system's unit; then the height.
using Point3 = std::array<double, 3>;

// What a conversion or check says of a point. A conversion writes a result whatever its status.
enum PointStatus : int {
    kFailed = -1,
    kInside = 0,
    kOutsideRange = 1,   // valid, but at a pole or apex, or outside the useful range
    kOutsideDomain = 2,  // folded or clamped first
    kNotConverged = 4096,
};

// What stands for a scale factor or a convergence that cannot be computed.
constexpr double kInfiniteScale = 9999.99;
constexpr double kNoScale = -1.0;
constexpr double kNoConvergence = -360.0;

// The datum with its ellipsoid. The datum's key is empty for a system on a bare ellipsoid.
struct cs_DatumSetup_ {
    char key[kKeySize];
    char ellipsoid[kKeySize];
    double equatorialRadius, polarRadius, flattening, eccentricity;
    SevenParameters shift;
    DatumMethod method;
    char description[64];
    char ellipsoidDescription[64];

    double e2() const { return eccentricity * eccentricity; }
};

// A projection's eight operations. They keep no state, so threads may share them. A conversion touches the first two
// numbers of a point only, and its output may be its input.
class cs_ProjectionSlots_ {
public:
    virtual ~cs_ProjectionSlots_() = default;

    virtual int forward(double xy[2], const double ll[2]) const = 0;
    virtual int inverse(double ll[2], const double xy[2]) const = 0;
    virtual double gridScale(const double ll[2]) const = 0;
    virtual double parallelScale(const double ll[2]) const = 0;
    virtual double meridianScale(const double ll[2]) const = 0;
    virtual double convergence(const double ll[2]) const = 0;  // degrees
    virtual int geographicCheck(std::span<const Point3> points) const = 0;
    virtual int gridCheck(std::span<const Point3> points) const = 0;
};

struct cs_CoordsysSetup_ {
    cs_Csdef_ definition;  // with default names replaced, and both scales computed
    cs_DatumSetup_ datum;  // all zero for a local system without one
    ProjectionCode code;
    std::uint32_t flags;
    double centralMeridian;  // degrees
    Box geographicLimits;    // its longitudes count from the central meridian
    Box gridLimits;
    std::shared_ptr<const cs_ProjectionSlots_> slots;

    bool isGeographic() const { return flags & kGeographicFlag; }
    bool isNonEarth() const { return isNonEarthCode(code); }
};
