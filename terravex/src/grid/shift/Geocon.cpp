// GEOCON, between the realisations of NAD83: three files, of longitude and latitude shifts in 0.00001 arc-seconds and
// of height shifts in centimetres, interpolated biquadratically. Their longitudes run from 0 to 360.
#include <common/Ascii.h>

#include "grid/shift/GridFormats.h"
#include "grid/shift/IterativeShift.h"
#include "gridfile/ScalarGrid.h"

namespace {

constexpr double kUnitsPerDegree = 360000000;
constexpr double kMetresPerUnit = 0.01;

using cs_GeoconFile_ = ScalarGrid;

struct FileNames {
    std::string longitude, latitude, height;
};

// "del?.b" stands for "delo.b", "dela.b" and "dev.b". Throws GridFailure unless they can be read.
FileNames CS_geoconFileNames(const std::string& pattern) {
    const std::size_t mark = pattern.rfind('?');
    // The letter before the mark is replaced with it, so it must exist and be an L of either case.
    // The test for 0 comes before the access to mark - 1.
    if (mark == pattern.npos || mark == 0 || mark + 1 == pattern.size() || common::toUpper(pattern[mark - 1]) != 'L') {
        throw GridFailure{Error::GridFileName};
    }
    const auto name = [&](const char* upper, const char* lower) {
        // Two characters go, the L and the mark, which is why the height file's name is one
        // shorter. The new letters take the case of the L.
        std::string path = std::string(pattern).replace(mark - 1, 2, pattern[mark - 1] == 'L' ? upper : lower);
        if (!isReadable(path)) throw GridFailure{Error::GridFileMissing, path};
        return path;
    };
    // Braces evaluate from left to right, so the first unreadable file in this order is the one
    // named in the failure.
    return {name("LO", "lo"), name("LA", "la"), name("V", "v")};
}

// Rejects a header that makes no sense as a grid; a NaN fails too, since its comparisons are
// false. The lower limit of 16 nodes also gives Triple the three that it needs along each axis.
bool isPlausible(const GridGeometry& g) {
    const auto within = [](double value, double low, double high) { return value >= low && value <= high; };
    const auto isStep = [&](double step) { return within(step, kDegreesPerArcSecond, 1); };
    const auto isCount = [&](double count) { return within(count, 16, 100000); };
    return within(g.south, -90, 90) && within(g.west, -179.9997222, 360) && isStep(g.longitudeStep) &&
           isStep(g.latitudeStep) && isCount(g.columns) && isCount(g.rows);
}

// Every record, the header too, lies between two copies of its length; the first one tells the byte order.
cs_GeoconFile_ CS_geoconFileOpen(const std::string& path) {
    constexpr std::uint32_t kLengthWord = 4, kHeaderSize = 48;
    constexpr std::int32_t kFloatValues = 1;
    // The fields follow one another without gaps: the length word, four doubles and three 32-bit
    // integers, 4 + 32 + 12 = 48 bytes.
    enum Offset {
        kLength = 0,
        kSouth = 4,
        kWest = 12,
        kLatitudeStep = 20,
        kLongitudeStep = 28,
        kRows = 36,
        kColumns = 40,
        kKind = 44
    };

    const InputFile file(path);
    if (file.size() < kHeaderSize) throw GridFailure{Error::GridFileOpen, path};
    const std::string header = file.readBytes(0, kHeaderSize);
    const auto storedLength = numberAt<std::int32_t>(header, kLength);
    // A length of 44 whose bytes lie the other way round reads as 738197504, far above 128, so the
    // numbers after it are reversed as well.
    const bool reversed = storedLength < 25 || storedLength > 128;
    const auto real = [&](Offset offset) { return numberAt<double>(header, offset, reversed); };
    const auto integer = [&](Offset offset) { return numberAt<std::int32_t>(header, offset, reversed); };

    GridGeometry geometry{real(kWest),         real(kSouth),      real(kLongitudeStep),
                          real(kLatitudeStep), integer(kColumns), integer(kRows)};
    if (integer(kKind) != kFloatValues || !isPlausible(geometry)) throw GridFailure{Error::GridFileOpen, path};
    geometry.longitudeStep = roundedToArcSeconds(geometry.longitudeStep);
    geometry.latitudeStep = roundedToArcSeconds(geometry.latitudeStep);
    // The first row begins after the header's contents and both of its length words: 44 + 8 = 52.
    // The sum is made in 64 bits, so a large stored length cannot wrap.
    const std::uint64_t firstRecord = std::uint64_t{static_cast<std::uint32_t>(integer(kLength))} + 2 * kLengthWord;
    return {file, geometry, {firstRecord, kLengthWord, kLengthWord, reversed}, 0};
}

// The three nodes along one axis that lie nearest to a position, and the parabola through their values.
class Triple {
public:
    // Position 4.3 takes nodes 3, 4 and 5 with m_t = 1.3, and 4.6 takes 4, 5 and 6 with m_t = 0.6.
    // Near a border the triple is pushed inwards, and a position beyond it is first moved onto it,
    // so m_t stays from 0 to 2. The count must be 3 or more.
    Triple(double position, std::int32_t count) {
        const double inside = std::clamp(position, 0.0, count - 1.0);
        m_first = std::clamp(static_cast<std::int32_t>(inside - 0.5), 0, count - 3);
        m_t = inside - m_first;
    }

