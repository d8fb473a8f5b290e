/*
 * Tests vectors for being parallel, finds a perpendicular and rotates about an axis.
 */
#include <ge/HvGeVector3d.h>

bool HvGeVector3d::isParallelTo(const HvGeVector3d& v, double tolerance) const {
    // The cross product of unit vectors is as long as the sine of their angle, so opposite
    // directions count as parallel; a zero vector is parallel to nothing.
    return length() > 0 && v.length() > 0 && normal().crossProduct(v.normal()).isZeroLength(tolerance);
}

HvGeVector3d HvGeVector3d::perpVector() const {
    if (x == 0 && y == 0) return kXAxis;
    return std::abs(z) > std::abs(x) + std::abs(y) ? kYAxis.crossProduct(*this).normal()
                                                   : kZAxis.crossProduct(*this).normal();
}

// Rodrigues' formula.
HvGeVector3d& HvGeVector3d::rotateBy(double angle, const HvGeVector3d& axis) {
    const HvGeVector3d unit = axis.normal();
    const HvGeVector3d along = unit * dotProduct(unit);
    return *this = along + (*this - along) * std::cos(angle) + unit.crossProduct(*this) * std::sin(angle);
}
