#include "datum/AreaOfUse.h"

#include <terravex/datum/AreaList.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRounding = AreaList::kRounding;

double clamped(double value, double limit) { return std::clamp(value, -limit, limit); }

double aroundTheEarth(double longitude) {
    if (longitude >= -180 && longitude <= 180) return longitude;
    const double turned = std::remainder(longitude, 360.0);
    return std::isfinite(turned) ? turned : longitude;
}

constexpr double kCellSize = 10;  // degrees
constexpr int kColumns = 36, kRows = 18;

int cellIndex(double value, double lowest, int count) {
    const double position = std::floor((value - lowest) / kCellSize);
    return position < 0 ? 0 : position >= count ? count - 1 : static_cast<int>(position);
}

Box cellBox(int column, int row) {
    return {{-180 + column * kCellSize, -90 + row * kCellSize},
            {-180 + (column + 1) * kCellSize, -90 + (row + 1) * kCellSize}};
}

// A box that runs to 180 degrees or past it also holds the longitudes a turn west of that part.
Box turnedWest(const Box& box) { return {{box.min.x - 360, box.min.y}, {box.max.x - 360, box.max.y}}; }

bool meetsPlain(const Box& box, const Box& cell) {
    constexpr double kNear = AreaList::kNear;
    return box.min.x <= cell.max.x + kNear && box.max.x >= cell.min.x - kNear && box.min.y <= cell.max.y + kNear &&
           box.max.y >= cell.min.y - kNear;
}

bool meets(const Box& box, const Box& cell) { return meetsPlain(box, cell) || meetsPlain(turnedWest(box), cell); }

bool holdsCell(const Box& box, const Box& cell) { return holdsAll(box, cell) || holdsAll(turnedWest(box), cell); }

bool holdsWithin(const Box& box, double x, double y, double margin) {
    if (y < box.min.y - margin || y > box.max.y + margin) return false;
    return (x >= box.min.x - margin && x <= box.max.x + margin) ||
           (x + 360 >= box.min.x - margin && x + 360 <= box.max.x + margin);
}

// The columns or rows whose cells a box from `low` to `high` may come near, a cell more on either side than the
// comparisons of `meets` ask, so that no rounding here leaves one out; every one there when a bound is not finite.
std::pair<int, int> spanOf(double low, double high, double lowest, int count) {
    constexpr double kNear = AreaList::kNear;
    if (!std::isfinite(low) || !std::isfinite(high)) return {0, count - 1};
    const auto index = [&](double value) {
        return static_cast<int>(std::clamp(std::floor((value - lowest) / kCellSize), -1.0, static_cast<double>(count)));
    };
    return {std::max(index(low - kNear) - 2, 0), std::min(index(high + kNear) + 1, count - 1)};
}

void markColumns(double west, double east, std::array<bool, kColumns>& columns) {
    const auto [first, last] = spanOf(west, east, -180, kColumns);
    for (int column = first; column <= last; ++column) columns[static_cast<std::size_t>(column)] = true;
}

}  // namespace

Box areaOf(const cs_GxIndexEntry_& entry) {
    const Box box{{entry.west, entry.south}, {entry.east, entry.north}};
    if (!box.isSet() && box.min.y == 0 && box.max.y == 0) return kWholeEarth;
    const bool isAround = box.min.x > box.max.x;
    return {{isAround ? -180 : clamped(box.min.x, 180), clamped(box.min.y, 90)},
            {isAround ? 180 : clamped(box.max.x, 180), clamped(box.max.y, 90)}};
}

Box pointAreaOf(const cs_GxIndexEntry_& entry) {
    const Box whole = areaOf(entry);
    if (!(entry.west > entry.east)) return whole;
    const double west = clamped(entry.west, 180), east = clamped(entry.east, 180) + 360;
    return {{west, whole.min.y}, {std::min(east, west + 360), whole.max.y}};
}

