#include <gtest/gtest.h>
#include <terravex/datum/AreaList.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// What a scan of every area answers: the first from `start` on whose box, widened by the margin, holds the point.
std::size_t firstByScan(const std::vector<Box>& areas, double longitude, double latitude, std::size_t start,
                        double margin) {
    const double x = longitude > 180 || longitude < -180 ? std::remainder(longitude, 360.0) : longitude;
    for (std::size_t position = start; position < areas.size(); ++position) {
        const Box& box = areas[position];
        const bool holdsLongitude = (x >= box.min.x - margin && x <= box.max.x + margin) ||
                                    (x + 360 >= box.min.x - margin && x + 360 <= box.max.x + margin);
        if (holdsLongitude && latitude >= box.min.y - margin && latitude <= box.max.y + margin) return position;
    }
    return areas.size();
}

// Over boxes of every size, some on the edges of the cells, across the antimeridian or unordered, and points on those
// edges, beyond the earth and inside the margins, the cells answer what a scan answers.
TEST(AreaList, FindsWhatAScanOfEveryAreaFinds) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> longitude(-180, 180), latitude(-90, 90), size(0, 40);
    // The first lies in one cell, and reaches the next only by a margin.
    std::vector<Box> areas{{{-9.97, 31}, {-5, 35}},
                           {{-10, 30}, {0, 40}},
                           {{-9.99, 30.01}, {-0.01, 39.99}},
                           {{170, -50}, {180, -30}},
                           {{18.92, 39.87}, {191.03, 85.19}},
                           // Boxes that no transformation should have, but a damaged index may give.
                           {{40, 20}, {25, 15}},
                           {{-20, -10}, {std::numeric_limits<double>::infinity(), 5}},
                           {{std::nan(""), 0}, {10, 10}}};
    for (int i = 0; i < 40; ++i) {
        const double west = longitude(random), south = latitude(random);
        areas.push_back({{west, south}, {west + size(random), std::min(90.0, south + size(random))}});
    }
    areas.push_back({{-180, -90}, {180, 90}});
    const AreaList list(areas);
    ASSERT_EQ(list.size(), areas.size());
    std::vector<std::pair<double, double>> points{
        {-10.01, 33}, {0, 40},     {-10, 30},  {-10.005, 29.995}, {-10.02, 30},  {180, -40},
        {-180, -40},  {-190, -40}, {540, 35},  {180.004, -40},    {179.99, -30}, {0, 90},
        {0, -90},     {-144, 72},  {-170, 72}, {-168.96, 50},     {-168.94, 50}};
    for (int i = 0; i < 20000; ++i) points.emplace_back(longitude(random), latitude(random));
    for (const auto& [x, y] : points) {
        for (const std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{30}}) {
            for (const double margin : {AreaList::kRounding, AreaList::kNear}) {
                ASSERT_EQ(list.firstHolding(x, y, start, margin), firstByScan(areas, x, y, start, margin))
                    << x << ' ' << y << " from " << start << " within " << margin;
            }
        }
    }
    EXPECT_EQ(list.firstHolding(std::nan(""), 10), areas.size());
    EXPECT_EQ(list.firstHolding(10, 95), areas.size());
}

}  // namespace
