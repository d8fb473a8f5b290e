// The global geoid grids of EGM2008: rows from the north pole to the south pole, each from longitude 0 eastwards, as
// 32-bit floats between two copies of their byte count.
#include <cmath>

#include "grid/height/GeoidFormats.h"
#include "gridfile/GridCoverage.h"
#include "gridfile/InputFile.h"

namespace {

// The published grids have up to 930 MB; those are read node by node.
constexpr std::uint64_t kLargestLoadedFile = 64 << 20;

// Finds a node by arithmetic alone: the byte count of the first row gives the columns, and the
// file's size then gives the rows. A small file is copied into m_words and closed; a larger one
// stays open in m_file, and each height reads its four nodes from there.
class Egm2008Grid final : public Geoid {
public:
    Egm2008Grid(const std::string& path, double densityOverride) : m_path(path), m_file(std::in_place, path) {
        std::int32_t rowBytes = 0;
        // At least one column is needed, since the longitude step divides by their number.
        if (!m_file->tryRead(0, &rowBytes, sizeof rowBytes) || rowBytes < 4) throw GridFailure{Error::GridFileOpen};
        m_columns = rowBytes / 4;
        // A row takes two words more than it has columns, for the counts around it. In a
        // one-degree grid rowBytes is 1440, which makes 360 columns and 181 rows of 362 words, and
        // both steps come to 1.
        m_rows = static_cast<std::int64_t>(m_file->size() / sizeof(float)) / (m_columns + 2);
        m_longitudeStep = 360.0 / static_cast<double>(m_columns);
        m_latitudeStep = 180.0 / static_cast<double>(m_rows - 1);
        // A file with a single row has an infinite latitude step and is refused here as well, so
        // geoidHeight can rely on two rows or more.
        if (!(std::abs(m_longitudeStep - m_latitudeStep) <= 1e-8)) throw GridFailure{Error::GridFileOpen};
        m_coverage.density = densityOverride > 0 ? densityOverride : std::max(m_longitudeStep, m_latitudeStep);
        if (m_file->size() <= kLargestLoadedFile) {
            m_words = m_file->readArray<float>(0, m_file->size() / sizeof(float));
            m_file.reset();
        }
    }

    double density(const double ll[3]) const override {
        return m_coverage.contains(eastward(ll[0]), ll[1]) ? m_coverage.density : 0;
    }

    int geoidHeight(double& height, const double ll[3]) const override {
        if (density(ll) == 0) return kGridOutside;
        const double u = eastward(ll[0]) / m_longitudeStep, v = (90 - ll[1]) / m_latitudeStep;
        // At longitude 360 u equals the column count; the limit then picks the last column with x
        // = 1. The eastern neighbour of that column is column 0, which closes the grid around the
        // globe.
        const std::int64_t west = std::min(static_cast<std::int64_t>(u), m_columns - 1), east = (west + 1) % m_columns;
        // At the south pole v is the last row, and the limit keeps south inside the grid.
        const std::int64_t north = std::min(static_cast<std::int64_t>(v), m_rows - 2), south = north + 1;

        cs_GridCell_<float> cell{};
        cell.x = u - static_cast<double>(west);
        // Rows count southwards but y grows northwards: latitude 89.75 in a one-degree grid has v
        // = 0.25, south = 1 and y = 0.75.
        cell.y = static_cast<double>(south) - v;
        if (!readNode(cell.southWest, west, south) || !readNode(cell.southEast, east, south) ||
            !readNode(cell.northWest, west, north) || !readNode(cell.northEast, east, north)) {
            return fail(Error::InputOutput, m_path);
        }
        height = CS_gridCellEval(cell);
        return kGridOk;
    }

private:
    // Turns -75 into 285. At most one turn is added, so a longitude below -360 stays negative and
    // is not covered.
    static double eastward(double longitude) { return longitude < 0 ? longitude + 360 : longitude; }

    bool readNode(float& value, std::int64_t column, std::int64_t row) const {
        // The 1 skips the count in front of the row: with 360 columns, column 2 of row 1 is word
        // 365.
        const auto word = static_cast<std::uint64_t>(row * (m_columns + 2) + 1 + column);
        if (m_file) return m_file->tryRead(word * sizeof value, &value, sizeof value);
        value = m_words[word];
        return true;
    }

    std::string m_path;
    std::optional<InputFile> m_file;  // until it has been loaded into m_words
    std::vector<float> m_words;
    cs_GridCoverage_ m_coverage{0, -90, 360, 90};
    std::int64_t m_columns, m_rows;
    double m_longitudeStep, m_latitudeStep;
};

std::unique_ptr<Geoid> CS_egm2008Create(const std::string& path, double densityOverride) {
    return readOrPost(path, [&] { return std::make_unique<Egm2008Grid>(path, densityOverride); });
}

}  // namespace

int CS_vgridEgm2008Init(cs_VGridFileObject_& file) {
    file.geoid = CS_egm2008Create(file.path, file.densityOverride);
    return file.geoid ? 0 : -1;
}
