#include "wkt/reading/DictionaryNames.h"

#include <common/Format.h>
#include <common/NumberText.h>
#include <terravex/coordsys/Differences.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>
#include <terravex/naming/NameMapping.h>
#include <terravex/support/Units.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "wkt/Conventions.h"
#include "wkt/reading/DefinitionBuilder.h"

namespace {

using Key = std::optional<std::string>;
using IsKnown = int (*)(std::string_view);

Key keyOfEpsgCode(NameType type, std::uint32_t code) {
    return code != 0 ? mappedName(type, NameFlavour::Native, NameFlavour::Epsg, code) : std::nullopt;
}

// The number behind "EPSG ID " in a name, else 0.
std::uint32_t embeddedEpsgCode(std::string_view name) {
    constexpr std::string_view kMarker = "EPSG ID ";
    const std::size_t marker = name.find(kMarker);
    return marker == name.npos ? 0 : std::max(common::int32Prefix(name.substr(marker + kMarker.size())).value, 0);
}

// The record's name in the text, or else its present key, when that is a key of the dictionary.
template <class Record>
Key knownKeyOf(const Record& record, IsKnown isKnown) {
    for (const std::string_view name : {textOf(record.description), textOf(record.key)}) {
        if (isKnown(name) > 0) return std::string(name);
    }
    return std::nullopt;
}

// A datum's shift to WGS 84 in the terms of TOWGS84: translations, a rotation of the position vector and a scale. A
// datum at WGS 84 has a zero one; one that shifts by other means (a grid, a path) has none that a text could give.
std::optional<SevenParameters> towgs84Of(const cs_Dtdef_& datum) {
    using enum DatumMethod;
    SevenParameters shift{};
    if (isAnyOf(datum.method, {Wgs84, Nad83, Gda94, Nzgd2000, Rgf93, Etrf89})) return shift;
    if (!isAnyOf(datum.method, {Molodensky, ThreeParameter, Geocentric, BursaWolf, SevenParameter})) return {};
    std::ranges::copy(datum.shift.delta, shift.delta);
    if (!isAnyOf(datum.method, {BursaWolf, SevenParameter})) return shift;
    const double sense = datum.method == SevenParameter ? -1 : 1;
    std::ranges::transform(datum.shift.rotation, shift.rotation, [&](double angle) { return sense * angle; });
    shift.scale = datum.shift.scale;
    return shift;
}

// Whether the text's shift is that of the dictionary datum, to the digits that a text keeps of it.
bool isSameShift(const cs_Dtdef_& stored, const cs_Dtdef_& text) {
    const std::optional<SevenParameters> was = towgs84Of(stored), now = towgs84Of(text);
    if (!was || !now) return false;
    constexpr double kDelta = 0.0006, kRotation = 0.0005, kScale = 5e-6;  // metres, arc seconds, ppm
    const auto isNear = [](const double(&a)[3], const double(&b)[3], double tolerance) {
        return std::ranges::equal(a, b, [&](double x, double y) { return std::fabs(x - y) <= tolerance; });
    };
    return isNear(was->delta, now->delta, kDelta) && isNear(was->rotation, now->rotation, kRotation) &&
           std::fabs(was->scale - now->scale) <= kScale;
}

// For an object that only the registry knows.
std::string registryKey(std::uint32_t code) { return common::format("EPSG::%u", code); }

// Shows each system to `visit` until it returns false, in the order of the name list. A user's system hides the
// distributed one.
void forEachSystem(const std::function<bool(const cs_Csdef_&)>& visit) {
    const std::vector<std::string> directories = dictionaryDirectories();
    std::set<std::string, LessNoCase> hidden;
    bool goesOn = true;
    for (const std::string& directory : directories) {
        Dictionary<cs_Csdef_>::scan(Dictionary<cs_Csdef_>::path(directory), [&](const cs_Csdef_& system) {
            const bool isHidden = &directory == &directories.back() ? hidden.contains(textOf(system.key))
                                                                    : !hidden.emplace(system.key).second;
            goesOn = isHidden || visit(system);
            return goesOn;
        });
        if (!goesOn) return;
    }
}

class NameResolver {
public:
    // The datum's name is the text's whole name, which its record's description may hold only in part.
    NameResolver(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el, WktFlavor flavour, int findings, std::string datumName)
        : m_cs(cs),
          m_dt(dt),
          m_el(el),
          m_flavour(WktFlavourToNameFlavour(flavour)),
          m_findings(findings),
          m_datumName(std::move(datumName)) {}

