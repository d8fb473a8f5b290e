/*
 * Puts checks and lookups on top of the generic dictionaries of systems, datums, ellipsoids and
 * geodetic paths. Datums and ellipsoids pass the same kind of plausibility test on the way in and
 * on the way out, so the functions that build on CS_dtDictGet and CS_elDictGet work with checked
 * numbers. Queries about a system go through systemText, and those that need the figure of the
 * earth go on from system to datum to ellipsoid.
 */
#include <common/Format.h>
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>
#include <terravex/support/Angles.h>

#include <map>

namespace {

bool isEarthRadius(double radius) { return radius >= 6000000.0 && radius <= 7000000.0; }

// Tests the four numbers against each other, and makes a sphere of what nearly is one.
bool settleShape(cs_Eldef_& ellipsoid, double mostFlattening, bool fillIn) {
    // The flattening f is worked out from the radii and is the measure for the rest. Radii of
    // 6378137 and 6378136.8 give about 3e-8, below kSphere, so the polar radius is overwritten and
    // both shape numbers become 0, whatever fillIn says. A polar radius above the equatorial one
    // is refused.
    constexpr double kSphere = 1e-7, kMostEccentricity = 0.2, kAgreement = 1e-8;
    if (!isEarthRadius(ellipsoid.equatorialRadius) || !isEarthRadius(ellipsoid.polarRadius)) return false;
    const double f = 1 - ellipsoid.polarRadius / ellipsoid.equatorialRadius;
    if (f < 0 || f > mostFlattening) return false;
    if (f < kSphere) {
        ellipsoid.polarRadius = ellipsoid.equatorialRadius;
        ellipsoid.flattening = ellipsoid.eccentricity = 0;
        return true;
    }
    const double e = std::sqrt(2 * f - f * f);
    // Only numbers that are zero or negative are filled in. A positive one stays as given and must
    // agree with the radii to within 1e-8.
    if (fillIn && ellipsoid.flattening <= 0) ellipsoid.flattening = f;
    if (fillIn && ellipsoid.eccentricity <= 0) ellipsoid.eccentricity = e;
    return e <= kMostEccentricity && std::fabs(e - ellipsoid.eccentricity) <= kAgreement &&
           std::fabs(f - ellipsoid.flattening) <= kAgreement;
}

// Field is a member pointer or a callable. The text is copied before the definition is released;
// nullopt means that the system could not be had, while an empty string is an empty field.
template <class Field>
std::optional<std::string> systemText(std::string_view name, Field field) {
    const Owned<cs_Csdef_> system = CS_csDictGet(name);
    if (!system) return std::nullopt;
    return std::invoke(field, *system);
}

// On failure the caller's copy is left untouched.
template <class Record>
int copyOut(const Owned<Record>& definition, Record& copy) {
    if (!definition) return negatedLastError();
    copy = *definition;
    return 0;
}

// Stops at the first failure; dictionaries created before it remain.
template <class... Records>
bool createAll(const std::string& directory) {
    return ((Dictionary<Records>::create(directory) == 0) && ...);
}

}  // namespace

// The limits apply to the size of each number, whatever its sign. A NaN fails every comparison and
// so is refused.
bool CS_dtHasEarthlyShift(const cs_Dtdef_& datum) {
    const auto isModest = [](double value) { return std::fabs(value) <= 50000.0; };
    const SevenParameters& shift = datum.shift;
    return std::ranges::all_of(shift.delta, isModest) && std::ranges::all_of(shift.rotation, isModest) &&
           std::fabs(shift.scale) <= 2000.0;
}

int createEmptyDictionaries(const std::string& directory) {
    const bool isDone = createAll<cs_Csdef_, cs_Dtdef_, cs_Eldef_, cs_GeodeticPath_, cs_GeodeticTransform_, cs_Vcsdef_,
                                  cs_Vdtdef_, cs_VerticalTransform_>(directory);
    return isDone ? createCategoryFile(directory + "/Category.CSD") : -1;
}

Owned<cs_Dtdef_> CS_dtDictGet(std::string_view name) {
    Owned<cs_Dtdef_> datum = Dictionary<cs_Dtdef_>::get(name);
    if (!datum || CS_dtHasEarthlyShift(*datum)) return datum;
    return fail(Error::InvalidDatum, name);
}

