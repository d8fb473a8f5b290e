/*
 * Opens a grid by checking its path and header before the rows are handed to ScalarGrid, and
 * interpolates in the cell around a point.
 */
#include "gridfile/NadconFile.h"

#include "gridfile/GridPath.h"

cs_NadconFile_ CS_nadconFileOpen(const std::string& path, double densityOverride) {
    constexpr std::size_t kHeaderSize = 96;
    enum Offset { kColumns = 64, kRows = 68, kWest = 76, kLongitudeStep = 80, kSouth = 84, kLatitudeStep = 88 };

    if (fileNameOf(path) == path || extensionOf(path).empty()) throw GridFailure{Error::CorruptFile, path};
    const InputFile file(path);
    const std::string header = file.readBytes(0, kHeaderSize);
    const GridGeometry geometry{numberAt<float>(header, kWest),
                                numberAt<float>(header, kSouth),
                                roundedToArcSeconds(numberAt<float>(header, kLongitudeStep)),
                                roundedToArcSeconds(numberAt<float>(header, kLatitudeStep)),
                                numberAt<std::int32_t>(header, kColumns),
                                numberAt<std::int32_t>(header, kRows)};

    // The header fills a record of its own, and each row's record begins with a word that is not used.
    const std::int64_t recordSize = 4 * (std::int64_t{geometry.columns} + 1);
    // At least 23 columns are needed, as 4 * (23 + 1) is the 96 bytes of the header. This also
    // refuses negative counts before the cast to unsigned, and the sum is made in 64 bits so that
    // the largest count cannot overflow.
    requireValid(recordSize >= std::ssize(header));
    const RowLayout layout{.firstRecord = static_cast<std::uint64_t>(recordSize), .bytesBefore = 4};
    return {ScalarGrid(file, geometry, layout, densityOverride)};
}

int CS_nadconFileValue(const cs_NadconFile_& file, double& value, const double ll[2]) {
    const double u = file.grid.columnOf(ll[0]), v = file.grid.rowOf(ll[1]);
    // cellAt indexes the nodes unchecked, so this test must come first. A u of -0.5 passes,
    // truncates to column 0 and extrapolates with x = -0.5.
    if (!file.grid.values().hasCell(u, v)) return postOutsideGrid(ll);
    value = CS_gridCellEval(file.grid.values().cellAt(u, v));
    return kGridOk;
}
