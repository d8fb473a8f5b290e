// NADCON: a ".los" file of longitude shifts (positive west) and a ".las" file of latitude shifts, in arc-seconds.
// Heights change by VERTCON, except between NAD83 and its high-precision networks.
#include <terravex/support/Text.h>

#include "grid/height/Vertcon.h"
#include "grid/shift/GridFormats.h"
#include "grid/shift/IterativeShift.h"
#include "gridfile/GridPath.h"
#include "gridfile/NadconFile.h"

namespace {

// The Alaskan grid runs on past -180, to the end of the Aleutians.
constexpr double kWesternmostLongitude = 166;

// Both files are read at the same point, so one geometry has to serve them. Besides the grids, a
// pair keeps the VERTCON catalog open for as long as it lives. The inverse2D that inverse3D calls
// is inherited.
class cs_NadconPair_ final : public IterativeShift<cs_NadconPair_> {
public:
    explicit cs_NadconPair_(const cs_GridFileObject_& file)
        : IterativeShift(file.limits),
          m_longitudes(CS_nadconFileOpen(withExtension(file.path, "LOS"), file.densityOverride)),
          m_latitudes(CS_nadconFileOpen(withExtension(file.path, "LAS"), file.densityOverride)),
          m_shiftsHeights(!CS_strFindNoCase(fileNameOf(file.path), "HPGN")) {
        // density() asks the longitude file alone, which holds for the pair only because the two
        // geometries match here.
        if (!m_longitudes.grid.geometry().matches(m_latitudes.grid.geometry())) {
            throw GridFailure{Error::NadconInconsistent};
        }
        // Opened last, since a throw above skips the destructor and would leave the catalog held.
        // A failure here does not throw; the flag keeps the destructor from releasing what was not
        // opened.
        m_holdsVertcon = CS_vertconCatalogOpen() == 0;
    }

    ~cs_NadconPair_() override {
        if (m_holdsVertcon) CS_vertconCatalogRelease();
    }

    bool holdsVertcon() const { return m_holdsVertcon; }

    double density(const double ll[3], Direction) const override {
        const double point[] = {unwrapped(ll[0]), ll[1]};
        return CS_nadconFileDensity(m_longitudes, point);
    }

    int forward2D(double out[3], const double in[3]) const override {
        // A longitude of 170 is looked up as -190, while 165 stays as it is.
        const double point[] = {unwrapped(in[0]), in[1], in[2]};
        const bool wasUnwrapped = point[0] != in[0];
        double west, north;
        if (const int status = CS_nadconFileValue(m_longitudes, west, point)) return keepPoint(out, in, status);
        if (const int status = CS_nadconFileValue(m_latitudes, north, point)) return keepPoint(out, in, status);
        // The shift is added to the unwrapped point, and the west shift changes sign because
        // longitudes here are positive east.
        shiftPoint(out, point, -west * kDegreesPerArcSecond, north * kDegreesPerArcSecond);
        // Brings -190.001 back to 169.999. A caller who passed -190 gets an answer in the same
        // range, since that input was not unwrapped.
        if (wasUnwrapped && out[0] < -180) out[0] += 360;
        return kGridOk;
    }

    int forward3D(double out[3], const double in[3]) const override {
        const int status = forward2D(out, in);
        // The height shift is taken at the shifted position. inverse3D takes it at its input,
        // which is that same position, so the two directions cancel.
        if (status == kGridOk) out[2] += heightShift(out);
        return status;
    }

    int inverse3D(double out[3], const double in[3]) const override {
        // Read before inverse2D writes `out`, which keeps it right even if both arguments are the
        // same array.
        const double shift = heightShift(in);
        const int status = inverse2D(out, in);
        if (status == kGridOk) out[2] -= shift;
        return status;
    }

private:
    static double unwrapped(double longitude) {
        return longitude >= kWesternmostLongitude ? longitude - 360 : longitude;
    }

    // 0 where VERTCON has no data.
    double heightShift(const double ll[3]) const {
        double shift = 0;
        if (m_shiftsHeights) CS_vertconShift(shift, ll);
        return shift;
    }

    const cs_NadconFile_ m_longitudes, m_latitudes;
    const bool m_shiftsHeights;
    bool m_holdsVertcon = false;
};

}  // namespace

int CS_gridNadconInit(cs_GridFileObject_& file) {
    return initGridFile(file, [&] {
        auto pair = std::make_unique<cs_NadconPair_>(file);
        // A pair without the catalog is dropped here, and initGridFile receives null in its place.
        return pair->holdsVertcon() ? std::move(pair) : nullptr;
    });
}

// A definition names the pair as "name.l?s".
void CS_gridNadconCheck(const std::string& path, ErrorList& errors) {
    if (!errors.require(path.size() >= 2 && path[path.size() - 2] == '?', Error::GridFileName)) return;
    std::string member = path;
    // "x.l?s" is checked as "x.los" and then as "x.las"; the length test above keeps the index
    // within the string.
    for (const char letter : {'o', 'a'}) {
        member[path.size() - 2] = letter;
        checkSignature(errors, member, 8, "NADCON");
    }
}