    void run(bool nameSearch) {
        findEllipsoid();
        hasShift() ? findDatumWithShift() : findDatumWithoutShift();
        findSystem();
        if (nameSearch && m_isConsistent && (!m_found.system || (!m_found.ellipsoid && !m_found.datum)))
            searchDictionary();
        if (!m_found.system && (m_findings & kSystemKeyCut)) {
            if (const std::uint32_t code = epsgCodeOf(NameType::AnySystem, wktFullName(m_cs)))
                setText(m_cs.key, registryKey(code));
        }
        if (m_isConsistent) applyFoundKeys();
        linkRecords();
    }

private:
    struct Keys {
        Key system, datum, ellipsoid;
    };

    bool hasShift() const { return !(m_findings & kDatumWithoutShift); }

    Key mappedKeyOf(NameType type, std::string_view name, std::uint32_t epsgCode) const {
        const Key key = mappedName(type, NameFlavour::Native, m_flavour, name);
        return key ? key : keyOfEpsgCode(type, epsgCode);
    }

    std::uint32_t epsgCodeOf(NameType type, std::string_view name) const {
        const std::uint32_t code = NameMapperNameToNumberNarrow(type, NameFlavour::Epsg, m_flavour, name);
        return code != kNumberNotFound ? code : 0;
    }

    void findEllipsoid() {
        Key key = mappedKeyOf(NameType::Ellipsoid, m_el.description, m_el.epsgCode);
        if (!key) key = knownKeyOf(m_el, CS_elNameKnown);
        if (key && !isEllipsoidRead(*key)) key.reset();
        m_found.ellipsoid = key;
        if (!key && (m_findings & kEllipsoidKeyCut)) {
            if (const std::uint32_t code = epsgCodeOf(NameType::Ellipsoid, m_el.description)) key = registryKey(code);
        }
        if (!key) return;
        setText(m_el.key, *key);
        setText(m_dt.ellipsoid, *key);
    }

    // A datum's name in the text's flavour, else as ESRI and OGC writers spell it: "D_" and the registry's name with
    // blanks and punctuation as underscores, which is the OGC spelling once the prefix is gone. Texts mix the two, and
    // a text read in one flavour may name its datum in the other.
    Key mappedDatumKey() const {
        Key key = mappedKeyOf(NameType::Datum, m_datumName, m_dt.epsgCode);
        if (key || !m_datumName.starts_with("D_")) return key;
        const NameFlavour ogc = WktFlavourToNameFlavour(WktFlavor::Ogc);
        if (m_flavour != NameFlavour::Esri)
            key = mappedName(NameType::Datum, NameFlavour::Native, NameFlavour::Esri, m_datumName);
        if (!key) key = mappedName(NameType::Datum, NameFlavour::Native, ogc, std::string_view(m_datumName).substr(2));
        return key;
    }

    void findDatumWithShift() {
        Key key = mappedDatumKey();
        if (!key) key = keyOfEpsgCode(NameType::Datum, embeddedEpsgCode(m_datumName));
        if (!key) key = knownKeyOf(m_dt, CS_dtNameKnown);
        if (key && !isOnEllipsoidRead(*key)) key.reset();
        // A text that gives its own shift under a dictionary datum's name is another datum.
        if (key && !hasShiftOf(*key)) {
            key.reset();
            takeKeyOfItsOwn();
        }
        m_found.datum = key;
        if (!key && (m_findings & kDatumKeyCut)) {
            std::uint32_t code = epsgCodeOf(NameType::Datum, m_datumName);
            if (code == 0) code = embeddedEpsgCode(m_datumName);
            if (code != 0) key = registryKey(code);
        }
        if (key) setText(m_dt.key, *key);
    }

    void findDatumWithoutShift() {
        Key& key = m_found.datum;
        key = mappedDatumKey();
        if (!key) key = knownKeyOf(m_dt, CS_dtNameKnown);
        if (!key) key = keyOfEpsgCode(NameType::Datum, embeddedEpsgCode(m_datumName));
        if (!key) return;
        if (textOf(m_cs.datum).empty()) return setText(m_cs.ellipsoid, m_el.key);
        const Owned<cs_Dtdef_> stored = CS_dtDictGet(*key);
        if (!stored) return;
        m_isConsistent = wktEllipsoidsMatch(stored->ellipsoid, m_el);
        if (m_isConsistent) {
            setText(m_dt.ellipsoid, stored->ellipsoid);
            key = stored->key;
        }
        takeShiftFrom(*stored);
    }

