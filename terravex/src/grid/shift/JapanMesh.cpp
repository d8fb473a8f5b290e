// The Japanese ".par" files, from the Tokyo datum to JGD2000: a shift for the south-west corner of each third-order
// mesh (JIS X 0410), which is 45 arc-seconds wide and 30 high.
#include <common/Ascii.h>
#include <common/NumberText.h>
#include <terravex/support/Numeric.h>
#include <terravex/support/Text.h>

#include "grid/shift/GridFormats.h"
#include "grid/shift/IterativeShift.h"
#include "gridfile/BinaryCache.h"
#include "gridfile/GridCoverage.h"
#include "gridfile/GridPath.h"

namespace {

constexpr std::string_view kHeaderEnd = "MeshCode";
constexpr std::string_view kCacheExtension = "_par";
// Both divide 3600 without remainder, into 80 and 120 meshes per degree; the integer divisions in
// CS_japanMeshLoadCells rely on it.
constexpr int kMeshWidth = 45, kMeshHeight = 30;
constexpr double kUnitsPerArcSecond = 100000;

// The cache is sorted by key. Its first two records hold the extent of the meshes' corners, in arc-seconds.
struct MeshRecord {
    // In the first two records latitude and longitude are corners in arc-seconds; in the others
    // they are shifts, in units of 1/100000 arc-second.
    std::uint32_t key;
    std::int32_t latitude, longitude;
};
// The records go to the cache and come back as raw bytes, so padding would change the file's
// layout.
static_assert(sizeof(MeshRecord) == 12);
// Lower than the eight-digit mesh codes, so that sorting leaves the extent in front.
constexpr std::uint32_t kMinimumKey = 1, kMaximumKey = 2;

// Counts meshes eastwards from longitude 100 and northwards from the equator.
struct Mesh {
    std::int32_t column, row;
};

// The digits, latitude before longitude at each order: 2 + 2 for 80 meshes, 1 + 1 for ten, 1 + 1 for one.
std::uint32_t CS_jpnMeshCode(Mesh mesh) {
    // Spreads an index so that the other axis fits between its digits. Row 4279 gives 530309 and
    // column 3180 gives 390600; the row is then moved up to 53003090, and the sum is 53393690.
    const auto digits = [](std::int32_t index) { return index / 80 % 100 * 10000 + index / 10 % 8 * 100 + index % 10; };
    const std::int32_t row = digits(mesh.row);
    return static_cast<std::uint32_t>(row / 10000 * 1000000 + row % 10000 * 10 + digits(mesh.column));
}

// The south-west corner, in arc-seconds.
MeshRecord CS_jpnMeshCorner(std::uint32_t code) {
    // Undoes CS_jpnMeshCode: 53393690 gives column 39 * 80 + 6 * 10 + 0 = 3180 and row 53 * 80 + 3
    // * 10 + 9 = 4279, a corner at 503100 and 128370 arc-seconds.
    const auto column = static_cast<std::int32_t>(code / 10000 % 100 * 80 + code / 100 % 10 * 10 + code % 10);
    const auto row = static_cast<std::int32_t>(code / 1000000 % 100 * 80 + code / 1000 % 10 * 10 + code / 10 % 10);
    return {code, row * kMeshHeight, 100 * 3600 + column * kMeshWidth};
}

std::int32_t storedShift(std::string_view text) {
    const double units = gridNumber(text) * kUnitsPerArcSecond;
    requireValid(!text.empty() && std::abs(units) < 2e9);
    // The tenth of a unit keeps a product such as 1204998.9999999998 from being cut to 1204998.
    // The limit of 2e9 above keeps the cast within an int32.
    return static_cast<std::int32_t>(units + (units >= 0 ? 0.1 : -0.1));
}

// After the header, each line has a mesh code, a latitude shift and a longitude shift. A text without the header or
// without a mesh is no mesh file, and no cache is made of it.
std::string convertText(TextLines lines) {
    // The extent starts inside out, its minimum at the upper limits and its maximum at the lower
    // ones, so that the first mesh replaces both.
    std::vector<MeshRecord> records{{kMinimumKey, 90 * 3600, 180 * 3600}, {kMaximumKey, -90 * 3600, -180 * 3600}};
    auto line = lines.next();
    while (line && !CS_strFindNoCase(*line, kHeaderEnd)) line = lines.next();
    requireValid(line.has_value());
    while ((line = lines.next())) {
        const auto code = common::integerPrefix(*line);
        // A line that does not start with a usable positive number is skipped, not treated as an
        // error.
        if (code.value <= 0 || code.value >= std::numeric_limits<std::uint32_t>::max()) continue;
        const MeshRecord corner = CS_jpnMeshCorner(static_cast<std::uint32_t>(code.value));
        requireValid(corner.longitude <= 180 * 3600);
        // Bound anew for each line, because the push_back below may move the records.
        MeshRecord &low = records[0], &high = records[1];
        low = {low.key, std::min(low.latitude, corner.latitude), std::min(low.longitude, corner.longitude)};
        high = {high.key, std::max(high.latitude, corner.latitude), std::max(high.longitude, corner.longitude)};
        line->remove_prefix(code.length);
        // takeWord removes the latitude shift from the line, so it must run before the rest is
        // read; the braces guarantee that order.
        records.push_back({corner.key, storedShift(takeWord(*line)), storedShift(common::trimmed(*line))});
    }
    requireValid(records.size() > 2);
    // Stable, so that of several lines with the same code the first stays in front, where find's
    // lower_bound meets it.
    std::ranges::stable_sort(records, {}, &MeshRecord::key);
    std::string cache;
    for (const MeshRecord& record : records) appendRecord(cache, record);
    return cache;
}

std::vector<MeshRecord> readRecords(const std::string& textPath) {
    const std::string cachePath = withExtension(textPath, kCacheExtension);
    // The cache's name is made by changing the extension, so a file name without a dot is refused
    // before a cache is written.
    const bool isCurrent = fileNameOf(textPath).find('.') != std::string_view::npos && readOrPost(textPath, [&] {
                               makeCacheCurrent(textPath, cachePath, convertText);
                               return true;
                           });
    if (!isCurrent) throw GridFailure{Error::GridFileOpen};
    if (!isReadable(cachePath)) throw GridFailure{Error::FileOpen, cachePath};

    const InputFile cache(cachePath);
    // The division drops an incomplete record at the end; the remainder test below then rejects
    // such a cache.
    auto records = cache.readArray<MeshRecord>(0, cache.size() / sizeof(MeshRecord));
    if (records.size() < 2) throw GridFailure{Error::InputOutput};
    if (records[0].key != kMinimumKey || records[1].key != kMaximumKey)
        throw GridFailure{Error::Internal, "CS_japan::1"};
    // find searches by halves, so an unsorted cache would hide meshes that it holds.
    requireValid(cache.size() % sizeof(MeshRecord) == 0 && std::ranges::is_sorted(records, {}, &MeshRecord::key));
    return records;
}

class cs_JapanMeshFile_ final : public IterativeShift<cs_JapanMeshFile_> {
public:
    // The extent comes from south-west corners, so the coverage ends at the last corner in the
    // east and north, not at the far side of that mesh. Its density is the mesh width, 0.0125
    // degrees.
    explicit cs_JapanMeshFile_(const cs_GridFileObject_& file)
        : IterativeShift(file.limits, {1, Error::JgdDiverges, kGridOutside}),
          m_records(readRecords(file.path)),
          m_coverage{m_records[0].longitude / 3600.0, m_records[0].latitude / 3600.0, m_records[1].longitude / 3600.0,
                     m_records[1].latitude / 3600.0, kMeshWidth / 3600.0} {}

