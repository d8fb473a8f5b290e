// The Danish System 34: UTM coordinates, carried to a region's grid and back by polynomials. Their coefficients are not
// free to distribute, so every table is empty and every definition is refused.
#pragma once

#include <terravex/support/Numeric.h>

// A table holds the degree d; the (d + 1)(d + 2) / 2 coefficients of the second result, and the origin of the second
// input; then those of the first result, and the origin of the first input.
struct Systm34CoefficientTable {
    std::span<const double> forward, inverse;
};

// Between UTM and the region's grid, whose x grows westwards. False when the other direction does not bring the point
// back to within 4 cm; and, with an error posted and a result of zero, when there are no coefficients.
bool CS_systm34RegionForward(const Systm34CoefficientTable& table, Xy& point);
bool CS_systm34RegionInverse(const Systm34CoefficientTable& table, Xy& point);
