#pragma once

#include <ge/HvGePoint3d.h>

#include <array>

// A transform of space, the identity at first. It acts on columns: a * b applies b, then a.
class HV_EXPORT HvGeMatrix3d {
public:
    static const HvGeMatrix3d kIdentity;

    static HvGeMatrix3d translation(const HvGeVector3d& offset);

    // Both leave the origin where it is. The angle is in radians, counter-clockwise as seen from the tip of the axis.
    static HvGeMatrix3d scaling(double x, double y, double z);
    static HvGeMatrix3d rotation(double angle, const HvGeVector3d& axis);

    // Makes this the transform that takes the origin and the three unit vectors to those given.
    HvGeMatrix3d& setCoordSystem(const HvGePoint3d& origin, const HvGeVector3d& xAxis, const HvGeVector3d& yAxis,
                                 const HvGeVector3d& zAxis);

    double operator()(int row, int column) const { return m_entries[row][column]; }
    double& operator()(int row, int column) { return m_entries[row][column]; }
    bool operator==(const HvGeMatrix3d&) const = default;

    bool isPerspective() const { return m_entries[3] != Row{0, 0, 0, 1}; }

    // That of a singular matrix has entries that are not finite.
    HvGeMatrix3d inverse() const;

    // What takes the normals of a surface along: the inverse transpose of the linear part, up to a positive factor.
    HvGeMatrix3d normalTransform() const;

    HvGeMatrix3d operator*(const HvGeMatrix3d& first) const;

    HvGePoint3d operator*(const HvGePoint3d& p) const {
        const auto row = [&](int i) { return linear(i, p.asVector()) + m_entries[i][3]; };
        const double w = row(3);
        return w == 1 ? HvGePoint3d(row(0), row(1), row(2)) : HvGePoint3d(row(0) / w, row(1) / w, row(2) / w);
    }

    // By the linear part alone.
    HvGeVector3d operator*(const HvGeVector3d& v) const { return {linear(0, v), linear(1, v), linear(2, v)}; }

private:
    using Row = std::array<double, 4>;

    double linear(int row, const HvGeVector3d& v) const {
        return m_entries[row][0] * v.x + m_entries[row][1] * v.y + m_entries[row][2] * v.z;
    }

    std::array<Row, 4> m_entries{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

inline constexpr HvGeMatrix3d HvGeMatrix3d::kIdentity{};
