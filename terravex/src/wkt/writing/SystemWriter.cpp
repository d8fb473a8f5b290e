/*
 * Turns a coordinate system definition into the text of a GEOGCS or PROJCS element. A system is
 * first resolved to its projection row, datum and ellipsoid, then elementOf puts the parts
 * together, and an empty optional carries a refusal up from any step. A projection that the
 * flavour does not have is refused by systemElement, while csToWkt may write the whole element in
 * the native flavour instead and can tell the caller so by its result.
 */
#include "wkt/writing/SystemWriter.h"

#include <common/Format.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Units.h>
#include <terravex/wkt/WktWriter.h>

#include "wkt/Conventions.h"
#include "wkt/writing/ParameterWriter.h"

namespace {

using enum ProjectionCode;

bool isNativeOnly(ProjectionCode code) { return isAnyOf(code, {Osterous, Krovak95, Modpc}); }

// Esri adds projections of its own to the list that it shares with Oracle. For the other flavours,
// Oracle9 among them, nothing is foreign.
bool isForeignTo(WktFlavor flavour, ProjectionCode code) {
    const bool isEsri = flavour == WktFlavor::Esri;
    if (isEsri && isAnyOf(code, {Systm34, Systm3499, Systm3401, TmSnyder, Trmrkrg})) return true;
    return (isEsri || flavour == WktFlavor::Oracle) &&
           isAnyOf(code, {Sotm, Rskewc, Rskewo, LmWccs, TmWccs, LmMndot, TmMndot, Obqcyl, Ostn97, Ostn02});
}

// Each three parameters may define one, by its western and eastern edges in the first and the third.
bool hasLobes(const cs_Csdef_& cs) {
    // Slots 0 and 2 belong to the first lobe, 3 and 5 to the second. A middle parameter that is
    // set alone does not count. Reading slot + 2 stays inside the array only while its length is a
    // multiple of three.
    for (std::size_t slot = 0; slot < std::size(cs.parameters); slot += 3) {
        if (cs.parameters[slot] != 0 || cs.parameters[slot + 2] != 0) return true;
    }
    return false;
}

// Whether any text would describe another system.
bool isInexpressible(const cs_Csdef_& cs, ProjectionCode code) {
    // A map scale of 0 counts as not set, like 1; another one, such as 2, has no place in the
    // text. Geographic systems are exempt from that test.
    return isAnyOf(code, {Tmaf, Lmaf, AzmedElev, Mstero, Bipolar, Hom1uv, Hom2uv}) ||
           (code != Ll && cs.mapScale != 0 && cs.mapScale != 1) ||
           (isAnyOf(code, {Sinus, Mollweid, Goode}) && hasLobes(cs));
}

const char* primeMeridianName(double longitude) {
    struct Meridian {
        const char* name;
        double longitude;
        double tolerance = 0.01;
    };
    // The first match wins, so FerroPrecise must stand before Ferro: they lie about 0.00007
    // degrees apart, within Ferro's tolerance of 0.01. With 1e-5, -17.666593 is taken as
    // FerroPrecise, and -17.666667 falls through to Ferro.
    constexpr Meridian kMeridians[] = {{"Bogota", -74.08175},          {"FerroPrecise", -17.6665931666667, 1e-5},
                                       {"Ferro", -17.666666666666668}, {"Lisbon", -9.13190611111111},
                                       {"Madrid", -3.68793888888889},  {"Greenwich", 0},
                                       {"Paris", 2.337229166666667},   {"Brussels", 4.367975},
                                       {"Bern", 7.439583333333333},    {"Oslo", 10.72291666666667},
                                       {"Rome", 12.45233333333333},    {"Stockholm", 18.05082777777778},
                                       {"Jakarta", 106.8077194444444}};
    for (const Meridian& meridian : kMeridians) {
        if (std::fabs(longitude - meridian.longitude) < meridian.tolerance) return meridian.name;
    }
    return "Unnamed";
}

// Without axes, a Krovak text stands for a southing and a westing: there even the usual ones are written.
std::string axisElements(int quadrant, ProjectionCode code, WktFlavor flavour) {
    const bool isKrovak = code == Krovak && flavour != WktFlavor::Esri;
    // The result begins with a comma, or is empty, so that callers can append it straight after
    // the unit.
    if ((quadrant == 0 || quadrant == 1) && !isKrovak) return {};
    // Only Krovak gets here with 0. A number beyond 4 either way, such as 7, gets the axes of
    // quadrant 1, but written out.
    if (quadrant == 0 || std::abs(quadrant) > 4) quadrant = 1;
    const int flags = quadrantCode(code == Sotm ? oppositeQuadrant(quadrant) : quadrant);
    const auto axis = [](const char* name, const char* direction) {
        return common::format(",AXIS[\"%s\",%s]", name, direction);
    };
    const std::string x = axis(code == Ll ? "Lon" : "X", flags & kNegateX ? "WEST" : "EAST");
    const std::string y = axis(code == Ll ? "Lat" : "Y", flags & kNegateY ? "SOUTH" : "NORTH");
    return flags & kSwapAxes ? y + x : x + y;
}

// A system with the records that it refers to.
struct System {
    // The system and the row are only referred to and must outlive this. The datum and ellipsoid
    // are copies, because a record read from the dictionary is freed when resolve returns.
    const cs_Csdef_& cs;
    const cs_ProjectionRow_& row;
    std::optional<cs_Dtdef_> datum;
    cs_Eldef_ ellipsoid;
    bool isDatumGiven;  // else it is the dictionary's, known by its key
};

// The system's datum key is looked up only if the caller passes no datum. A passed ellipsoid must
// be the one that the datum names, whatever the case of its letters.
std::optional<System> resolve(const cs_Csdef_& cs, const cs_Dtdef_* dt, const cs_Eldef_* el) {
    const bool isDatumGiven = dt != nullptr;
    Owned<cs_Dtdef_> storedDatum;
    if (!dt && !textOf(cs.datum).empty()) {
        storedDatum = CS_dtDictGet(textOf(cs.datum));
        dt = storedDatum.get();
        if (!dt) return refuseToWrite(Error::NoReference, textOf(cs.key));
    }
    if (dt && el && !equalsNoCase(textOf(dt->ellipsoid), textOf(el->key)))
        return refuseToWrite(Error::WktInconsistent, textOf(cs.key));
    // The row's key must equal the name exactly; a looser match is refused as unknown.
    const cs_ProjectionRow_* row = findProjection(textOf(cs.projection));
    if (!row || row->key != textOf(cs.projection))
        return refuseToWrite(Error::UnknownProjection, textOf(cs.projection));
    if (dt) {
        const std::optional<cs_Eldef_> ellipsoid = ellipsoidOf(*dt, el);
        return ellipsoid ? std::optional(System{cs, *row, *dt, *ellipsoid, isDatumGiven}) : std::nullopt;
    }
    // Without a datum the ellipsoid is the caller's, else the system's own, else WGS84.
    const Owned<cs_Eldef_> ellipsoid =
        el ? ownedCopy(*el) : CS_elDictGet(textOf(cs.ellipsoid).empty() ? "WGS84" : textOf(cs.ellipsoid));
    if (!ellipsoid) return refuseToWrite(Error::NoReference, textOf(cs.key));
    return System{cs, *row, std::nullopt, *ellipsoid, false};
}

// What each flavour calls the geographic system on a datum.
std::string geographicNameFrom(WktFlavor flavour, const std::string& datum) {
    // "D_Paris" becomes "GCS_Paris" for Esri, and "Paris (EPSG ID 1)" becomes "Paris" for Oracle;
    // a name without the suffix stays whole.
    switch (flavour) {
        case WktFlavor::Esri: return "GCS_" + datum.substr(datum.starts_with("D_") ? 2 : 0);
        case WktFlavor::Oracle9: return common::format("Longitude / Latitude (%s)", datum.c_str());
        case WktFlavor::Oracle: return datum.substr(0, datum.find(" (EPSG ID "));
        default: return datum;
    }
}

// A name made from the datum's reads back as the datum's own geographic system, which is at Greenwich in degrees.
bool isAtGreenwichInDegrees(const cs_Csdef_& cs) {
    return cs.originLongitude == 0 && CS_unitFactor(UnitType::Angular, textOf(cs.unit)) == 1;
}

// Looks for a key first: a geographic system's own, else that of the geographic system for the
// datum, else the datum key. If the style maps names, the flavour's name for that key comes first,
// then one made from the datum's name. The key itself is the last resort.
std::string geographicName(const WktStyle& style, const System& system) {
    const std::string_view datumKey = system.datum ? textOf(system.datum->key) : "";
    const std::string_view datum =
        system.isDatumGiven ? style.ownName(datumKey, textOf(system.datum->description)) : datumKey;
    std::string key =
        system.row.code == Ll ? std::string(textOf(system.cs.key)) : CS_geographicCsForDatum(datum).value_or("");
    if (key.empty()) key = textOf(system.cs.datum);
    if (!style.mapsNames()) return key;
    if (const WktText name = style.nameOf(NameType::GeographicSystem, key)) return *name;
    if (system.row.code == Ll && !isAtGreenwichInDegrees(system.cs)) return key;
    const WktText datumName = style.nameOf(NameType::Datum, datum);
    return datumName ? geographicNameFrom(style.flavour(), *datumName) : key;
}

// Krovak's longitudes count from its origin, unless that is written as a parameter.
std::string primeMeridianElement(const WktStyle& style, const System& system, double degreesPerUnit) {
    const double longitude = system.cs.originLongitude;
    const bool hasOwn = system.row.code == Ll || (system.row.code == Krovak && style.flavour() != WktFlavor::Native);
    if (!hasOwn || longitude == 0) return "PRIMEM[\"Greenwich\",0]";
    // The name is found in degrees, before the division. With a unit of 0.9 degrees, Paris at
    // 2.337229166666667 is written as 2.5969212962963 by a flavour that uses the system's unit.
    return common::format("PRIMEM[\"%s\",%18.13f]", primeMeridianName(longitude),
                          hasPrimeMeridianInOwnUnit(style.flavour()) ? longitude / degreesPerUnit : longitude);
}

WktText geographicElement(const WktStyle& style, const System& system) {
    const bool isGeographic = system.row.code == Ll;
    const std::string_view unitKey = isGeographic ? textOf(system.cs.unit) : "DEGREE";
    // Below a projected system the angles are in degrees, whatever the system's own unit, which is
    // a length.
    const double factor = isGeographic ? CS_unitFactor(UnitType::Angular, unitKey) : 1;
    if (factor == 0) return refuseToWrite(Error::WktUnitUnnamed, unitKey);
    const std::string unitName =
        escaped(style.nameOf(NameType::AngularUnit, unitKey).value_or(std::string(isGeographic ? unitKey : "Degree")));
    // The text wants radians per unit: 0.9 degrees give 0.01570796326795.
    const std::string unit = isGeographic ? common::format("UNIT[\"%s\",%.14f]", unitName.c_str(), factor * kDegree)
                                          : common::format("UNIT[\"%s\",0.017453292519943295]", unitName.c_str());
    const std::string datum = system.datum
                                  ? datumElement(style, *system.datum, system.ellipsoid)
                                  : common::format("DATUM[\"\",%s]", spheroidElement(style, system.ellipsoid).c_str());
    return common::format("GEOGCS[\"%s\",%s,%s,%s%s]", escaped(geographicName(style, system)).c_str(), datum.c_str(),
                          primeMeridianElement(style, system, factor).c_str(), unit.c_str(),
                          isGeographic ? axisElements(system.cs.quadrant, Ll, style.flavour()).c_str() : "");
}

WktText elementOf(const WktStyle& style, const System& system) {
    const cs_Csdef_& cs = system.cs;
    if (isInexpressible(cs, system.row.code)) return refuseToWrite(Error::WktProjectionUnnamed, system.row.key);
    if (system.row.code == Ll) return geographicElement(style, system);
    // Each part is made only if the one before succeeded, so the first refusal ends the work and
    // later parts cannot report another error over it.
    const WktText projection = projectionElements(style, system.row, cs, system.ellipsoid);
    const WktText unit = projection ? linearUnitElement(style, textOf(cs.unit)) : std::nullopt;
    const WktText geographic = unit ? geographicElement(style, system) : std::nullopt;
    if (!geographic) return std::nullopt;
    const std::string name = style.name(NameType::ProjectedSystem, textOf(cs.key), textOf(cs.description));
    return common::format("PROJCS[\"%s\",%s,%s,%s%s]", escaped(name).c_str(), geographic->c_str(), projection->c_str(),
                          unit->c_str(), axisElements(cs.quadrant, system.row.code, style.flavour()).c_str());
}

bool needsNative(WktFlavor flavour, ProjectionCode code) { return isNativeOnly(code) || isForeignTo(flavour, code); }

}  // namespace

