// Affine maps of geocentric space.
#pragma once

#include <terravex/projection/CoordsysSetup.h>

using Matrix3 = std::array<Point3, 3>;  // by rows

inline double dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline Point3 cross(const Point3& a, const Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline Point3 scaled(const Point3& a, double factor) { return {a[0] * factor, a[1] * factor, a[2] * factor}; }
inline Point3 sum(const Point3& a, const Point3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
// Treats the point as a column, so a matrix laid out by columns has to be transposed first.
inline Point3 product(const Matrix3& m, const Point3& a) { return {dot(m[0], a), dot(m[1], a), dot(m[2], a)}; }

inline Matrix3 scaled(const Matrix3& m, double factor) {
    return {scaled(m[0], factor), scaled(m[1], factor), scaled(m[2], factor)};
}

inline Matrix3 transposed(const Matrix3& m) {
    return {{{m[0][0], m[1][0], m[2][0]}, {m[0][1], m[1][1], m[2][1]}, {m[0][2], m[1][2], m[2][2]}}};
}

// Needs a nonzero determinant, since the division below is unchecked and would give infinities or
// NaNs.
inline Matrix3 inverted(const Matrix3& m) {
    const Matrix3 cofactors = {cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])};
    // The first row dotted with its own cofactors is the determinant: for a diagonal of 2, 4, 5 it
    // is 2 * 20 = 40, and the inverse's diagonal is 20/40, 10/40, 8/40.
    return scaled(transposed(cofactors), 1 / dot(m[0], cofactors[0]));
}

struct AffineMap {
    Matrix3 matrix;
    Point3 offset;

    // The map with that matrix which takes one point to the other.
    static AffineMap taking(const Point3& from, const Point3& to, const Matrix3& matrix) {
        // The offset is what the matrix alone misses: doubling (1, 0, 0) towards (5, 0, 0) leaves
        // (3, 0, 0).
        return {matrix, sum(to, scaled(product(matrix, from), -1))};
    }

    Point3 operator()(const Point3& point) const { return sum(product(matrix, point), offset); }
};
