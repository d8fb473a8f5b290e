// The French grid GR3D97A (IGN, notice NT/G 88): a geocentric translation from NTF to RGF93 that varies from place to
// place. Its nodes lie in RGF93, so forward is from RGF93 to NTF.
#include <common/Ascii.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Geocentric.h>

#include <array>

#include "grid/shift/GridFormats.h"
#include "grid/shift/IterativeShift.h"
#include "gridfile/GridCoverage.h"
#include "gridfile/GridText.h"

namespace {

using Translation = std::array<double, 3>;
// In metres, with the sign of the file's own values: forward3D subtracts it, so this one moves a
// point by +168, +60 and -320.
constexpr Translation kMeanTranslation{-168, -60, 320};

// A node stays absent until readNode fills it, so a hole in the file cannot pass for a translation
// of zero.
struct Node {
    std::array<std::int32_t, 3> millimetres{};
    bool present = false;
};

struct Ellipsoid {
    double radius, eSquared;
};

std::optional<Ellipsoid> ellipsoidNamed(const char* key) {
    const auto definition = CS_elDictGet(key);
    if (!definition) return std::nullopt;
    return Ellipsoid{definition->equatorialRadius, definition->eccentricity * definition->eccentricity};
}

// The words of a line that has exactly so many.
template <std::size_t kCount>
std::optional<std::array<std::string_view, kCount>> wordsOf(std::string_view line) {
    std::array<std::string_view, kCount> words;
    for (std::string_view& word : words) word = takeWord(line);
    // An empty last word means too few words, and a word left over means too many.
    if (words.back().empty() || !takeWord(line).empty()) return std::nullopt;
    return words;
}

bool beginsWithWord(std::string_view line, std::string_view word) { return common::equalsNoCase(takeWord(line), word); }

std::int32_t toMillimetres(double metres) {
    // Below 2e6 metres the result stays under 2e9, which an int32 holds. A NaN fails the
    // comparison too.
    requireValid(std::abs(metres) < 2e6);
    // The cast cuts towards zero, so a product just short of a whole number would lose a
    // millimetre. The nudge of 0.2 mm away from zero prevents that: -168.253 becomes about
    // -168253.2 and is stored as -168253.
    return static_cast<std::int32_t>((metres + (metres >= 0 ? 0.0002 : -0.0002)) * 1000);
}

// How many nodes of its grid a file may declare: four for each line of a node that it holds, and a small grid always.
// A line of a node has 16 bytes at least, so the nodes take at most four times the size of the file.
constexpr double kNodesPerLine = 4;
constexpr double kAnyGrid = 4096;

class TranslationGrid {
public:
    // The header must come first: it sets the origin and the steps that columnOf and rowOf use,
    // and it replaces the whole coverage, density included.
    TranslationGrid(const std::string& path, double densityOverride) {
        const std::string text = InputFile(path).readAll();
        TextLines lines(text);
        readHeader(lines);
        m_coverage.density = densityOverride > 1e-12 ? densityOverride : std::max(m_longitudeStep, m_latitudeStep);
        // The count runs on a copy of the lines, so the loop below still starts at the first line
        // after the header.
        allocateNodes(countNodeLines(lines));
        while (const auto line = lines.next()) readNode(*line);
    }

    const cs_GridCoverage_& coverage() const { return m_coverage; }

    // Outside the grid, or beside a node that the file lacks: the mean translation and kGridOutside.
    int CS_frenchGridTranslation(Translation& metres, const double ll[3]) const {
        // Set before the tests, so that both early returns leave the mean translation.
        metres = kMeanTranslation;
        const double u = columnOf(ll[0]), v = rowOf(ll[1]);
        if (CS_gridCoverageTest(m_coverage, ll) == 0 || !m_grid.hasCell(u, v)) return kGridOutside;
        const auto cell = m_grid.cellAt(u, v);
        if (cell.anyNode([](const Node& node) { return !node.present; })) return kGridOutside;
        for (std::size_t axis = 0; axis < metres.size(); ++axis) {
            metres[axis] = CS_gridCellEval(cell, [axis](const Node& node) { return node.millimetres[axis] * 0.001; });
        }
        return kGridOk;
    }

private:
    // Whole steps from the west edge and a fraction: with west at -5.5 and a step of 0.1,
    // longitude -5.25 gives 2.5.
    double columnOf(double longitude) const { return (longitude - m_coverage.west) / m_longitudeStep; }
    double rowOf(double latitude) const { return (latitude - m_coverage.south) / m_latitudeStep; }

    void readHeader(TextLines& lines) {
        auto line = lines.next();
        if (!line) throw GridFailure{Error::InputOutput};
        requireValid(beginsWithWord(*line, "GR3D"));
        while ((line = lines.next()) && !beginsWithWord(*line, "GR3D3")) {
            const auto words = wordsOf<7>(*line);
            if (!words || !beginsWithWord(*line, "GR3D1")) continue;
            const auto& [label, west, east, south, north, longitudeStep, latitudeStep] = *words;
            m_coverage = {gridNumber(west), gridNumber(south), gridNumber(east), gridNumber(north)};
            m_longitudeStep = gridNumber(longitudeStep);
            m_latitudeStep = gridNumber(latitudeStep);
        }
        // Both steps start at 0, so a header without a usable GR3D1 line fails here, before
        // columnOf can divide by them.
        requireValid(m_longitudeStep > 0 && m_latitudeStep > 0);
    }

