/*
 * Solves the two geodesic problems on an ellipsoid by Vincenty's method, and distances on a
 * sphere. Latitudes become reduced latitudes, the geodesic becomes an arc on an auxiliary sphere,
 * and iteration matches the two until longitude or length agrees. Arc and LengthSeries carry the
 * corrections shared by both directions. Points are longitude then latitude, in degrees except in
 * CS_greatCircleDistance and the internal helpers.
 */
#include <terravex/support/Geodesic.h>
#include <terravex/support/LatitudeSeries.h>

#include <utility>

namespace {

// In radians; on the Earth it is well under a micrometre.
constexpr double kConvergence = 5e-14;

SinCos reducedLatitude(double phi, double f) {
    const double tanU = (1 - f) * std::tan(phi), cosU = 1 / std::sqrt(1 + tanU * tanU);
    return {tanU * cosU, cosU};
}

// A geodesic's arc on the auxiliary sphere.
struct Arc {
    double sigma;
    SinCos of;
    double sinAlpha;    // of the azimuth at the equator
    double cos2SigmaM;  // of twice the midpoint's distance from the equator

    // The longitude on the sphere, less that on the ellipsoid.
    double longitudeExcess(double f) const {
        // Along a meridian sinAlpha is 0 and so is the excess. Along the equator c is 0, which
        // leaves f times sigma.
        const double cos2Alpha = 1 - square(sinAlpha), c = ((4 - 3 * cos2Alpha) * f + 4) * cos2Alpha * f / 16;
        return (1 - c) * f * sinAlpha * (sigma + c * of.sin * (cos2SigmaM + c * of.cos * (2 * square(cos2SigmaM) - 1)));
    }
};

// The length of an arc is b A (sigma - deltaSigma).
struct LengthSeries {
    double A, B;

    LengthSeries(double f, double sinAlpha) {
        // On the equator the root is 1, so k and B are 0 and A is 1: the length is b sigma. There
        // sigma is L / (1 - f), which makes it a L, as it should be.
        const double root = std::sqrt((1 / square(1 - f) - 1) * (1 - square(sinAlpha)) + 1),
                     k = (root - 1) / (root + 1);
        A = (1 + k * k / 4) / (1 - k);
        B = k * (1 - 0.375 * k * k);
    }

    double deltaSigma(const Arc& arc) const {
        const double c = arc.cos2SigmaM, e = 2 * c * c - 1;
        return B * arc.of.sin * (c + B / 4 * (e * arc.of.cos - B / 6 * c * (4 * square(arc.of.sin) - 3) * (2 * e - 1)));
    }
};

// L is the longitude difference on the ellipsoid, in radians from -pi to pi, and u1 and u2 are
// reduced latitudes. The unknown is lambda, the matching difference on the sphere.
struct InverseProblem {
    double f, L;
    SinCos u1, u2;

    // The arc between the two points when they differ by `lambda` on the sphere, and its azimuth.
    Arc arcFor(SinCos lambda, double& azimuth) const {
        // These are the parts of the direction to the second point. Their hypotenuse gives the
        // sine of the arc, which stays precise for short arcs where the cosine is almost 1.
        const double east = u2.cos * lambda.sin, north = u1.cos * u2.sin - u1.sin * u2.cos * lambda.cos;
        const SinCos sigma{std::hypot(east, north), u1.sin * u2.sin + u1.cos * u2.cos * lambda.cos};
        // Divides by the sine of the arc, which is 0 for coincident points; CS_geodesicInverse
        // answers those beforehand.
        const double sinAlpha = u1.cos * east / sigma.sin, cos2Alpha = 1 - square(sinAlpha),
                     twice = 2 * u1.sin * u2.sin;
        azimuth = std::atan2(east, north);
        // On the equator cos2Alpha is 0 and cannot divide. Both latitude sines are 0 there too, so
        // cos2SigmaM becomes 0.
        return {std::atan2(sigma.sin, sigma.cos), sigma, sinAlpha,
                cos2Alpha > 0 ? sigma.cos - twice / cos2Alpha : twice};
    }

    // Repeats lambda = L + excess(lambda), starting from L. The arc returned belongs to the value
    // before the last change, which differs by no more than kConvergence.
    bool iterate(Arc& arc, double& azimuth) const {
        double lambda = L;
        for (int pass = 0; pass < 15; ++pass) {
            arc = arcFor(sinCos(lambda), azimuth);
            const double previous = std::exchange(lambda, L + arc.longitudeExcess(f));
            if (!(std::fabs(lambda - previous) > kConvergence)) return true;
        }
        return false;
    }

    // Near the antipode the iteration stalls. The gap g = pi - |lambda| keeps its precision where lambda would not.
    Arc bisect(double& azimuth) const {
        Arc arc{};
        // The sphere's difference is no smaller than the ellipsoid's, so the gap lies between 0
        // and pi - |L|. If the lambda that follows from a trial gap is larger than the trial's
        // own, the gap is too wide and becomes the upper bound.
        double low = 0, high = kPi - std::fabs(L);
        for (int pass = 0; pass < 100; ++pass) {
            const double gap = (low + high) / 2;
            arc = arcFor({std::copysign(std::sin(gap), L), -std::cos(gap)}, azimuth);
            (std::fabs(L + arc.longitudeExcess(f)) > kPi - gap ? high : low) = gap;
        }
        return arc;
    }
};

// Takes radians and returns the azimuth in degrees. Coincident points, exact antipodes and poles
// must be dealt with before the call.
double CS_geodesicInverseEllipsoid(double a, double e2, double dLambda, double phi1, double phi2, double& distance) {
    const double f = 1 - std::sqrt(1 - e2);
    InverseProblem problem{f, dLambda, reducedLatitude(phi1, f), reducedLatitude(phi2, f)};
    Arc arc;
    double azimuth = 0;
    if (!problem.iterate(arc, azimuth)) {
        // Between latitudes that mirror each other two geodesics are equally short; this picks one.
        if (std::fabs(phi1 + phi2) < 1e-12) problem.u2 = reducedLatitude(1e-12 - phi1, f);
        arc = problem.bisect(azimuth);
    }
    const LengthSeries series(f, arc.sinAlpha);
    distance = a * (1 - f) * series.A * (arc.sigma - series.deltaSigma(arc));
    return azimuth * kRadian;
}

}  // namespace

