#include <terravex/support/Authalic.h>

namespace {

// For the series b2 sin 2x + b4 sin 4x + b6 sin 6x.
cs_AuthalicCoefs_ coefficientsOf(double e2, double b2, double b4, double b6) {
    cs_AuthalicCoefs_ c{std::sqrt(e2), e2, 0, b2 - b6, 2 * b4, 4 * b6};
    c.qp = c.q(1);
    return c;
}

}  // namespace

cs_AuthalicCoefs_ CS_authalicSetup(double e2) {
    const double e4 = e2 * e2, e6 = e4 * e2;
    return coefficientsOf(e2, -(e2 / 3 + 31. / 180 * e4 + 59. / 560 * e6), 17. / 360 * e4 + 61. / 1260 * e6,
                          -383. / 45360 * e6);
}

cs_AuthalicCoefs_ CS_authalicInverseSetup(double e2) {
    const double e4 = e2 * e2, e6 = e4 * e2;
    return coefficientsOf(e2, e2 / 3 + 31. / 180 * e4 + 517. / 5040 * e6, 23. / 360 * e4 + 251. / 3780 * e6,
                          761. / 45360 * e6);
}

double CS_authalicSeries(const cs_AuthalicCoefs_& c, double latitude) {
    const auto [sin2, cos2] = sinCos(2 * latitude);
    return latitude + sin2 * c.polynomial(cos2);
}

double CS_authalicToGeodetic(const cs_AuthalicCoefs_& inverse, double beta) {
    // Towards a pole the series becomes exact, while the sine says ever less about its angle.
    constexpr double kSeriesLimit = kHalfPi - 1e-4;
    return std::fabs(beta) > kSeriesLimit ? CS_authalicInverseSeries(inverse, beta)
                                          : latitudeOfAuthalicSine(inverse, std::sin(beta));
}

// Newton's method on the sine of the latitude, which needs no trigonometry and has no singularity at the poles. From
// the series' value, one step is enough on the Earth.
double latitudeOfAuthalicSine(const cs_AuthalicCoefs_& inverse, double sinBeta) {
    constexpr int kMostSteps = 11;
    constexpr double kLastStep = 1e-8;  // leaves an error of 2 e^2 times its square
    const double sinSquared = square(sinBeta), cosSquared = 1 - sinSquared;
    const double p = inverse.polynomial(cosSquared - sinSquared), halfOverPolar = 0.5 / (1 - inverse.e2);
    double s = sinBeta * (1 + 2 * cosSquared * p * (1 - sinSquared * p));
    for (int i = 0; i < kMostSteps; ++i) {
        const double step = (inverse.qp * sinBeta - inverse.q(s)) * (square(1 - inverse.e2 * s * s) * halfOverPolar);
        s += step;
        if (!(std::fabs(step) > kLastStep)) break;
    }
    return safeAsin(s);
}
