// Transverse Mercator. On the ellipsoid it is Redfearn's series (1948), good to a fifth of a millimetre within 4.5
// degrees of the central meridian, and Krüger's in six powers of the third flattening (1912) beyond that, good to a
// millimetre within about 4,800 km of it on the equator; farther out a point is outside the useful range. "TRMRKRG"
// takes Krüger's everywhere. On the sphere it is closed.
#pragma once

#include "projection/Frame.h"

// A shift of national-grid metres, applied after the projection.
class GridCorrection {
public:
    virtual ~GridCorrection() = default;

    // Both return false, and leave the point, outside the grid.
    virtual bool apply(Xy& metres) const = 0;
    virtual bool remove(Xy& metres) const = 0;
};

struct cs_TmParams_ {
    // `scale` is the grid's units per metre.
    cs_TmParams_(const Frame& ownFrame, const Spheroid& ownSpheroid, double originLatitude, double scaleReduction,
                 double scale, bool byKruger = false);

    Frame frame;
    Spheroid spheroid;
    double phi0, k0, unitsPerMetre, k, ePrime2;
    bool isKruger;
    cs_MeridianArcCoefs_ arc, footpoint;
    double originArc;
    cs_ConformalCoefs_ toConformal, fromConformal;
    std::array<double, 6> alpha, beta;
    double maxX;
    std::shared_ptr<const GridCorrection> correction;
};

// A point 90 degrees or more from the central meridian is outside; one at 90 is moved off the singularity.
inline LocalPoint toTransverse(const Frame& frame, const double ll[2]) {
    int status = kInside;
    const double phi = snapToPole(ll[1] * kDegree, status);
    double dLambda = frame.foldedDifference(ll[0]);
    if (std::fabs(dLambda) > kNearPole) {
        status = kOutsideDomain;
        if (std::fabs(dLambda) < kHalfPi + kAngleTolerance) dLambda = std::copysign(kNearPole, dLambda);
    }
    return {dLambda, phi, status};
}

// What UTM and the British national grids build in, and their definitions leave out.
struct BuiltInOrigin {
    Xy degrees, falseOriginMetres;
    double scaleReduction;
};
constexpr double kUtmScaleReduction = 0.9996, kUtmFalseEasting = 500000, kUtmSouthFalseNorthing = 10000000;

// Nothing for a projection of another key. A UTM zone and its hemisphere are parameters 1 and 2.
std::optional<BuiltInOrigin> builtInOrigin(ProjectionCode code, const double parameters[2]);

int CS_tmForward(const cs_TmParams_& tm, double xy[2], const double ll[2]);
int CS_tmInverse(const cs_TmParams_& tm, double ll[2], const double xy[2]);
int CS_tmGeoCheck(const Frame& frame, Points points);

// Moves the central meridian of a block that the family set up, and nothing else; false for any other block.
bool CS_tmCentralMeridianSet(cs_CoordsysSetup_& block, double lambda0);