// The haversine form, in radians, keeps its precision for near points. Rounding can lift h just
// above 1 for opposite points, hence safeAsin.
double CS_greatCircleDistance(const double from[2], const double to[2]) {
    const double h = square(std::sin((to[1] - from[1]) / 2)) +
                     std::cos(CS_normalizeRadHalfPi(from[1])) * std::cos(CS_normalizeRadHalfPi(to[1])) *
                         square(std::sin(CS_normalizeRadPi(to[0] - from[0]) / 2));
    return h > 0 ? 2 * safeAsin(std::sqrt(h)) : 0;
}

double CS_greatCircleDistanceDeg(const double from[2], const double to[2]) {
    const double first[] = {from[0] * kDegree, from[1] * kDegree}, second[] = {to[0] * kDegree, to[1] * kDegree};
    return CS_greatCircleDistance(first, second) * kRadian;
}

// Returns -1 if 20 passes do not settle the arc; `to` is filled in either way.
int CS_geodesicDirect(double a, double e2, const double from[2], double azimuth, double distance, double to[2]) {
    const double f = 1 - std::sqrt(1 - e2);
    const SinCos u = reducedLatitude(CS_normalizeRadHalfPi(from[1] * kDegree), f), alpha = sinCos(azimuth * kDegree);
    // Along the equator both arguments of atan2 would be rounding noise and the angle arbitrary,
    // so the start is taken as 0.
    const bool onEquator = std::fabs(u.sin) < 1e-13 && std::fabs(alpha.cos) < 1e-13;
    const double twoSigma1 = onEquator ? 0 : 2 * std::atan2(u.sin, u.cos * alpha.cos);
    const LengthSeries series(f, u.cos * alpha.sin);
    const double firstGuess = distance / (a * (1 - f) * series.A);
    Arc arc{firstGuess, {}, u.cos * alpha.sin, 0};
    bool converged = false;
    for (int pass = 0; pass < 20 && !converged; ++pass) {
        arc.of = sinCos(arc.sigma);
        arc.cos2SigmaM = std::cos(twoSigma1 + arc.sigma);
        // The sines and cosines above stay those of the previous sigma, which at convergence is as
        // good as the new one.
        const double previous = std::exchange(arc.sigma, firstGuess + series.deltaSigma(arc));
        converged = std::fabs(arc.sigma - previous) <= kConvergence;
    }
    const SinCos s = arc.of;
    const double lambda = std::atan2(s.sin * alpha.sin, u.cos * s.cos - u.sin * s.sin * alpha.cos);
    to[0] = CS_normalizeRadPi(CS_normalizeRadPi(from[0] * kDegree) + lambda - arc.longitudeExcess(f)) * kRadian;
    // The factor 1 - f turns the reduced latitude back into the geodetic one, and a hypotenuse is
    // never negative, so the result stays within 90 degrees.
    to[1] = std::atan2(u.sin * s.cos + u.cos * s.sin * alpha.cos,
                       (1 - f) * std::hypot(arc.sinAlpha, u.cos * s.cos * alpha.cos - u.sin * s.sin)) *
            kRadian;
    return converged ? 0 : -1;
}

double CS_geodesicInverse(double a, double e2, const double from[2], const double to[2], double& distance) {
    const double phi1 = CS_normalizeRadHalfPi(from[1] * kDegree), phi2 = CS_normalizeRadHalfPi(to[1] * kDegree);
    const double dLambda = CS_normalizeRadPi(CS_normalizeRadPi(to[0] * kDegree) - CS_normalizeRadPi(from[0] * kDegree));
    const auto arcTo = [&](double phi) { return CS_meridianArc(CS_meridianArcSetup(a, e2), phi); };
    distance = 0;
    if (std::fabs(dLambda) <= kAngleTolerance && std::fabs(phi2 - phi1) <= kAngleTolerance) return 0;
    // Antipodes are joined over a pole, which is the shortest way on a flattened ellipsoid: two
    // quarter meridians, leaving northwards at azimuth 0.
    if (std::fabs(dLambda) > kPi - kAngleTolerance && std::fabs(phi1 + phi2) < kAngleTolerance) {
        distance = 2 * arcTo(kHalfPi);
        return 0;
    }
    // Longitude means nothing at a pole, so the distance is a difference of meridian arcs. Going
    // to the north pole or leaving the south pole gives azimuth 0; the opposite cases give -180.
    if (const bool toPole = std::fabs(phi2) > kNearPole; toPole || std::fabs(phi1) > kNearPole) {
        distance = std::fabs(arcTo(std::copysign(kHalfPi, toPole ? phi2 : phi1)) - arcTo(toPole ? phi1 : phi2));
        return (toPole ? phi2 > 0 : phi1 <= 0) ? 0.0 : -180.0;
    }
    return CS_geodesicInverseEllipsoid(a, e2, dLambda, phi1, phi2, distance);
}
