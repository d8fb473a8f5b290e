/*
 * Loads a grid of floats from a file of equally long row records and works out the area that it
 * covers. The constructor has readRows() check the file's size and strip the record frames, then
 * derives the coverage from the geometry. The two free functions round stored steps and report
 * points outside a grid.
 */
#include "gridfile/ScalarGrid.h"

#include <terravex/support/Numeric.h>

#include <cmath>

namespace {

NodeGrid<float> readRows(const InputFile& file, std::int32_t columns, std::int32_t rows, const RowLayout& layout) {
    // The start is checked against the file size because the unsigned subtraction below would
    // otherwise wrap round.
    requireValid(columns > 0 && rows > 0 && layout.firstRecord <= file.size());
    const std::uint64_t valueBytes = sizeof(float) * static_cast<std::uint64_t>(columns);
    const std::uint64_t recordSize = layout.bytesBefore + valueBytes + layout.bytesAfter;
    const std::uint64_t dataSize = file.size() - layout.firstRecord;
    requireValid(dataSize % recordSize == 0 && dataSize / recordSize == static_cast<std::uint64_t>(rows));

    // The records are read in one piece, and closed up over their frames.
    NodeGrid<float> grid{columns, rows, file.readArray<float>(layout.firstRecord, dataSize / sizeof(float))};
    // Offsets are counted in floats from here on, so the frames have to be whole multiples of four
    // bytes. With 3 columns and 4 bytes on either side a record is 5 floats, and row 1 moves from
    // float 6 to float 3.
    const float* values = grid.nodes.data() + layout.bytesBefore / sizeof(float);
    for (std::int32_t row = 0; row < rows; ++row) {
        // Source and target can overlap, hence memmove. Going up through the rows keeps each
        // target at or before its source, so no row is overwritten before it has been moved.
        std::memmove(&grid.nodes[grid.indexOf(0, row)], values + row * (recordSize / sizeof(float)), valueBytes);
    }
    grid.nodes.resize(grid.indexOf(0, rows));
    if (layout.reversed) std::ranges::transform(grid.nodes, grid.nodes.begin(), byteReversed<float>);
    return grid;
}

}  // namespace

bool GridGeometry::matches(const GridGeometry& other) const {
    return columns == other.columns && rows == other.rows && CS_doublesMatch(west, other.west) &&
           CS_doublesMatch(south, other.south) && CS_doublesMatch(longitudeStep, other.longitudeStep) &&
           CS_doublesMatch(latitudeStep, other.latitudeStep);
}

ScalarGrid::ScalarGrid(const InputFile& file, const GridGeometry& geometry, const RowLayout& layout,
                       double densityOverride)
    : m_geometry(geometry), m_values(readRows(file, geometry.columns, geometry.rows, layout)) {
    const double finerStep = std::min(geometry.longitudeStep, geometry.latitudeStep);
    // The far edges lie on the last nodes: 5 columns of 0.25 from -100 end at -99, not at -98.75.
    m_coverage = {geometry.west, geometry.south, geometry.west + (geometry.columns - 1) * geometry.longitudeStep,
                  geometry.south + (geometry.rows - 1) * geometry.latitudeStep,
                  densityOverride != 0 ? densityOverride : finerStep};
    // A NaN step slips past std::min when it is the second argument, but it then makes the north
    // edge NaN and is refused here.
    requireValid(finerStep > 0 && std::isfinite(m_coverage.east) && std::isfinite(m_coverage.north));
}

double roundedToArcSeconds(double step) { return std::trunc(step * 3600 + 0.4) / 3600; }

int postOutsideGrid(const double ll[2]) {
    CS_errorPositionSet(ll[0], ll[1]);
    CS_postError(Error::NadUnshifted);
    return kGridOutside;
}
