// Small numeric helpers of the projections and of the comparisons of definitions.
#pragma once

#include <complex>
#include <cstdint>
#include <span>

// Whether the two agree to a relative 5e-12. A NaN matches nothing.
bool CS_doublesMatch(double a, double b);

// Whole arc seconds, cut towards zero after a nudge of 1e-12 degree away from it.
std::int32_t CS_degToArcSeconds(double degrees);

using Complex = std::complex<double>;

// Division by zero gives (1e32, 1e32).
Complex CS_cplxDiv(Complex a, Complex b);

// For f(z) = a[0] + a[1] z + ...: f(z); f'(z); and z f'(z) - f(z) + a[0], the numerator of a Newton step.
Complex CS_cplxPolyEval(Complex z, std::span<const Complex> a);
Complex CS_cplxPolyDeriv(Complex z, std::span<const Complex> a);
Complex CS_cplxPolyNewtonTerm(Complex z, std::span<const Complex> a);

struct Xy {
    double x = 0, y = 0;
};

// Longitudes are x and latitudes y where a box is geographic.
struct Box {
    Xy min, max;

    // A definition leaves a range unset by making both its x limits zero.
    bool isSet() const { return min.x != 0 || max.x != 0; }
    bool isOrdered() const { return min.x < max.x && min.y < max.y; }
    bool contains(double x, double y) const { return x >= min.x && x <= max.x && y >= min.y && y <= max.y; }
};

// The least box around the points, of which there is at least one.
Box boxAround(std::initializer_list<Xy> points);

// The flags of a quadrant code.
enum QuadrantFlag { kNegateX = 1, kNegateY = 2, kSwapAxes = 4 };

// The code of a definition's quadrant, -4 to 4.
int quadrantCode(int quadrant);

// Negates, adds the false origin and then exchanges the axes, so each offset stays with its own coordinate.
inline Xy CS_quadApply(Xy point, Xy offset, int code) {
    const double x = (code & kNegateX ? -point.x : point.x) + offset.x;
    const double y = (code & kNegateY ? -point.y : point.y) + offset.y;
    return code & kSwapAxes ? Xy{y, x} : Xy{x, y};
}

inline Xy CS_quadRemove(Xy point, Xy offset, int code) {
    const double x = (code & kSwapAxes ? point.y : point.x) - offset.x;
    const double y = (code & kSwapAxes ? point.x : point.y) - offset.y;
    return {code & kNegateX ? -x : x, code & kNegateY ? -y : y};
}

inline Box CS_quadApplyBox(const Box& box, Xy offset, int code) {
    return boxAround({CS_quadApply(box.min, offset, code), CS_quadApply(box.max, offset, code)});
}
