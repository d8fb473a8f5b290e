// Regional geoids in the binary layout that the US National Geodetic Survey has used since GEOID99.
#include <common/Ascii.h>

#include "grid/height/GeoidFormats.h"
#include "gridfile/GridPath.h"
#include "gridfile/ScalarGrid.h"

namespace {

// Settles the name and the byte order before it uses any other field, since the geometry can only
// be read once the order is known.
ScalarGrid readGrid(const std::string& path, double densityOverride) {
    constexpr std::size_t kHeaderSize = 44;
    enum Offset {
        kSouth = 0,
        kWest = 8,
        kLatitudeStep = 16,
        kLongitudeStep = 24,
        kRows = 32,
        kColumns = 36,
        kMark = 40
    };

    const std::string_view name = fileNameOf(path);
    // The name is cut at its first dot, so g2012.bin passes and g2012.v2.bin does not.
    requireValid(name.find('.') != name.npos && common::equalsNoCase(name.substr(name.find('.')), ".bin"));
    const InputFile file(path);
    const std::string header = file.readBytes(0, kHeaderSize);
    // The mark is 1 in the file's own byte order; read in the opposite order it is 16777216.
    // Anything but 1 is therefore taken as reversed, and the check below confirms that the swapped
    // mark really is 1.
    const bool reversed = numberAt<std::int32_t>(header, kMark) != 1;
    const auto real = [&](Offset offset) { return numberAt<double>(header, offset, reversed); };
    const auto integer = [&](Offset offset) { return numberAt<std::int32_t>(header, offset, reversed); };
    requireValid(integer(kMark) == 1);

    GridGeometry geometry{real(kWest),         real(kSouth),      real(kLongitudeStep),
                          real(kLatitudeStep), integer(kColumns), integer(kRows)};
    // Look-ups compare longitudes as they are given, so a grid counted in 0 to 360 is moved by a
    // full turn. One that starts at 230 with 61 columns a degree apart ends at 290 and afterwards
    // runs from -130 to -70.
    const double east = geometry.west + (geometry.columns - 1.0) * geometry.longitudeStep;
    if (geometry.west >= 180 || east > 180) geometry.west -= 360;
    return ScalarGrid(file, geometry, {.firstRecord = kHeaderSize, .reversed = reversed}, densityOverride);
}

class cs_Geoid99File_ final : public Geoid {
public:
    explicit cs_Geoid99File_(ScalarGrid grid) : m_grid(std::move(grid)) {}

    double density(const double ll[3]) const override {
        return m_grid.coverage().contains(ll[0], ll[1]) ? m_grid.coverage().density : 0;
    }

    int geoidHeight(double& height, const double ll[3]) const override {
        // A point outside the grid is posted as an error here, unlike in the EGM2008 reader, which
        // answers kGridOutside. A density of 0 tells of such a point beforehand.
        if (density(ll) == 0) {
            return fail(Error::Internal, "CS_geoid:1");
        }
        const NodeGrid<float>& values = m_grid.values();
        // Rounding on the east or north edge could give a position just beyond the last node; the
        // limits hold it on that node.
        height = CS_gridCellEval(values.cellAt(std::min(m_grid.columnOf(ll[0]), values.columns - 1.0),
                                               std::min(m_grid.rowOf(ll[1]), values.rows - 1.0)));
        return kGridOk;
    }

private:
    ScalarGrid m_grid;
};

std::unique_ptr<cs_Geoid99File_> CS_geoid99Create(const std::string& path, double densityOverride) {
    return readOrPost(path, [&] { return std::make_unique<cs_Geoid99File_>(readGrid(path, densityOverride)); });
}

}  // namespace

int CS_vgridGeoidInit(cs_VGridFileObject_& file) {
    file.geoid = CS_geoid99Create(file.path, file.densityOverride);
    return file.geoid ? 0 : -1;
}
