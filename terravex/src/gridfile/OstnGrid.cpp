/*
 * Turns a published text of grid shifts into a binary cache, loads the cache and shifts points
 * between ETRS89 and OSGB36 by interpolating within a one-kilometre cell. An OstnEdition constant
 * holds what differs between the three grids, so one create() serves them all: it brings the cache
 * up to date, reads the nodes and runs the self test before handing the grid out. The converters
 * check the text strictly, because the look-ups later rely on node order and on what a zero shift
 * means. At run time forward() adds what shift() finds, and inverse() iterates over forward().
 */
#include "gridfile/OstnGrid.h"

#include <common/NumberText.h>

#include <cmath>

#include "gridfile/BinaryCache.h"
#include "gridfile/GridPath.h"
#include "gridfile/InputFile.h"

// What sets one edition apart. Each OstnGrid keeps a reference to its edition, so an edition has
// to outlive the grids made from it; the constants below do.
struct OstnEdition {
    const char* typeName;
    const char* cacheName;
    const char* inverseTag;
    std::int32_t rows;
    bool zeroMeansNoData;
    std::string (*convert)(TextLines);
};

namespace {

using Node = OstnGrid::Node;
// The node count is worked out as the cache's size divided by this size, so padding or a wider
// member would change the format of existing caches.
static_assert(sizeof(Node) == 8, "a record of the cache");

constexpr std::int32_t kColumns = 701;
constexpr std::int32_t kOstn97Rows = 1401;
constexpr std::int32_t kOstn02Rows = 1251;
constexpr double kSpacing = 1000;

// The range is checked before narrowing, since converting a double beyond float's range is
// undefined. A NaN fails the comparisons and is refused too.
void appendNode(std::string& cache, double east, double north) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    requireValid(std::abs(east) <= kLargest && std::abs(north) <= kLargest);
    appendRecord(cache, Node{static_cast<float>(east), static_cast<float>(north)});
}

// Each line: the easting shift, a blank, the northing shift.
std::string convertOstn97(TextLines lines) {
    std::string cache;
    while (auto line = lines.next()) {
        requireValid(line->find(' ') != line->npos);
        const double east = gridNumber(takeField(*line, ' '));
        appendNode(cache, east, gridNumber(*line));
    }
    return cache;
}

struct NumberedNode {
    std::int32_t number, easting;
    double eastShift, northShift;
};

// "number,easting,northing,easting shift,northing shift,geoid height,flag", where flag 0 marks a node without data.
NumberedNode parseNumberedNode(std::string_view line, int highestFlag) {
    requireValid(std::ranges::count(line, ',') >= 6);
    const auto field = [&line] { return takeField(line, ','); };
    const std::int32_t number = common::int32Prefix(field()).value;
    const std::int32_t easting = common::int32Prefix(field()).value;
    field();
    const double shifts[] = {gridNumber(field()), gridNumber(field()), gridNumber(field())};
    const std::int32_t flag = common::int32Prefix(line).value;
    requireValid(flag >= 0 && flag <= highestFlag && std::ranges::count(shifts, 0.0) == (flag == 0 ? 3 : 0));
    return {number, easting, shifts[0], shifts[1]};
}

// Nodes must be numbered 1, 2, 3 and so on without gaps, since the cache keeps no numbers and a
// node is found by position alone. An easting of 0 starts a new row, which is accepted only after
// 701 nodes: node 702 opens row 2. Node 1 is excepted because `rows` already counts its row.
std::string convertNumberedNodes(TextLines lines, int highestFlag) {
    std::string cache;
    std::int64_t count = 0, rows = 1, nodesInRow = 0;
    while (const auto line = lines.next()) {
        const NumberedNode node = parseNumberedNode(*line, highestFlag);
        requireValid(node.number == ++count);
        if (node.number != 1 && node.easting == 0) {
            requireValid(nodesInRow == kColumns);
            nodesInRow = 0;
            ++rows;
        }
        ++nodesInRow;
        appendNode(cache, node.eastShift, node.northShift);
    }
    requireValid(rows == kOstn02Rows);
    return cache;
}

std::string convertOstn02(TextLines lines) { return convertNumberedNodes(lines, 14); }

std::string convertOstn15(TextLines lines) {
    lines.next();  // the column titles
    return convertNumberedNodes(lines, 16);
}

// In OSTN97 a zero shift is taken as a value, while the other two editions treat it as a missing
// node.
constexpr OstnEdition kOstn97{"cs_Ostn97_", "OSTN97._nt", "CS_ostn97:2", kOstn97Rows, false, convertOstn97};
constexpr OstnEdition kOstn02{"cs_Ostn02_", "OSTN02._02", "CS_ostn02:2", kOstn02Rows, true, convertOstn02};
constexpr OstnEdition kOstn15{"cs_Ostn15_", "OSTN15._15", "cs_Ostn15:2", kOstn02Rows, true, convertOstn15};

