// One value at each node of a regular grid of longitudes and latitudes: what NADCON, GEOID99 and GEOCON files hold.
#pragma once

#include "gridfile/GridCell.h"
#include "gridfile/GridCoverage.h"
#include "gridfile/InputFile.h"

// Degrees; the first node is the south-west one.
struct GridGeometry {
    double west, south;
    double longitudeStep, latitudeStep;
    std::int32_t columns, rows;

    bool matches(const GridGeometry& other) const;
};

// Where a file keeps its rows of 32-bit floats.
struct RowLayout {
    std::uint64_t firstRecord;
    std::uint32_t bytesBefore = 0, bytesAfter = 0;  // what frames the values in each row's record
    bool reversed = false;
};

class ScalarGrid {
public:
    // Throws GridFailure unless the geometry makes sense and the rows end with the file. The density is the smaller
    // step, unless the override is not 0.
    ScalarGrid(const InputFile& file, const GridGeometry& geometry, const RowLayout& layout, double densityOverride);

    const GridGeometry& geometry() const { return m_geometry; }
    const cs_GridCoverage_& coverage() const { return m_coverage; }
    const NodeGrid<float>& values() const { return m_values; }

    double columnOf(double longitude) const { return (longitude - m_geometry.west) / m_geometry.longitudeStep; }
    double rowOf(double latitude) const { return (latitude - m_geometry.south) / m_geometry.latitudeStep; }

private:
    GridGeometry m_geometry;
    cs_GridCoverage_ m_coverage;
    NodeGrid<float> m_values;
};

// A step in degrees, without the error of the few digits that it was stored with.
double roundedToArcSeconds(double step);

// Posts that the point lies outside the grid, and gives kGridOutside.
int postOutsideGrid(const double ll[2]);