    // A name or code of the text that the dictionary holds with other radii stands for another object.
    bool isEllipsoidRead(const std::string& key) const { return !CS_elDictGet(key) || wktEllipsoidsMatch(key, m_el); }

    // Unlike any dictionary datum's, so that nothing takes the dictionary's shift for it by its key: the text's name,
    // marked when it is a dictionary key.
    void takeKeyOfItsOwn() {
        constexpr int kMostTries = 100;
        const std::string name(textOf(m_dt.key));
        for (int attempt = 1; CS_dtNameKnown(textOf(m_dt.key)) > 0 && attempt <= kMostTries; ++attempt) {
            const std::string mark = attempt == 1 ? "-WKT" : common::format("-WKT%d", attempt);
            setText(m_dt.key, name.substr(0, kKeySize - 1 - mark.size()) + mark);
        }
    }

    bool hasShiftOf(const std::string& key) const {
        const Owned<cs_Dtdef_> stored = CS_dtDictGet(key);
        return !stored || isSameShift(*stored, m_dt);
    }

    bool isOnEllipsoidRead(const std::string& key) const {
        const Owned<cs_Dtdef_> stored = CS_dtDictGet(key);
        return !stored || wktEllipsoidsMatch(stored->ellipsoid, m_el);
    }

    // The datum keeps only the names that it has from the text.
    void takeShiftFrom(cs_Dtdef_ stored) {
        std::ranges::copy(m_dt.key, stored.key);
        std::ranges::copy(m_dt.ellipsoid, stored.ellipsoid);
        std::ranges::copy(m_dt.description, stored.description);
        setText(stored.source, "Obtained from dictionary by mapping the WKT datum name.");
        stored.wktFlavor = m_dt.wktFlavor;
        m_dt = stored;
    }

    void findSystem() {
        const NameType type =
            equalsNoCase(m_cs.projection, "LL") ? NameType::GeographicSystem : NameType::ProjectedSystem;
        m_found.system = mappedKeyOf(type, wktFullName(m_cs), m_cs.epsgCode);
        if (!m_found.system) m_found.system = knownKeyOf(m_cs, CS_csNameKnown);
        if (type == NameType::GeographicSystem && m_found.system && !isSameFrame(*m_found.system))
            m_found.system.reset();
    }

    // Texts often name a geographic system after its datum ("GCS_WGS_1984"), whatever its prime meridian and unit, so
    // the name alone would take a system at Paris in grads for the one at Greenwich in degrees.
    bool isSameFrame(const std::string& key) const {
        constexpr double kMeridianTolerance = 1e-7;  // degrees, as texts round a meridian to 8 decimals
        constexpr double kUnitTolerance = 1e-9;
        const Owned<cs_Csdef_> stored = CS_csDictGet(key);
        if (!stored) return true;
        const double unit = CS_unitFactor(UnitType::Angular, textOf(stored->unit));
        return std::fabs(stored->originLongitude - m_cs.originLongitude) < kMeridianTolerance &&
               std::fabs(unit - m_cs.unitScale) < kUnitTolerance * unit;
    }

    // A legacy system is taken only for want of another.
    void searchDictionary() {
        Keys equal = m_found;
        forEachSystem([&](const cs_Csdef_& candidate) {
            if (CS_csDiffReport(candidate, m_cs) != 0) return true;
            const Key ellipsoid = ellipsoidIfSameDatum(candidate);
            if (!ellipsoid || !isSameEllipsoid(*ellipsoid)) return true;
            equal = {candidate.key, m_found.datum, m_found.ellipsoid ? m_found.ellipsoid : ellipsoid};
            if (!equal.datum && !textOf(candidate.datum).empty()) equal.datum = candidate.datum;
            setText(m_cs.key, candidate.key);
            return textOf(candidate.group) == "LEGACY";
        });
        m_found = equal;
    }

    // The candidate's ellipsoid, provided that it is on the text's datum. Without a shift, only a name can tell that.
    Key ellipsoidIfSameDatum(const cs_Csdef_& candidate) const {
        if (m_found.datum && !equalsNoCase(*m_found.datum, candidate.datum)) return std::nullopt;
        if (textOf(candidate.datum).empty()) return textOf(m_cs.ellipsoid).empty() ? Key() : Key(candidate.ellipsoid);
        const Owned<cs_Dtdef_> datum = CS_dtDictGet(candidate.datum);
        const bool isSame = datum && (m_found.datum || (hasShift() && CS_dtDiffReport(*datum, m_dt) == 0));
        return isSame ? Key(datum->ellipsoid) : Key();
    }