    double density(const double ll[3], Direction) const override { return CS_gridCoverageTest(m_coverage, ll); }

    int forward2D(double out[3], const double in[3]) const override {
        cs_GridCell_<MeshRecord> cell;
        if (const int status = CS_japanMeshLoadCells(cell, in)) return keepPoint(out, in, status);
        // A stored 1204999 is 12.04999 arc-seconds, about 0.003347 degrees.
        constexpr double kDegreesPerUnit = kDegreesPerArcSecond / kUnitsPerArcSecond;
        return shiftPoint(out, in, CS_gridCellEval(cell, &MeshRecord::longitude) * kDegreesPerUnit,
                          CS_gridCellEval(cell, &MeshRecord::latitude) * kDegreesPerUnit);
    }

private:
    // A shift belongs to a mesh's south-west corner, so the four corners around a point are those
    // of its own mesh and of its neighbours to the east, north and north-east. If one of them has
    // no record, the point counts as outside.
    int CS_japanMeshLoadCells(cs_GridCell_<MeshRecord>& cell, const double ll[3]) const {
        constexpr cs_GridCoverage_ kMeshSystem{120, 20, 160, 60};
        if (CS_gridCoverageTest(m_coverage, ll) == 0) return kGridOutside;
        if (!kMeshSystem.contains(ll[0], ll[1])) {
            return fail(Error::Internal, "CS_jpnMeshCode:1");
        }
        const std::int32_t column = CS_degToArcSeconds(ll[0] - 100) / kMeshWidth;
        const std::int32_t row = CS_degToArcSeconds(ll[1]) / kMeshHeight;
        // The position within the mesh, from 0 to 1: longitude 139.76 is 3180.8 mesh widths from
        // 100, so column is 3180 and x is 0.8.
        cell.x = (ll[0] - 100) * (3600 / kMeshWidth) - column;
        cell.y = ll[1] * (3600 / kMeshHeight) - row;
        const bool found = find(cell.southWest, {column, row}) && find(cell.southEast, {column + 1, row}) &&
                           find(cell.northWest, {column, row + 1}) && find(cell.northEast, {column + 1, row + 1});
        return found ? kGridOk : kGridOutside;
    }

    bool find(MeshRecord& record, Mesh mesh) const {
        const std::uint32_t code = CS_jpnMeshCode(mesh);
        const auto found = std::ranges::lower_bound(m_records, code, {}, &MeshRecord::key);
        if (found == m_records.end() || found->key != code) return false;
        record = *found;
        return true;
    }

    // Declared before m_coverage, which the constructor computes from the first two records;
    // members are initialised in the order of declaration.
    const std::vector<MeshRecord> m_records;
    const cs_GridCoverage_ m_coverage;
};

}  // namespace

int CS_gridJpparInit(cs_GridFileObject_& file) {
    return initGridFile(file, [&] { return std::make_unique<cs_JapanMeshFile_>(file); });
}

void CS_gridJpparCheck(const std::string& path, ErrorList& errors) {
    // The text is searched in full for the header's last line. Where there is no text, a readable
    // cache beside it is enough for this test.
    if (const auto text = peekFile(path, std::numeric_limits<std::uint64_t>::max())) {
        errors.require(CS_strFindNoCase(*text, kHeaderEnd), Error::GridFileFormat);
    } else {
        errors.require(!extensionOf(path).empty() && isReadable(withExtension(path, kCacheExtension)),
                       Error::GridFileMissing);
    }
}
