/*
 * Builds, inverts and multiplies 4 by 4 transforms. The named transforms all go through
 * setCoordSystem, which stores the images of the unit vectors as columns and the image of the
 * origin as the last one. Multiplication and normalTransform read those columns back.
 */
#include <ge/HvGeMatrix3d.h>

#include <utility>

// The product is a complete new point before the assignment, so no coordinate is overwritten while
// still needed.
HvGePoint3d& HvGePoint3d::transformBy(const HvGeMatrix3d& matrix) { return *this = matrix * *this; }
HvGeVector3d& HvGeVector3d::transformBy(const HvGeMatrix3d& matrix) { return *this = matrix * *this; }

HvGeMatrix3d HvGeMatrix3d::translation(const HvGeVector3d& offset) {
    return HvGeMatrix3d().setCoordSystem(HvGePoint3d::kOrigin + offset, HvGeVector3d::kXAxis, HvGeVector3d::kYAxis,
                                         HvGeVector3d::kZAxis);
}

HvGeMatrix3d HvGeMatrix3d::scaling(double x, double y, double z) {
    return HvGeMatrix3d().setCoordSystem(HvGePoint3d::kOrigin, {x, 0, 0}, {0, y, 0}, {0, 0, z});
}

HvGeMatrix3d HvGeMatrix3d::rotation(double angle, const HvGeVector3d& axis) {
    // Takes its vector by value because rotateBy changes the one it is called on, and the unit
    // vectors are constants.
    const auto turned = [&](HvGeVector3d v) { return v.rotateBy(angle, axis); };
    return HvGeMatrix3d().setCoordSystem(HvGePoint3d::kOrigin, turned(HvGeVector3d::kXAxis),
                                         turned(HvGeVector3d::kYAxis), turned(HvGeVector3d::kZAxis));
}

HvGeMatrix3d& HvGeMatrix3d::setCoordSystem(const HvGePoint3d& origin, const HvGeVector3d& xAxis,
                                           const HvGeVector3d& yAxis, const HvGeVector3d& zAxis) {
    // Each argument fills a column. The last row is reset as well, so an earlier perspective is
    // lost.
    m_entries = {{{xAxis.x, yAxis.x, zAxis.x, origin.x},
                  {xAxis.y, yAxis.y, zAxis.y, origin.y},
                  {xAxis.z, yAxis.z, zAxis.z, origin.z},
                  {0, 0, 0, 1}}};
    return *this;
}

// Gauss-Jordan elimination with partial pivoting.
HvGeMatrix3d HvGeMatrix3d::inverse() const {
    // Row steps turn this copy into the identity; the same steps turn `result`, which starts as
    // the identity, into the inverse.
    auto left = m_entries;
    HvGeMatrix3d result;
    auto& right = result.m_entries;
    for (int column = 0; column < 4; ++column) {
        // An invertible matrix can have 0 on its diagonal, so the largest entry from here down is
        // brought up. Rows above are finished and must stay put.
        int best = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::abs(left[row][column]) > std::abs(left[best][column])) best = row;
        }
        std::swap(left[column], left[best]);
        std::swap(right[column], right[best]);

        // Copied first, since the loop overwrites the entry itself with 1 and later columns still
        // need the old value.
        const double pivot = left[column][column];
        for (int i = 0; i < 4; ++i) {
            left[column][i] /= pivot;
            right[column][i] /= pivot;
        }
        for (int row = 0; row < 4; ++row) {
            // Read before the loop clears that entry. The pivot row is skipped, as it would cancel
            // itself out.
            const double factor = left[row][column];
            if (row == column) continue;
            for (int i = 0; i < 4; ++i) {
                left[row][i] -= factor * left[column][i];
                right[row][i] -= factor * right[column][i];
            }
        }
    }
    return result;
}

// The cofactors, which exist even when the transform flattens space.
HvGeMatrix3d HvGeMatrix3d::normalTransform() const {
    const HvGeVector3d x = *this * HvGeVector3d::kXAxis, y = *this * HvGeVector3d::kYAxis;
    const HvGeVector3d z = *this * HvGeVector3d::kZAxis;
    // Cofactors are the inverse transpose times the determinant, so a mirroring transform would
    // turn the normals round without this sign. For scaling(2, 1, 1) the result scales by 1, 2, 2,
    // which is twice 1/2, 1, 1.
    const double sign = x.crossProduct(y).dotProduct(z) < 0 ? -1 : 1;
    return HvGeMatrix3d().setCoordSystem(HvGePoint3d::kOrigin, sign * y.crossProduct(z), sign * z.crossProduct(x),
                                         sign * x.crossProduct(y));
}

HvGeMatrix3d HvGeMatrix3d::operator*(const HvGeMatrix3d& first) const {
    HvGeMatrix3d product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The first three terms come from `linear`, the fourth carries translation and
            // perspective. Shifts by 2 and 3 along x give 1 * 3 + 2 * 1 = 5 in the last column.
            product(row, column) = linear(row, {first(0, column), first(1, column), first(2, column)}) +
                                   m_entries[row][3] * first(3, column);
        }
    }
    return product;
}