WktText systemElement(const WktStyle& style, const cs_Csdef_& cs, const cs_Dtdef_* dt, const cs_Eldef_* el) {
    const std::optional<System> system = resolve(cs, dt, el);
    if (!system) return std::nullopt;
    if (needsNative(style.flavour(), system->row.code))
        return refuseToWrite(Error::WktProjectionUnnamed, system->row.key);
    return elementOf(style, *system);
}

int csToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Csdef_* cs, const cs_Dtdef_* dt,
            const cs_Eldef_* el, std::uint16_t flags) {
    if (!cs) return fail(Error::Internal, "CS_cs2Wkt:1");
    const WktStyle style(flavour, flags & kWktMapNames);
    const cs_ProjectionRow_* row = findProjection(textOf(cs->projection));
    // An unknown projection also goes this way, so that resolve reports it. Without
    // kWktAllowNative, systemElement refuses what only the native flavour can express.
    if (!(flags & kWktAllowNative) || !row || !needsNative(style.flavour(), row->code)) {
        return writeText(out, size, __func__, [&] { return systemElement(style, *cs, dt, el); });
    }
    const int result = writeText(out, size, __func__, [&] {
        // Calls elementOf directly, since systemElement would refuse the native-only projections
        // in any flavour.
        const std::optional<System> system = resolve(*cs, dt, el);
        return system ? elementOf(WktStyle(WktFlavor::Native, style.mapsNames()), *system) : std::nullopt;
    });
    // For a projection that is merely foreign to the flavour, success is always reported as
    // kWktWrittenNative. For a native-only one it stays 0 unless kWktReportNative is set. A
    // failure passes through unchanged.
    return result == 0 && (!isNativeOnly(row->code) || (flags & kWktReportNative)) ? kWktWrittenNative : result;
}
