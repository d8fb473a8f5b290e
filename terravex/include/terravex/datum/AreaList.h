// A list of areas in degrees, in the order in which they are preferred, that finds the first holding a point in a few
// comparisons: the earth is cut into cells of ten degrees, and each cell lists, in order, the areas that come near it
// up to the first that holds all of it. A box across the antimeridian runs east past 180 degrees.
#pragma once

#include <terravex/support/Numeric.h>

#include <cstdint>
#include <vector>

class AreaList {
public:
    explicit AreaList(std::vector<Box> areas);

    // The hundredth of a degree to which the registry rounds its areas.
    static constexpr double kRounding = 0.01;
    // The widest margin that a search may ask for: more than any datum shift moves a point.
    static constexpr double kNear = 0.05;

    // The position of the first area that holds the point, give or take the margin in degrees, of those from `start`
    // on; size() when none does.
    std::size_t firstHolding(double longitude, double latitude, std::size_t start = 0, double margin = kRounding) const;

    std::size_t size() const { return m_areas.size(); }

private:
    std::vector<Box> m_areas;
    std::vector<std::uint32_t> m_cellStart;  // of each cell's members, and one past the last cell's
    std::vector<std::uint32_t> m_members;
};