// Applies the test of CS_dtDictGet before storing, so a datum that could not be read back is not
// written.
int CS_dtDictPut(cs_Dtdef_& datum) {
    if (!CS_dtHasEarthlyShift(datum)) return fail(Error::InvalidDatum, textOf(datum.key));
    return Dictionary<cs_Dtdef_>::update(datum);
}

Owned<cs_Eldef_> CS_elDictGet(std::string_view name) {
    Owned<cs_Eldef_> ellipsoid = Dictionary<cs_Eldef_>::get(name);
    // With 1.0 the flattening limit never decides, since the allowed radii keep it below 0.15; the
    // eccentricity limit of 0.2 does, at a flattening of about 0.0202. Nothing is filled in, so a
    // stored zero for a flattened ellipsoid is an error.
    if (ellipsoid && !settleShape(*ellipsoid, 1.0, false)) return fail(Error::InvalidEllipsoid, name);
    return ellipsoid;
}

// Stricter than reading, with a flattening of at most 0.004. The caller's record is changed in
// place: it may come back with numbers filled in or as an exact sphere.
int CS_elDictPut(cs_Eldef_& ellipsoid) {
    if (!settleShape(ellipsoid, 0.004, true)) return fail(Error::InvalidEllipsoid, textOf(ellipsoid.key));
    return Dictionary<cs_Eldef_>::update(ellipsoid);
}

Owned<cs_GeodeticPath_> CS_gpFindByDatums(Direction& direction, std::string_view source, std::string_view target) {
    using Paths = Dictionary<cs_GeodeticPath_>;
    direction = Direction::None;
    if (!CS_keyNameCheck(source) || !CS_keyNameCheck(target) || CS_dictionaryDirGet().empty()) return nullptr;
    Owned<cs_GeodeticPath_> best;
    const auto consider = [&](const cs_GeodeticPath_& path) {
        const bool isExact = equalsNoCase(path.sourceDatum, source) && equalsNoCase(path.targetDatum, target);
        const bool isReverse =
            path.reversible && equalsNoCase(path.sourceDatum, target) && equalsNoCase(path.targetDatum, source);
        // An exact path replaces a reverse one found earlier, and among reverse ones the first
        // stays. Asked for A to B, a reversible B to A gives Inverse until a stored A to B turns
        // it into Forward and ends the scan.
        if (isExact || (isReverse && !best)) {
            best = ownedCopy(path);
            direction = isExact ? Direction::Forward : Direction::Inverse;
        }
        return !isExact;
    };
    // A damaged record whose datums are sound names and another pair's is no path of this pair. One that may be
    // stands in the way: no other chain takes its place.
    const auto isOtherPair = [&](const cs_GeodeticPath_& stored) {
        // A name that fills its whole field has no terminator and is not taken as sound.
        const auto datum = [](const char(&field)[sizeof stored.sourceDatum]) -> std::optional<std::string_view> {
            const std::string_view name = textOf(field);
            return name.size() < sizeof field ? CS_keyNameCheck(name) : std::nullopt;
        };
        const std::optional<std::string_view> from = datum(stored.sourceDatum), to = datum(stored.targetDatum);
        return from && to && !(equalsNoCase(*from, source) && equalsNoCase(*to, target)) &&
               !(equalsNoCase(*from, target) && equalsNoCase(*to, source));
    };
    for (const std::string& directory : dictionaryDirectories()) {
        if (Paths::scan(Paths::path(directory), consider, isOtherPair) == Paths::Scan::Damaged) return nullptr;
        // A directory whose file cannot be opened is passed over, so its error must not linger. An
        // inverse path does not end the search, since the next directory may hold the exact one.
        CS_lastErrorCode = Error::None;
        if (direction == Direction::Forward) break;
    }
    if (!best) fail(Error::NoStoredPath, datumPairText(source, target));
    return best;
}

std::string datumPairText(std::string_view source, std::string_view target) {
    return common::format("'%s' to '%s'", std::string(source).c_str(), std::string(target).c_str());
}

