/*
 * Converts points between systems that the caller names, and measures scale and convergence in
 * them. The names go to the caches, which give set-up systems and datum conversions; a point then
 * runs from source grid to geographic, through the datum shift, and on to the target grid, while
 * the statuses of the three steps become one result. The geocentric and MGRS calls work
 * differently: they use one ellipsoid and one context kept for the whole process, which their
 * set-up calls must fill first.
 */
#include <terravex/conversion/ByName.h>
#include <terravex/conversion/Caches.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/projection/Mgrs.h>
#include <terravex/support/Geocentric.h>

namespace {

// A radius of 0 means that no ellipsoid is set up, and both geocentric calls test for it before
// they compute.
struct ProcessEllipsoid {
    double a = 0, e2 = 0;
} geocentricEllipsoid;

// Null until cs_mgrsSetUp succeeds. CS_releaseCaches empties it too, so MGRS has to be set up
// again after any release of the caches.
MgrsContextPtr processMgrs;

int refuse(Error error, const char* call) {
    fail(error, call);
    return negatedLastError();
}

// A null name becomes an empty one, since a string_view cannot be made from a null pointer.
const cs_CoordsysSetup_* systemNamed(const char* name) { return CS_csCacheGet(name ? name : ""); }

// `shift` converts the geographic point in place.
template <bool is3D, class Shift>
int convertPoint(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target, double point[3], Shift shift) {
    double ll[3];
    const int sourceStatus = (is3D ? CS_csToGeographic3D : CS_csToGeographic)(source, ll, point);
    const int datumStatus = shift(ll);
    // Only a negative status stops the conversion, and it does so before the target step writes to
    // `point`.
    if (datumStatus < 0) return negatedLastError();
    const int targetStatus = (is3D ? CS_geographicToCs3D : CS_geographicToCs)(target, point, ll);
    // Warnings add up as bits: trouble in both the source and the target step gives kSourceWarning
    // | kTargetWarning, and 0 means that all three steps went without remark.
    return (sourceStatus ? kSourceWarning : 0) | (datumStatus ? kDatumWarning : 0) |
           (targetStatus ? kTargetWarning : 0);
}

template <bool is3D>
int convertNamed(const char* call, const char* sourceName, const char* targetName, double point[3]) {
    if (!sourceName || !targetName) return refuse(sourceName ? Error::Argument2 : Error::Argument1, call);
    const cs_CoordsysSetup_* source = CS_csCacheGet(sourceName);
    // This lookup cannot evict the source: a miss takes the last of the cache's eight places, and
    // the source has just moved to the front. After a failure nothing more is looked up, so the
    // last error is still that of the first failure.
    const cs_CoordsysSetup_* target = source ? CS_csCacheGet(targetName) : nullptr;
    const cs_DatumConversion_* conversion = target ? CS_dtcCacheGet(*source, *target, ErrorMode::ReportEach) : nullptr;
    if (!conversion) return negatedLastError();
    return convertPoint<is3D>(*source, *target, point, [conversion](double ll[3]) {
        return (is3D ? CS_datumShift3D : CS_datumShift2D)(*conversion, ll, ll);
    });
}

// False when a name is given and its system cannot be set up.
bool getVertical(const char* name, const cs_VcsSetUp_*& system) {
    system = name ? CS_vcsCacheGet(name) : nullptr;
    return system || !name;
}

// `property` may be any function with the signature of CS_csGridScale. `failure` stands only for a
// system that cannot be set up; what the property itself returns is passed on unchanged.
double measure(const char* name, const double ll[2], decltype(CS_csGridScale) property, double failure) {
    const cs_CoordsysSetup_* system = systemNamed(name);
    return system ? property(*system, ll) : failure;
}

}  // namespace

int CS_cnvrt(const char* source, const char* target, double point[3]) {
    return convertNamed<false>("CS_cnvrt", source, target, point);
}

int CS_cnvrt3D(const char* source, const char* target, double point[3]) {
    return convertNamed<true>("CS_cnvrt3D", source, target, point);
}

int CS_vcnvrt(const char* source, const char* target, double point[3]) {
    if (!source || !target) return refuse(source ? Error::Argument2 : Error::Argument1, "CS_vcnvrt");
    const cs_VcsSetUp_ *from, *to;
    if (!getVertical(source, from) || !getVertical(target, to)) return negatedLastError();
    // At least one side must be something other than ellipsoidal.
    if (from->isEllipsoidal() && to->isEllipsoidal()) return refuse(Error::UnsupportedShift, "CS_vcnvrt");
    // The chain is cached by the two datums alone and knows nothing of units, so the height is
    // turned into meters before it and into the target's unit after it.
    const cs_VerticalChain_* chain = CS_vdtcCacheGet(*from, *to);
    // The work is done on a copy and only the height is written back, so a failure leaves `point`
    // as it was. Here any status but 0 from the chain is a failure.
    double llh[] = {point[0], point[1], point[2]};
    CS_vcsHeightToMeters(*from, llh[2]);
    if (!chain || CS_vdatumChainConvert(*chain, llh) != 0) return negatedLastError();
    CS_vcsHeightFromMeters(*to, llh[2]);
    point[2] = llh[2];
    return 0;
}