    static std::size_t countNodeLines(TextLines lines) {
        std::size_t count = 0;
        while (const auto line = lines.next()) count += wordsOf<8>(*line).has_value();
        return count;
    }

    // A file need not fill its grid, but the grid that its header declares must not be much larger than the nodes that
    // it gives: a few bytes must not ask for gigabytes.
    void allocateNodes(std::size_t nodeLines) {
        const double mostNodes = kNodesPerLine * static_cast<double>(nodeLines) + kAnyGrid;
        // Both edges hold nodes, hence the 1; the 0.1 keeps a rounding error from costing a
        // column. From -5.5 to 10 in steps of 0.1 there are 155 steps, and 156.1 is cut to 156.
        const double columns = columnOf(m_coverage.east) + 1.1, rows = rowOf(m_coverage.north) + 1.1;
        requireValid(columns >= 1 && rows >= 1 && columns * rows <= mostNodes);
        m_grid.columns = static_cast<std::int32_t>(columns);
        m_grid.rows = static_cast<std::int32_t>(rows);
        m_grid.nodes.resize(m_grid.indexOf(0, m_grid.rows));
    }

    void readNode(std::string_view line) {
        const auto words = wordsOf<8>(line);
        if (!words) return;
        const auto& [label, longitude, latitude, x, y, z, precision, sheet] = *words;
        // Without the small addition, a node computed at 2.9999999999996 would be cut to column 2
        // instead of 3.
        const double u = columnOf(gridNumber(longitude)) + 1e-10, v = rowOf(gridNumber(latitude)) + 1e-10;
        // The cast takes a value between -1 and 0 to 0, so the lower limit is -1. A node beyond
        // the limits would be written outside the array.
        requireValid(u > -1 && u < m_grid.columns && v > -1 && v < m_grid.rows);
        m_grid.nodes[m_grid.indexOf(static_cast<std::int32_t>(u), static_cast<std::int32_t>(v))] = {
            {toMillimetres(gridNumber(x)), toMillimetres(gridNumber(y)), toMillimetres(gridNumber(z))}, true};
    }

    cs_GridCoverage_ m_coverage;
    double m_longitudeStep = 0, m_latitudeStep = 0;
    NodeGrid<Node> m_grid;
};

class cs_FrenchGrid_ final : public IterativeShift<cs_FrenchGrid_> {
public:
    // The rule counts from 0, so the inverse makes up to maxIterations attempts, one more than
    // under the default rule.
    cs_FrenchGrid_(const IterationLimits& limits, TranslationGrid grid, Ellipsoid grs80, Ellipsoid clarke)
        : IterativeShift(limits, {0, Error::Rgf93Diverges, kGridOutside}),
          m_grid(std::move(grid)),
          m_grs80(grs80),
          m_clarke(clarke) {}

    double density(const double ll[3], Direction) const override { return CS_gridCoverageTest(m_grid.coverage(), ll); }

    // The height is set to 0 for the conversion and put back afterwards, so it has no influence on
    // the horizontal result. It is saved first because out may be the same array as in.
    int forward2D(double out[3], const double in[3]) const override {
        const double onEllipsoid[] = {in[0], in[1], 0}, height = in[2];
        const int status = forward3D(out, onEllipsoid);
        out[2] = height;
        return status;
    }

    // The nodes lie in RGF93, as the input does, so the translation is looked up directly, without
    // iteration. Outside the grid the point is still converted, with the mean translation, and the
    // status tells the caller.
    int forward3D(double out[3], const double in[3]) const override {
        Translation translation;
        const int status = m_grid.CS_frenchGridTranslation(translation, in);
        double xyz[3];
        CS_geographicToGeocentric(xyz, in, m_grs80.radius, m_grs80.eSquared);
        for (std::size_t axis = 0; axis < translation.size(); ++axis) xyz[axis] -= translation[axis];
        return CS_geocentricToGeographic(out, xyz, m_clarke.radius, m_clarke.eSquared) == 0 ? status : kGridOutside;
    }

    // Iterates forward3D, so the estimate's height is corrected along with its position, though
    // longitude and latitude alone decide when it has arrived.
    int inverse3D(double out[3], const double in[3]) const override {
        return invertShift(out, in, m_limits, m_rule,
                           [this](double* image, const double* ll) { return forward3D(image, ll); });
    }

private:
    const TranslationGrid m_grid;
    const Ellipsoid m_grs80, m_clarke;
};

// Null when the dictionary lacks either ellipsoid, which initGridFile reports as -1.
std::unique_ptr<cs_FrenchGrid_> CS_frenchGridCreate(const cs_GridFileObject_& file) {
    TranslationGrid grid(file.path, file.densityOverride);
    const auto grs80 = ellipsoidNamed("GRS1980");
    const auto clarke = grs80 ? ellipsoidNamed("CLRK-IGN") : std::nullopt;
    return clarke ? std::make_unique<cs_FrenchGrid_>(file.limits, std::move(grid), *grs80, *clarke) : nullptr;
}

}  // namespace

int CS_gridFrgeoInit(cs_GridFileObject_& file) {
    return initGridFile(file, [&] { return CS_frenchGridCreate(file); });
}

void CS_gridFrgeoCheck(const std::string& path, ErrorList& errors) { checkSignature(errors, path, 8, " GR3D"); }