// Nullopt means that the dictionary could not be scanned, an empty string that no system suits the
// datum. A suitable one has the projection LL, origin longitude 0 and the unit DEGREE.
std::optional<std::string> CS_geographicCsForDatum(std::string_view datum) {
    if (equalsNoCase(datum, "WGS84") && CS_csNameKnown("LL84") != 0) return "LL84";
    // A writer asks for every system it writes, so one pass finds the first of each datum.
    using FirstOfDatum = std::map<std::string, std::string, LessNoCase>;
    static BuiltFrom<cs_Csdef_, FirstOfDatum> firstOfDatum;
    const FirstOfDatum* systems = firstOfDatum.get([](FirstOfDatum& first) {
        return scanSystemDictionary([&](const cs_Csdef_& system) {
            if (*system.datum && equalsNoCase(system.projection, "LL") && system.originLongitude == 0 &&
                equalsNoCase(system.unit, "DEGREE")) {
                // emplace leaves an existing entry alone, which is what keeps the first system of
                // each datum.
                first.emplace(system.datum, system.key);
            }
            return true;
        });
    });
    if (!systems) return std::nullopt;
    const auto found = systems->find(datum);
    return found == systems->end() ? std::string() : found->second;
}

// Reads only the directory that CS_dictionaryDirGet names. When the result is false, visit may
// already have seen some of the records.
bool scanSystemDictionary(const std::function<bool(const cs_Csdef_&)>& visit) {
    using Systems = Dictionary<cs_Csdef_>;
    const std::string directory = CS_dictionaryDirGet();
    return !directory.empty() && Systems::scan(Systems::path(directory), visit) == Systems::Scan::Done;
}

std::optional<std::string> CS_csDatumName(std::string_view name) { return systemText(name, &cs_Csdef_::datum); }
std::optional<std::string> CS_csDescription(std::string_view name) { return systemText(name, &cs_Csdef_::description); }
std::optional<std::string> CS_csSource(std::string_view name) { return systemText(name, &cs_Csdef_::source); }
std::optional<std::string> CS_csUnitName(std::string_view name) { return systemText(name, &cs_Csdef_::unit); }

std::optional<std::string> CS_csEllipsoidName(std::string_view name) {
    return systemText(name, [](const cs_Csdef_& system) -> std::string {
        // The datum takes precedence over the system's own ellipsoid. If it cannot be read the
        // result is an empty string, not nullopt.
        if (!*system.datum) return system.ellipsoid;
        const Owned<cs_Dtdef_> datum = CS_dtDictGet(system.datum);
        return datum ? datum->ellipsoid : "";
    });
}

std::optional<std::string> CS_csReferenceText(std::string_view name) {
    return systemText(name, [](const cs_Csdef_& system) {
        return *system.datum ? std::string("Datum: ") + system.datum : std::string("Ellipsoid: ") + system.ellipsoid;
    });
}

// The geometric mean of the two principal radii of curvature, at a latitude in degrees; 0 means
// failure. With a = 6378137 and e2 = 0.00669438 it is about 6356752 at the equator and 6399594 at
// the poles, and on a sphere it is a everywhere.
double CS_csMeanRadius(std::string_view name, double latitude) {
    const std::optional<std::string> ellipsoid = CS_csEllipsoidName(name);
    double a = 0, e2 = 0;
    if (!ellipsoid || CS_elAxisAndE2(*ellipsoid, a, e2) != 0) return 0;
    return a * std::sqrt(1 - e2) / (1 - e2 * square(std::sin(latitude * kDegree)));
}

int CS_csDefCopy(std::string_view name, cs_Csdef_& copy) { return copyOut(CS_csDictGet(name), copy); }
int CS_dtDefCopy(std::string_view name, cs_Dtdef_& copy) { return copyOut(CS_dtDictGet(name), copy); }
int CS_elDefCopy(std::string_view name, cs_Eldef_& copy) { return copyOut(CS_elDictGet(name), copy); }

// Both outputs keep their values on failure. The square comes from the stored eccentricity, which
// CS_elDictGet has checked against the radii or set to 0 for a near sphere.
int CS_elAxisAndE2(std::string_view name, double& equatorialRadius, double& eccentricitySquared) {
    const Owned<cs_Eldef_> ellipsoid = CS_elDictGet(name);
    if (!ellipsoid) return negatedLastError();
    equatorialRadius = ellipsoid->equatorialRadius;
    eccentricitySquared = square(ellipsoid->eccentricity);
    return 0;
}
