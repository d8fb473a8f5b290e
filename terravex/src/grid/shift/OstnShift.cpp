// OSTN02 and OSTN15 as datum shifts: forward is from ETRS89 to OSGB36, by way of the national grid.
#include "grid/shift/GridFormats.h"
#include "grid/shift/IterativeShift.h"
#include "grid/shift/NationalGrid.h"
#include "gridfile/GridCoverage.h"
#include "gridfile/OstnGrid.h"

namespace {

// In degrees: west, south, east, north, then the density. density() tests points against this
// fixed box and does not consult the loaded grid.
constexpr cs_GridCoverage_ kCoverage{-7.555903649568, 49.766132660352, 3.554379009129, 61.017343337548, 0.009009009};
constexpr std::size_t kShortestText = 16;

class OstnShift final : public GridShift {
public:
    OstnShift(std::unique_ptr<OstnGrid> grid, const char* errorTag) : m_grid(std::move(grid)), m_errorTag(errorTag) {}

    double density(const double ll[3], Direction) const override { return CS_gridCoverageTest(kCoverage, ll); }

    int forward2D(double out[3], const double in[3]) const override {
        return convert(BritishDatum::Etrs89, &OstnGrid::forward, BritishDatum::Osgb36, out, in);
    }

    // Unlike an iterated shift, the inverse has a step of its own in OstnGrid, so convert only
    // swaps the datums and the step.
    int inverse2D(double out[3], const double in[3]) const override {
        return convert(BritishDatum::Osgb36, &OstnGrid::inverse, BritishDatum::Etrs89, out, in);
    }

private:
    using Step = int (OstnGrid::*)(double*, const double*) const;

    // Degrees become metres on the ellipsoid of `from`, the step shifts those metres, and the
    // result becomes degrees on the ellipsoid of `to`. Each stage runs only if the one before it
    // succeeded.
    int convert(BritishDatum from, Step step, BritishDatum to, double out[3], const double in[3]) const {
        double xy[3] = {}, ll[3];
        int status = CS_osgbToGrid(from, xy, in);
        // The step reads and writes the same array, so it must allow that.
        if (status == kGridOk) status = (*m_grid.*step)(xy, xy);
        if (status == kGridOk) status = CS_osgbFromGrid(to, ll, xy);
        // Only a negative status posts an error; a positive one goes back to the caller with the
        // point unshifted.
        if (status < 0) fail(Error::Internal, m_errorTag);
        // The height passes through unchanged. The rest of `ll` is set only when all stages
        // succeed, which is why the next line falls back to `in` otherwise.
        ll[2] = in[2];
        return keepPoint(out, status == kGridOk ? ll : in, status);
    }

    const std::unique_ptr<const OstnGrid> m_grid;
    // Not owned, so it must outlive the shift; the callers below pass string literals.
    const char* const m_errorTag;
};

int initOstn(cs_GridFileObject_& file, std::unique_ptr<OstnGrid> grid, const char* errorTag) {
    // A null grid gives -1 without reaching initGridFile. The lambda gives the grid away, so it
    // can build only one shift.
    return grid ? initGridFile(file, [&] { return std::make_unique<OstnShift>(std::move(grid), errorTag); }) : -1;
}

}  // namespace

int CS_gridOstn02Init(cs_GridFileObject_& file) { return initOstn(file, CS_ostn02Create(file.path), "CS_ost02::1"); }
int CS_gridOstn15Init(cs_GridFileObject_& file) { return initOstn(file, CS_ostn15Create(file.path), "CS_ost15::1"); }

void CS_gridOstn02Check(const std::string& path, ErrorList& errors) { checkSignature(errors, path, kShortestText, ""); }
void CS_gridOstn15Check(const std::string& path, ErrorList& errors) {
    checkSignature(errors, path, kShortestText, "Point_ID");
}
