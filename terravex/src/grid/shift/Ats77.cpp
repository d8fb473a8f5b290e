// The "TRANSFORM" files of the Canadian Maritime provinces, to and from ATS77: a complex polynomial in the position,
// and the residuals at control points spread by Gaussian weights. Each file serves one direction.
#include <terravex/support/Geocentric.h>
#include <terravex/support/Numeric.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "grid/shift/GridFormats.h"
#include "grid/shift/IterativeShift.h"
#include "gridfile/GridCoverage.h"
#include "gridfile/GridPath.h"
#include "gridfile/GridText.h"

namespace {

constexpr double kValidRadius = 1.25;  // in the scaled coordinates
constexpr std::int32_t kHighestDegree = 9;
constexpr std::int32_t kToAts77 = 1, kFromAts77 = 2;

// The first record, between its length words, and the length word that opens the second. Longitudes are positive west.
struct Header {
    std::int32_t recordLength, degree, controlPointCount, direction;
    double smoothingDistance;
    double originLatitude, originLongitude;
    double latitudeOffset, longitudeOffset;
    double latitudeScale, longitudeScale;
    double latitudeDivisor, longitudeDivisor;
    std::int32_t lengthWords[2];
};
static_assert(sizeof(Header) == 96 && offsetof(Header, smoothingDistance) == 16 && offsetof(Header, lengthWords) == 88);

struct ControlPoint {
    Complex position, residual;
    double weight;
};

// As in "TRNS7727.dat".
bool namesProvince(std::string_view name) {
    if (name.size() < 4) return false;
    name.remove_prefix(2);
    return startsWithNoCase(name, "nb") || startsWithNoCase(name, "ns") || startsWithNoCase(name, "pe");
}

class cs_Ats77File_ final : public GridShift {
public:
    cs_Ats77File_(const std::string& path, double densityOverride) {
        const InputFile file(path);
        requireValid(namesProvince(fileNameOf(path)));
        if (!file.tryRead(0, &m_header, sizeof m_header)) throw GridFailure{Error::InputOutput};
        const Header& h = m_header;
        requireValid(h.direction == kToAts77 || h.direction == kFromAts77);
        requireValid(h.degree >= 0 && h.degree <= kHighestDegree && h.controlPointCount >= 0);
        readCoefficients(file);
        bucketControlPoints();
        const double halfWidth = kValidRadius / h.longitudeScale, halfHeight = kValidRadius / h.latitudeScale;
        m_coverage = {-h.originLongitude - halfWidth, h.originLatitude - halfHeight, -h.originLongitude + halfWidth,
                      h.originLatitude + halfHeight, densityOverride > 0 ? densityOverride : 0.1};
    }

    double density(const double ll[3], Direction) const override { return CS_gridCoverageTest(m_coverage, ll); }

    int forward2D(double out[3], const double in[3]) const override {
        const Header& h = m_header;
        double ll[3];
        if (!changeEllipsoid(ll, in)) return keepPoint(out, in, kGridOutside);
        const Complex z((ll[1] - h.originLatitude) * h.latitudeScale, (-ll[0] - h.originLongitude) * h.longitudeScale);
        const double sSquared = h.smoothingDistance * h.smoothingDistance;
        if (!(std::abs(z) <= kValidRadius && sSquared > 0)) return keepPoint(out, in, kGridOutside);

        const Complex shift = CS_cplxPolyEval(z, m_polynomial) + residualAt(z, sSquared);
        return shiftPoint(out, ll, (shift.imag() / h.longitudeDivisor + h.longitudeOffset) * kDegreesPerArcSecond,
                          -(shift.real() / h.latitudeDivisor + h.latitudeOffset) * kDegreesPerArcSecond);
    }