int CS_hvcnvrt(const char* source, const char* sourceVertical, const char* target, const char* targetVertical,
               double point[3]) {
    // The target is the third argument here. The vertical names may be null, which means a
    // conversion without that vertical system.
    if (!source || !target) return refuse(source ? Error::Argument3 : Error::Argument1, "CS_hvcnvrt");
    const cs_CoordsysSetup_* from = CS_csCacheGet(source);
    const cs_CoordsysSetup_* to = from ? CS_csCacheGet(target) : nullptr;
    const cs_VcsSetUp_ *fromVertical, *toVertical;
    if (!to || !getVertical(sourceVertical, fromVertical) || !getVertical(targetVertical, toVertical))
        return negatedLastError();
    auto* compound = CS_hvdtcCacheGet(*from, fromVertical, *to, toVertical, ErrorMode::ReportEach);
    if (!compound) return negatedLastError();
    return convertPoint<false>(*from, *to, point, [&](double ll[3]) {
        // Heights change units only when both vertical systems are given; with one missing, ll[2]
        // enters and leaves the shift as it is.
        const bool hasHeights = fromVertical && toVertical;
        if (hasHeights) CS_vcsHeightToMeters(*fromVertical, ll[2]);
        const int status = CS_hvDatumShift(*compound, ll, ll);
        // This runs even after a failed shift, which does no harm: `ll` is local to convertPoint,
        // which drops it on a negative status.
        if (hasHeights) CS_vcsHeightFromMeters(*toVertical, ll[2]);
        return status;
    });
}

double CS_csConvergenceByName(const char* name, const double ll[2]) {
    return measure(name, ll, CS_csConvergence, kNoConvergence);
}

double CS_csGridScaleByName(const char* name, const double ll[2]) {
    return measure(name, ll, CS_csGridScale, kNoScale);
}

double CS_csParallelScaleByName(const char* name, const double ll[2]) {
    return measure(name, ll, CS_csParallelScale, kNoScale);
}

double CS_csMeridianScaleByName(const char* name, const double ll[2]) {
    return measure(name, ll, CS_csMeridianScale, kNoScale);
}

// The result has three outcomes, so it must not be tested as a plain truth value: a negative error
// counts as true in C++.
int CS_csIsGeographic(const char* name) {
    const cs_CoordsysSetup_* system = systemNamed(name);
    return system ? system->isGeographic() : negatedLastError();
}

int CS_geocentricSetup(const char* ellipsoid) {
    // Cleared first, so that the previous ellipsoid does not stay in use when the new one cannot
    // be found.
    geocentricEllipsoid = {};
    return CS_elAxisAndE2(ellipsoid ? ellipsoid : "", geocentricEllipsoid.a, geocentricEllipsoid.e2) == 0 ? 0 : -1;
}

int CS_hlGeographicToGeocentric(double xyz[3], const double llh[3]) {
    if (geocentricEllipsoid.a == 0) return fail(Error::ShiftNotInitialized);
    CS_geographicToGeocentric(xyz, llh, geocentricEllipsoid.a, geocentricEllipsoid.e2);
    return 0;
}

int CS_hlGeocentricToGeographic(double llh[3], const double xyz[3]) {
    if (geocentricEllipsoid.a == 0) return fail(Error::ShiftNotInitialized);
    return CS_geocentricToGeographic(llh, xyz, geocentricEllipsoid.a, geocentricEllipsoid.e2);
}

int cs_mgrsSetUp(const char* ellipsoid, bool isAlternative) {
    // The old context is freed before the new one is built, and a failure leaves none, so later
    // calls report MgrsNotInitialized instead of using the former ellipsoid.
    processMgrs.reset();
    processMgrs = CS_mgrsCreateFromEllipsoid(ellipsoid ? ellipsoid : "", isAlternative);
    return processMgrs ? 0 : -1;
}

int CS_hlMgrsToGeographic(double ll[2], const char* text) {
    if (!processMgrs) return fail(Error::MgrsNotInitialized);
    return CS_mgrsToGeographic(*processMgrs, ll, text ? text : "");
}

int CS_hlMgrsFromGeographic(char* text, const double ll[2], int precision) {
    if (!processMgrs) return fail(Error::MgrsNotInitialized);
    // The caller's buffer must hold this many bytes: 16 for precision 5, which is five characters
    // for zone, band and square, ten digits and the terminating null, and 6 for precision 0. The
    // clamp bounds only the size; the precision itself is passed on as given.
    return CS_mgrsFromGeographic(*processMgrs, text, 2 * std::clamp(precision, 0, 5) + 6, ll, precision);
}

void CS_hlMgrsRelease() { processMgrs.reset(); }
