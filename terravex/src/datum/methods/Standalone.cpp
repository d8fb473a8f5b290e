// The methods without parameters.
#include <terravex/support/Text.h>

#include "datum/methods/Formula.h"

namespace {

// Two shifts whose numbers are fixed in the code, so their set-ups ignore the object they are
// given. One returns the point as it is. The other evaluates a short formula that depends on
// latitude alone and runs it backwards by changing the sign.
class NullShift final : public GxSlots {
public:
    int forward2D(double out[3], const double in[3]) const override { return givePoint(out, pointAt(in)); }
    int forward3D(double out[3], const double in[3]) const override { return forward2D(out, in); }
    int inverse2D(double out[3], const double in[3]) const override { return forward2D(out, in); }
    int inverse3D(double out[3], const double in[3]) const override { return forward2D(out, in); }
    bool isNull() const override { return true; }
};

// WGS72 to WGS84 (DMA TR 8350.2), good to 3 cm. The inverse subtracts the shift at the given point.
class Wgs72Shift final : public GxSlots {
public:
    int forward2D(double out[3], const double in[3]) const override { return shift(out, in, 1, false); }
    int forward3D(double out[3], const double in[3]) const override { return shift(out, in, 1, true); }
    int inverse2D(double out[3], const double in[3]) const override { return shift(out, in, -1, false); }
    int inverse3D(double out[3], const double in[3]) const override { return shift(out, in, -1, true); }

private:
    // The sign is 1 or -1 and multiplies all three shifts. Since the inverse evaluates them at the
    // already shifted point, a round trip does not return exactly to its start.
    static int shift(double out[3], const double in[3], double sign, bool withHeight) {
        constexpr double kA = 6378135.0, kDeltaA = 2.0, kDeltaF = 3.121057e-8, kDeltaR = 1.4, kDeltaZ = 4.5;
        // In degrees, unlike dPhi below, which is in radians and is converted when it is added.
        constexpr double kDeltaLambda = 0.554 / 3600;
        const SinCos phi = sinCos(in[1] * kDegree);
        const double dPhi = kDeltaZ * phi.cos / kA + kDeltaF * 2 * phi.sin * phi.cos;
        // On the equator this gives 1.4 - 2.0 = -0.6 m. At the north pole it gives 4.5 + 0.199 -
        // 0.6, about 4.1 m.
        const double dH = kDeltaZ * phi.sin + kA * kDeltaF * square(phi.sin) + kDeltaR - kDeltaA;
        return givePoint(
            out, {in[0] + sign * kDeltaLambda, in[1] + sign * dPhi * kRadian, withHeight ? in[2] + sign * dH : in[2]});
    }
};

}  // namespace

GxSlotsPtr setUpNull(const cs_GeodeticTransformObject_&) { return std::make_unique<NullShift>(); }
GxSlotsPtr setUpWgs72(const cs_GeodeticTransformObject_&) { return std::make_unique<Wgs72Shift>(); }

void checkWgs72(const cs_GeodeticTransform_& definition, ErrorList& errors) {
    // The constants hold for this pair of datums and this direction only, so both names must
    // match. Case does not matter: "wgs72" passes.
    errors.require(equalsNoCase(textOf(definition.sourceDatum), "WGS72"), Error::Wgs72Source);
    errors.require(equalsNoCase(textOf(definition.targetDatum), "WGS84"), Error::Wgs72Target);
}
