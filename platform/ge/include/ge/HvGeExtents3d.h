#pragma once

#include <ge/HvGePoint3d.h>

#include <algorithm>
#include <limits>

// The smallest box along the axes that holds the points added to it. Coordinates that are not numbers are passed over.
class HvGeExtents3d {
public:
    HvGeExtents3d() = default;
    HvGeExtents3d(const HvGePoint3d& low, const HvGePoint3d& high) : m_min(low), m_max(high) {}

    // False until a point has been added.
    bool isValid() const { return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z; }

    const HvGePoint3d& minPoint() const { return m_min; }
    const HvGePoint3d& maxPoint() const { return m_max; }
    HvGeVector3d diagonal() const { return m_max - m_min; }
    HvGePoint3d center() const { return m_min.towards(m_max, 0.5); }

    void addPoint(const HvGePoint3d& p) {
        m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
        m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
    }

private:
    static constexpr double kFar = std::numeric_limits<double>::infinity();

    HvGePoint3d m_min{kFar, kFar, kFar};
    HvGePoint3d m_max{-kFar, -kFar, -kFar};
};