    bool isSameEllipsoid(const std::string& key) const {
        const Owned<cs_Eldef_> ellipsoid = CS_elDictGet(key);
        return ellipsoid &&
               ((m_found.ellipsoid && equalsNoCase(*m_found.ellipsoid, key)) || CS_elDiffReport(*ellipsoid, m_el) == 0);
    }

    void applyFoundKeys() {
        if (m_found.datum) setText(m_dt.key, *m_found.datum);
        if (!m_found.system || !m_found.ellipsoid) return;
        setText(m_cs.key, *m_found.system);
        setText(m_el.key, *m_found.ellipsoid);
        if (m_found.datum) return;
        const Owned<cs_Csdef_> stored = CS_csDictGet(*m_found.system);
        if (stored && textOf(stored->datum).empty()) setText(m_dt.key, "");
    }

    void linkRecords() {
        const bool hasDatum = !textOf(m_dt.key).empty();
        setText(m_cs.datum, m_dt.key);
        setText(m_dt.ellipsoid, hasDatum ? m_el.key : "");
        if (!hasDatum) setText(m_cs.ellipsoid, m_el.key);
    }

    cs_Csdef_& m_cs;
    cs_Dtdef_& m_dt;
    cs_Eldef_& m_el;
    NameFlavour m_flavour;
    int m_findings;
    std::string m_datumName;
    Keys m_found;
    bool m_isConsistent = true;  // false when the dictionary has the text's datum on another ellipsoid
};

// A PROJCS without parameters stands for the dictionary's system of its name. False, with the records unchanged, when
// there is none.
bool readByNameOnly(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root) {
    if (root.getKind() != WktElementKind::ProjCs || root.namedParameterCount() != 0) return false;
    const Key key =
        mappedName(NameType::ProjectedSystem, NameFlavour::Native, WktFlavourToNameFlavour(flavour), root.getName());
    const Owned<cs_Csdef_> system = key ? CS_csDictGet(*key) : nullptr;
    if (!system) return false;
    const Owned<cs_Dtdef_> datum = textOf(system->datum).empty() ? ownedCopy(cs_Dtdef_{}) : CS_dtDictGet(system->datum);
    if (!datum) return false;
    const Owned<cs_Eldef_> ellipsoid =
        CS_elDictGet(textOf(system->datum).empty() ? system->ellipsoid : datum->ellipsoid);
    if (!ellipsoid) return false;
    cs = *system;
    dt = *datum;
    el = *ellipsoid;
    setText(cs.description, root.getName());
    setText(cs.source, "Extracted from WKT by name only; description carries WKT name.");
    return true;
}

}  // namespace

int wktMapToDictionaryNames(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root,
                            bool nameSearch) {
    if (flavour == WktFlavor::Oracle && root.detectFlavour() == WktFlavor::Oracle9) flavour = WktFlavor::Oracle9;
    int findings = flavour == WktFlavor::None ? -1 : wktBuildCsDefinition(cs, dt, el, flavour, root);
    if (flavour != WktFlavor::None && readByNameOnly(cs, dt, el, flavour, root)) return 0;
    if (findings < 0) {
        const WktFlavor detected = root.detectFlavour();
        if (detected == WktFlavor::Undetermined)
            return flavour == WktFlavor::None ? int{fail(Error::WktFlavour, root.getName())} : -1;
        flavour = detected;
        findings = wktBuildCsDefinition(cs, dt, el, flavour, root);
        if (readByNameOnly(cs, dt, el, flavour, root)) return 0;
    }
    if (findings < 0) return -1;
    const TrcWktElement* datum = root.findByKind(WktElementKind::Datum);
    NameResolver(cs, dt, el, flavour, findings, std::string(datum ? datum->getName() : textOf(dt.description)))
        .run(nameSearch);
    return 0;
}

bool wktEllipsoidsMatch(std::string_view key, const cs_Eldef_& el) {
    constexpr double kTolerance = 0.005;
    const Owned<cs_Eldef_> stored = CS_elDictGet(key);
    return stored && std::fabs(stored->equatorialRadius - el.equatorialRadius) < kTolerance &&
           std::fabs(stored->polarRadius - el.polarRadius) < kTolerance;
}