    int inverse2D(double out[3], const double in[3]) const override {
        CS_postError(Error::Ats77Inverse);
        return keepPoint(out, in, kGridFailed);
    }

private:
    // All the positions, all the residuals, all the weights, the polynomial, and a value that is not used.
    void readCoefficients(const InputFile& file) {
        const auto m = static_cast<std::size_t>(m_header.controlPointCount);
        const auto n = static_cast<std::size_t>(m_header.degree) + 1;
        const std::size_t count = 5 * m + 2 * n + 1;
        if (sizeof(Header) + count * sizeof(double) > file.size()) throw GridFailure{Error::InputOutput};
        const auto g = file.readArray<double>(sizeof(Header), count);
        const auto pair = [&g](std::size_t index) { return Complex(g[index], g[index + 1]); };
        for (std::size_t j = 0; j < m; ++j) m_controlPoints.push_back({pair(2 * j), pair(2 * (m + j)), g[4 * m + j]});
        for (std::size_t k = 0; k < n; ++k) m_polynomial.push_back(pair(5 * m + 2 * k));
    }

    // The mean geocentric translation between NAD27 and ATS77; the file holds what remains.
    bool changeEllipsoid(double out[3], const double in[3]) const {
        struct Ellipsoid {
            double radius, eSquared;
        };
        constexpr Ellipsoid kClarke1866{6378206.4, 0.00676865799729122}, kAts77{6378135.0, 0.00669438497508474};
        constexpr double kTranslation[] = {-15, 165, 175};
        const bool toAts77 = m_header.direction == kToAts77;
        const Ellipsoid from = toAts77 ? kClarke1866 : kAts77, to = toAts77 ? kAts77 : kClarke1866;

        const double onEllipsoid[] = {in[0], in[1], 0};
        double xyz[3];
        CS_geographicToGeocentric(xyz, onEllipsoid, from.radius, from.eSquared);
        for (int axis = 0; axis < 3; ++axis) xyz[axis] += toAts77 ? kTranslation[axis] : -kTranslation[axis];
        const bool converged = CS_geocentricToGeographic(out, xyz, to.radius, to.eSquared) == 0;
        out[2] = in[2];
        return converged;
    }

    // Only the control points nearer to z than the distance where q reaches 172 count, so they are kept in square
    // buckets a little wider than that distance: all that count for a point lie in its bucket or the eight around
    // it. A point so far out that its bucket's number is beyond 2^50 is at least 2^20 from every z, and never counts;
    // nor does one that is not a number. When that distance is not finite, or the file has few control points, every
    // point is visited.
    void bucketControlPoints() {
        constexpr std::size_t kVisitedAll = 32;
        const double sSquared = m_header.smoothingDistance * m_header.smoothingDistance;
        const double reach = std::sqrt(kFarthestQ * sSquared);
        if (m_controlPoints.size() <= kVisitedAll || !(sSquared > 0 && reach < std::numeric_limits<double>::max()))
            return;
        m_bucketSize = std::max(reach * 1.01, 0x1p-30);
        std::vector<std::pair<Bucket, std::uint32_t>> keyed;
        for (std::size_t j = 0; j < m_controlPoints.size(); ++j) {
            if (const auto bucket = bucketOf(m_controlPoints[j].position))
                keyed.emplace_back(*bucket, static_cast<std::uint32_t>(j));
        }
        std::ranges::sort(keyed);  // by bucket, then in the file's order
        for (std::size_t k = 0; k < keyed.size(); ++k) {
            const Complex position = m_controlPoints[keyed[k].second].position;
            if (k == 0 || keyed[k].first != keyed[k - 1].first)
                m_buckets.push_back({keyed[k].first, k, position, position});
            Complex& low = m_buckets.back().low;
            Complex& high = m_buckets.back().high;
            low = {std::min(low.real(), position.real()), std::min(low.imag(), position.imag())};
            high = {std::max(high.real(), position.real()), std::max(high.imag(), position.imag())};
            m_bucketed.push_back(keyed[k].second);
        }
        m_buckets.push_back({{}, keyed.size(), {}, {}});
        m_farthestSquared = reach * reach * (1 + 1e-9) + 1e-300;  // also where squares lose their precision
        m_indexed = true;
    }