// The worked example of the Ordnance Survey's user guide, there and back.
bool passesSelfTest(const OstnGrid& grid) {
    // The two points differ by 102.9 m in easting and -78.416 m in northing, the shift that the
    // grid has to reproduce here.
    constexpr double kEtrs89[] = {651307.003, 313255.686}, kOsgb36[] = {651409.903, 313177.27};
    double there[2], back[2];
    if (grid.forward(there, kEtrs89) != kGridOk || grid.inverse(back, there) != kGridOk) return false;
    const auto miss = [&](int axis) { return (kOsgb36[axis] - there[axis]) + (kEtrs89[axis] - back[axis]); };
    return std::hypot(miss(0), miss(1)) <= 0.5;
}

std::unique_ptr<OstnGrid> create(const OstnEdition& edition, const std::string& textPath) {
    return readOrPost(textPath, [&] {
        // The folder keeps its trailing separator, so "data/a.txt" gives "data/" and the cache
        // name can be appended directly. A path without a folder is refused.
        const std::string folder = textPath.substr(0, textPath.size() - fileNameOf(textPath).size());
        if (folder.empty()) throw GridFailure{Error::GridFileOpen};
        const std::string cachePath = folder + edition.cacheName;
        makeCacheCurrent(textPath, cachePath, edition.convert);

        const InputFile cache(cachePath);
        NodeGrid<Node> shifts{kColumns, edition.rows, {}};
        // The index just past the last row equals the number of nodes, 701 * 1251 = 876951 for
        // OSTN02. A longer cache is read only up to there, and a shorter one is accepted and
        // caught in shift().
        const std::uint64_t wholeGrid = shifts.indexOf(0, edition.rows);
        shifts.nodes = cache.readArray<Node>(0, std::min(cache.size() / sizeof(Node), wholeGrid));
        auto grid = std::make_unique<OstnGrid>(edition, std::move(shifts));
        if (!passesSelfTest(*grid)) throw GridFailure{Error::SelfTest, edition.typeName};
        return grid;
    });
}

}  // namespace

int OstnGrid::shift(double out[2], const double in[2]) const {
    const double u = in[0] / kSpacing, v = in[1] / kSpacing;
    out[0] = out[1] = 0;
    if (!m_shifts.hasCell(u, v)) return kGridOutside;
    // The length of a text is not checked to its end, so the cache may stop short of the grid.
    if (m_shifts.indexOf(static_cast<int>(u) + 1, static_cast<int>(v) + 1) >= m_shifts.nodes.size()) {
        return fail(Error::CorruptFile, m_edition.cacheName);
    }
    const auto cell = m_shifts.cellAt(u, v);
    const auto isZero = [](const Node& node) { return node.east == 0 && node.north == 0; };
    // One missing corner rules out the whole cell, because interpolation would blend its zeros
    // into the result.
    if (m_edition.zeroMeansNoData && cell.anyNode(isZero)) return kGridOutside;
    out[0] = CS_gridCellEval(cell, &Node::east);
    out[1] = CS_gridCellEval(cell, &Node::north);
    return kGridOk;
}

// The shift goes into a local first, so `in` is still intact when the sums are formed even if
// `out` is the same array.
int OstnGrid::forward(double out[2], const double in[2]) const {
    double delta[2];
    const int status = shift(delta, in);
    out[0] = in[0] + delta[0];
    out[1] = in[1] + delta[1];
    return status;
}

// Fixed-point iteration, starting from the shift at the target itself. If that is 102.90 but the
// shift at the first estimate is 102.91, forward() lands 0.01 beyond the target and the estimate
// is moved back by 0.01. `out` receives the target at once and the estimate only on success.
int OstnGrid::inverse(double out[2], const double in[2]) const {
    constexpr int kMaxIterations = 10;
    constexpr double kTolerance = 0.0001;
    const double target[] = {in[0], in[1]};
    std::ranges::copy(target, out);

    double estimate[] = {target[0], target[1]}, miss[2];
    if (const int status = shift(miss, target)) return status;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        for (const int axis : {0, 1}) estimate[axis] -= miss[axis];
        if (const int status = forward(miss, estimate)) return status;
        // From here `miss` holds the error of the estimate, no longer a shift, and the next round
        // subtracts it in the same way.
        for (const int axis : {0, 1}) miss[axis] -= target[axis];
        if (std::abs(miss[0]) <= kTolerance && std::abs(miss[1]) <= kTolerance) {
            std::ranges::copy(estimate, out);
            return kGridOk;
        }
    }
    return fail(Error::Internal, m_edition.inverseTag);
}

std::unique_ptr<cs_Ostn97_> CS_ostn97Create(const std::string& textPath) { return create(kOstn97, textPath); }
std::unique_ptr<cs_Ostn02_> CS_ostn02Create(const std::string& textPath) { return create(kOstn02, textPath); }
std::unique_ptr<cs_Ostn15_> CS_ostn15Create(const std::string& textPath) { return create(kOstn15, textPath); }
