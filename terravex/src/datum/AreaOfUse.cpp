#include "datum/AreaOfUse.h"

#include <terravex/datum/AreaList.h>

#include <algorithm>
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

AreaList::AreaList(std::vector<Box> areas) : m_areas(std::move(areas)) {
    m_cellStart.reserve(kColumns * kRows + 1);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            m_cellStart.push_back(static_cast<std::uint32_t>(m_members.size()));
            const Box cell = cellBox(column, row);
            for (std::size_t position = 0; position < m_areas.size(); ++position) {
                if (!meets(m_areas[position], cell)) continue;
                m_members.push_back(static_cast<std::uint32_t>(position));
                if (holdsCell(m_areas[position], cell)) break;
            }
        }
    }
    m_cellStart.push_back(static_cast<std::uint32_t>(m_members.size()));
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