    using Bucket = std::pair<std::int64_t, std::int64_t>;
    std::optional<Bucket> bucketOf(Complex position) const {
        constexpr double kFarthest = 0x1p50;
        const double row = std::floor(position.real() / m_bucketSize),
                     column = std::floor(position.imag() / m_bucketSize);
        if (!(std::abs(row) < kFarthest && std::abs(column) < kFarthest)) return std::nullopt;
        return Bucket{static_cast<std::int64_t>(row), static_cast<std::int64_t>(column)};
    }

    // A running weighted mean over the control points in the file's order, which stays 0 while the weights are too
    // small to divide by.
    Complex residualAt(Complex z, double sSquared) const {
        Complex mean;
        double totalWeight = 0;
        const auto add = [&](const ControlPoint& point) {
            const double q = std::norm(z - point.position) / sSquared;
            if (!(q < kFarthestQ)) return;
            const double weight = point.weight * std::exp(-q), sum = totalWeight + weight;
            if (std::abs(sum) >= 1e-75) mean = (mean * totalWeight + point.residual * weight) / sum;
            totalWeight = sum;
        };
        if (!m_indexed) {
            std::ranges::for_each(m_controlPoints, add);
            return mean;
        }
        // Each bucket lists its control points in the file's order, so the nine around z are merged in that order.
        std::array<std::span<const std::uint32_t>, 9> near;
        std::size_t nearCount = 0;
        const Bucket centre = *bucketOf(z);  // |z| <= 1.25
        for (std::int64_t row = centre.first - 1; row <= centre.first + 1; ++row) {
            for (std::int64_t column = centre.second - 1; column <= centre.second + 1; ++column) {
                const auto bucket = std::ranges::lower_bound(m_buckets.begin(), m_buckets.end() - 1,
                                                             Bucket{row, column}, {}, &BucketStart::bucket);
                if (bucket == m_buckets.end() - 1 || bucket->bucket != Bucket{row, column} || !mayReach(*bucket, z))
                    continue;
                near[nearCount++] = std::span(m_bucketed).subspan(bucket->start, bucket[1].start - bucket->start);
            }
        }
        for (;;) {
            std::span<const std::uint32_t>* next = nullptr;
            for (std::size_t k = 0; k < nearCount; ++k) {
                if (!near[k].empty() && (!next || near[k].front() < next->front())) next = &near[k];
            }
            if (!next) return mean;
            add(m_controlPoints[next->front()]);
            *next = next->subspan(1);
        }
    }

    static constexpr double kFarthestQ = 172;  // e^-172 adds nothing to a weight of 1

    struct BucketStart {
        Bucket bucket;
        std::size_t start;  // in m_bucketed
        Complex low, high;  // the corners of the box around its control points
    };

    // Whether a control point in the bucket may be near enough to z to count; a cluster just out of reach is passed by.
    bool mayReach(const BucketStart& bucket, Complex z) const {
        const double x = std::max({0.0, bucket.low.real() - z.real(), z.real() - bucket.high.real()});
        const double y = std::max({0.0, bucket.low.imag() - z.imag(), z.imag() - bucket.high.imag()});
        return x * x + y * y <= m_farthestSquared;
    }

    Header m_header;
    cs_GridCoverage_ m_coverage;
    std::vector<ControlPoint> m_controlPoints;
    std::vector<Complex> m_polynomial;
    bool m_indexed = false;
    double m_bucketSize = 0;
    double m_farthestSquared = 0;           // with a margin for rounding
    std::vector<BucketStart> m_buckets;     // sorted, and one more that ends the last
    std::vector<std::uint32_t> m_bucketed;  // control points, bucket by bucket
};

}  // namespace

int CS_gridAts77Init(cs_GridFileObject_& file) {
    return initGridFile(file, [&] { return std::make_unique<cs_Ats77File_>(file.path, file.densityOverride); });
}

void CS_gridAts77Check(const std::string& path, ErrorList& errors) {
    constexpr std::string_view kFirstRecordLength("\x54\0", 2);
    checkSignature(errors, path, 8, kFirstRecordLength, LetterCase::Significant);
}