Box overlapOf(const Box& a, const Box& b) {
    const Box common{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
                     {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    return common.isOrdered() ? common : Box{common.min, common.min};
}

// The zone between two parallels holds 2 pi (sin north - sin south) of the unit sphere.
double surfaceOf(const Box& box) {
    if (!box.isOrdered()) return 0;
    constexpr double kRadians = std::numbers::pi / 180;
    return (box.max.x - box.min.x) * kRadians * (std::sin(box.max.y * kRadians) - std::sin(box.min.y * kRadians));
}

bool covers(const Box& box, const Box& area) {
    return box.min.x <= area.min.x + kRounding && box.min.y <= area.min.y + kRounding &&
           box.max.x >= area.max.x - kRounding && box.max.y >= area.max.y - kRounding;
}

double shareCovered(const Box& box, const Box& area) {
    const double whole = surfaceOf(area);
    if (whole <= 0) return covers(box, area) ? 1 : 0;
    return std::min(1.0, surfaceOf(overlapOf(box, area)) / whole);
}

bool holdsAll(const Box& box, const Box& area) {
    return box.min.x <= area.min.x && box.min.y <= area.min.y && box.max.x >= area.max.x && box.max.y >= area.max.y;
}

// Each area is tried against the cells that it may come near alone, in the order of the areas, and a cell takes no
// more once one holds all of it: each cell lists what a test of every area against it in that order would list.
AreaList::AreaList(std::vector<Box> areas) : m_areas(std::move(areas)) {
    constexpr std::size_t kCells = kColumns * kRows;
    std::array<bool, kCells> isFull{};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> met;  // a cell and an area that comes near it
    for (std::size_t position = 0; position < m_areas.size(); ++position) {
        const Box& area = m_areas[position];
        std::array<bool, kColumns> columns{};
        markColumns(area.min.x, area.max.x, columns);
        const Box west = turnedWest(area);
        markColumns(west.min.x, west.max.x, columns);
        const auto [firstRow, lastRow] = spanOf(area.min.y, area.max.y, -90, kRows);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const std::size_t cell = static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
                if (!columns[static_cast<std::size_t>(column)] || isFull[cell] || !meets(area, cellBox(column, row)))
                    continue;
                met.emplace_back(static_cast<std::uint32_t>(cell), static_cast<std::uint32_t>(position));
                isFull[cell] = holdsCell(area, cellBox(column, row));
            }
        }
    }
    // Laid out cell by cell, each cell's areas in their order.
    m_cellStart.assign(kCells + 1, 0);
    for (const auto& [cell, position] : met) ++m_cellStart[cell + 1];
    for (std::size_t cell = 0; cell < kCells; ++cell) m_cellStart[cell + 1] += m_cellStart[cell];
    m_members.resize(met.size());
    std::vector<std::uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
    for (const auto& [cell, position] : met) m_members[next[cell]++] = position;
}

std::size_t AreaList::firstHolding(double longitude, double latitude, std::size_t start, double margin) const {
    const double x = aroundTheEarth(longitude);
    if (x >= -180 && x <= 180 && latitude >= -90 && latitude <= 90) {
        const std::size_t cell = static_cast<std::size_t>(cellIndex(latitude, -90, kRows)) * kColumns +
                                 static_cast<std::size_t>(cellIndex(x, -180, kColumns));
        for (std::uint32_t member = m_cellStart[cell]; member < m_cellStart[cell + 1]; ++member) {
            const std::size_t position = m_members[member];
            if (position >= start && holdsWithin(m_areas[position], x, latitude, margin)) return position;
        }
        // A cell lists no area after the first that holds all of it, which a later start may have passed.
        if (start == 0) return m_areas.size();
    }
    for (std::size_t position = start; position < m_areas.size(); ++position) {
        if (holdsWithin(m_areas[position], x, latitude, margin)) return position;
    }
    return m_areas.size();
}
