// The "TRANSFORM" files of the Canadian Maritime provinces, to and from ATS77: a complex polynomial in the position,
// and the residuals at control points spread by Gaussian weights. Each file serves one direction.
#include <terravex/support/Geocentric.h>
#include <terravex/support/Numeric.h>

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

    // A running weighted mean, which stays 0 while the weights are too small to divide by.
    Complex residualAt(Complex z, double sSquared) const {
        Complex mean;
        double totalWeight = 0;
        for (const ControlPoint& point : m_controlPoints) {
            const double q = std::norm(z - point.position) / sSquared;
            if (!(q < 172)) continue;
            const double weight = point.weight * std::exp(-q), sum = totalWeight + weight;
            if (std::abs(sum) >= 1e-75) mean = (mean * totalWeight + point.residual * weight) / sum;
            totalWeight = sum;
        }
        return mean;
    }

    Header m_header;
    cs_GridCoverage_ m_coverage;
    std::vector<ControlPoint> m_controlPoints;
    std::vector<Complex> m_polynomial;
};

}  // namespace

int CS_gridAts77Init(cs_GridFileObject_& file) {
    return initGridFile(file, [&] { return std::make_unique<cs_Ats77File_>(file.path, file.densityOverride); });
}

void CS_gridAts77Check(const std::string& path, ErrorList& errors) {
    constexpr std::string_view kFirstRecordLength("\x54\0", 2);
    checkSignature(errors, path, 8, kFirstRecordLength, LetterCase::Significant);
}