    template <class ValueAt>
    double interpolate(ValueAt valueAt) const {
        const double f0 = valueAt(m_first), f1 = valueAt(m_first + 1), f2 = valueAt(m_first + 2);
        // Newton's form with forward differences: m_t of 0, 1 and 2 gives back f0, f1 and f2. For
        // the values 1, 2, 5 and m_t = 1.5 it is 1 + 1.5 + 0.75 = 3.25.
        return f0 + m_t * (f1 - f0) + m_t * (m_t - 1) / 2 * (f2 - 2 * f1 + f0);
    }

private:
    std::int32_t m_first;
    double m_t;
};

double eastward(double longitude) { return longitude < 0 ? longitude + 360 : longitude; }

// The border's values hold a little way beyond it, so that an iteration can pass there.
int CS_geoconFileValue(const cs_GeoconFile_& file, double& value, const double ll[3]) {
    const NodeGrid<float>& grid = file.values();
    const double u = file.columnOf(eastward(ll[0])), v = file.rowOf(ll[1]);
    // Negated as a whole so that a NaN counts as outside.
    if (!(u > -1 && u < grid.columns + 1 && v > -1 && v < grid.rows + 1)) return postOutsideGrid(ll);
    const Triple columns(u, grid.columns), rows(v, grid.rows);
    // Interpolates along three rows first, then across the three results, so nine nodes take part.
    value = rows.interpolate([&](std::int32_t row) {
        return columns.interpolate([&](std::int32_t column) { return grid.nodes[grid.indexOf(column, row)]; });
    });
    return kGridOk;
}

class cs_GeoconSet_ final : public IterativeShift<cs_GeoconSet_> {
public:
    cs_GeoconSet_(const IterationLimits& limits, const FileNames& names)
        : IterativeShift(limits),
          m_longitudes(CS_geoconFileOpen(names.longitude)),
          m_latitudes(CS_geoconFileOpen(names.latitude)),
          m_heights(CS_geoconFileOpen(names.height)) {
        const GridGeometry& geometry = m_longitudes.geometry();
        // density asks the longitude file alone, so its geometry has to hold for the other two.
        if (!geometry.matches(m_latitudes.geometry()) || !geometry.matches(m_heights.geometry())) {
            throw GridFailure{Error::NadconInconsistent};
        }
    }

    double density(const double ll[3], Direction) const override {
        const cs_GridCoverage_& coverage = m_longitudes.coverage();
        return coverage.contains(eastward(ll[0]), ll[1]) ? coverage.density : 0;
    }

    // Both shifts are read before out is written, so out may be in, and a failure of either leaves
    // the point unchanged.
    int forward2D(double out[3], const double in[3]) const override {
        double east, north;
        if (const int status = CS_geoconFileValue(m_longitudes, east, in)) return keepPoint(out, in, status);
        if (const int status = CS_geoconFileValue(m_latitudes, north, in)) return keepPoint(out, in, status);
        const double point[] = {eastward(in[0]), in[1], in[2]};
        shiftPoint(out, point, east / kUnitsPerDegree, north / kUnitsPerDegree);
        // The sum was made on the files' scale: -75 goes in as 285, and 285.00001 comes out as
        // -74.99999. Exactly 180 stays.
        if (out[0] > 180) out[0] -= 360;
        return kGridOk;
    }

    int forward3D(double out[3], const double in[3]) const override {
        return withHeight(&GridShift::forward2D, kMetresPerUnit, out, in);
    }

    // The height shift is looked up at the input point, as in forward3D, and taken away instead of
    // added.
    int inverse3D(double out[3], const double in[3]) const override {
        return withHeight(&GridShift::inverse2D, -kMetresPerUnit, out, in);
    }

private:
    using Slot = int (GridShift::*)(double*, const double*) const;

    // The height shift is read first, because the horizontal step may overwrite the input when out
    // is in. It is applied only when that step succeeds; a stored 2.5 changes the height by 0.025
    // metres.
    int withHeight(Slot horizontal, double factor, double out[3], const double in[3]) const {
        double shift;
        if (const int status = CS_geoconFileValue(m_heights, shift, in)) return keepPoint(out, in, status);
        const int status = (this->*horizontal)(out, in);
        if (status == kGridOk) out[2] += factor * shift;
        return status;
    }

    const cs_GeoconFile_ m_longitudes, m_latitudes, m_heights;
};

}  // namespace

int CS_gridGeoconInit(cs_GridFileObject_& file) {
    return initGridFile(file,
                        [&] { return std::make_unique<cs_GeoconSet_>(file.limits, CS_geoconFileNames(file.path)); });
}

// Tests the pattern and whether the three files can be read, not what they contain. The first
// failure ends the test, so one error at most is added.
void CS_gridGeoconCheck(const std::string& path, ErrorList& errors) {
    try {
        CS_geoconFileNames(path);
    } catch (const GridFailure& failure) {
        failure.post(path);
        errors.add(failure.error);
    }
}
