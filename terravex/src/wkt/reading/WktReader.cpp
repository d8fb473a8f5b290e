/*
 * Reads WKT text into system, datum and ellipsoid records. A text is parsed into a tree of
 * elements, which is then mapped onto the records; storing them adds a step that gives them the
 * caller's keys, links them by those keys and puts them in the dictionary. A GEOGTRAN takes its
 * own path: the datum comes from its source system, the shift from its method and parameters. The
 * checks of a text's kind and of its brackets fill no records.
 */
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/wkt/WktReader.h>

#include "wkt/Conventions.h"
#include "wkt/reading/DefinitionBuilder.h"
#include "wkt/reading/DictionaryNames.h"
#include "wkt/reading/ParameterValues.h"

namespace {

using enum WktElementKind;

// The dictionary's seven-parameter method turns the coordinate frame.
int setGeogtranShift(cs_Dtdef_& dt, const TrcWktElement& root) {
    const TrcWktElement* method = root.childByKind(Method);
    if (!method) return fail(Error::GeogtranNoMethod, root.getName());
    const bool onlyMoves = equalsNoCase(method->getName(), "Geocentric_Translation");
    const bool turnsPosition = equalsNoCase(method->getName(), "Position_Vector");
    if (!onlyMoves && !turnsPosition && !equalsNoCase(method->getName(), "Coordinate_Frame"))
        return fail(Error::GeogtranMethod, root.getName());

    const ParameterValues values(root, WktFlavor::Esri);
    // Counts on from kDeltaX and kRotationX, so the three axes of each must keep consecutive
    // numbers.
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        dt.shift.delta[axis] = values[kDeltaX + axis];
        // A Position_Vector rotation of 0.5 is stored as -0.5. Subtracting from 0 keeps a zero
        // rotation at plain 0, where negation would give -0.
        dt.shift.rotation[axis] = turnsPosition ? 0 - values[kRotationX + axis] : values[kRotationX + axis];
    }
    dt.shift.scale = values[kDatumScale];
    dt.method = onlyMoves ? DatumMethod::Geocentric : DatumMethod::SevenParameter;
    // A translation may list rotations and a scale as long as they are zero. The refusal comes
    // after dt is written, so dt counts only when the result is 0.
    const bool hasMore = std::ranges::count(dt.shift.rotation, 0.0) != 3 || dt.shift.scale != 0;
    if (values.hasUnknown() || (onlyMoves && hasMore)) return fail(Error::GeogtranParameters, root.getName());
    setText(dt.source, kSourceWithName);
    return 0;
}

int readGeogtran(cs_Dtdef_& dt, cs_Eldef_& el, const TrcWktElement& root) {
    if (root.getKind() != GeogTran) return fail(Error::WktWrongType);
    std::size_t index = 0;
    const TrcWktElement* source = root.nextChildByKind(GeogCs, index);
    const TrcWktElement* target = root.nextChildByKind(GeogCs, index);
    if (!target || root.nextChildByKind(GeogCs, index)) return fail(Error::GeogtranSystems, root.getName());
    if (!equalsNoCase(target->getName(), "GCS_WGS_1984")) return fail(Error::GeogtranTarget, root.getName());
    const TrcWktElement* datum = source->childByKind(Datum);
    if (!datum) return fail(Error::GeogtranNoDatum, root.getName());
    // The shift is set second, so its method, values and source are the ones that stay in dt.
    return wktBuildDatum(dt, el, WktFlavor::Esri, datum) < 0 ? -1 : setGeogtranShift(dt, root);
}

template <class Record>
bool setKey(Record& record, std::string_view name) {
    const std::optional<std::string_view> key = CS_keyNameCheck(name);
    if (key) setText(record.key, *key);
    record.stamp = 0;
    return key.has_value();
}

// Callers try a text in one flavour after another: the last text read keeps its tree, or its refusal.
const TrcWktElement* parsedOnce(std::string_view wkt) {
    thread_local std::string lastText;
    thread_local std::optional<TrcWktElement> lastRoot;
    thread_local bool isKept = false;
    // A text refused before is not parsed again, so its error has to be posted here.
    if (isKept && lastText == wkt) {
        if (!lastRoot) wktRefuseText(Error::WktMalformed, wkt);
        return lastRoot ? &*lastRoot : nullptr;
    }
    // Cleared before parsing, so that an exception on the way cannot leave the old text paired
    // with another tree. The returned pointer holds until this thread reads a different text.
    isKept = false;
    lastText.clear();
    lastRoot = wktParse(wkt);
    if (wkt.size() <= TrcWktElement::kMaxLength) {
        lastText = wkt;
        isKept = true;
    }
    return lastRoot ? &*lastRoot : nullptr;
}

}  // namespace

int wktToCsDefinitions(cs_Csdef_* cs, cs_Dtdef_* dt, cs_Eldef_* el, WktFlavor flavour, std::string_view wkt,
                       bool nameSearch) {
    if (!cs) return fail(Error::Argument1);
    if (!dt) return fail(Error::Argument2);
    if (!el) return fail(Error::Argument3);
    return guardMemory([&] {
        const TrcWktElement* root = parsedOnce(wkt);
        return root ? wktMapToDictionaryNames(*cs, *dt, *el, flavour, *root, nameSearch) : -1;
    });
}

int wktStoreDefinitions(std::string_view csKey, std::string_view datumKey, std::string_view ellipsoidKey,
                        WktFlavor flavour, std::string_view wkt) {
    cs_Csdef_ cs;
    cs_Dtdef_ dt;
    cs_Eldef_ el;
    if (wktToCsDefinitions(&cs, &dt, &el, flavour, wkt, false) != 0) return -1;
    // Taken now, because cs.datum is overwritten below.
    const bool hasDatum = !textOf(cs.datum).empty();
    if (!setKey(cs, csKey) || !setKey(el, ellipsoidKey) || (hasDatum && !setKey(dt, datumKey))) return -1;
    setText(dt.ellipsoid, el.key);
    setText(cs.datum, dt.key);
    setText(cs.ellipsoid, hasDatum ? "" : el.key);
    // Each record is stored before the one that names it, and the first failure stops the rest.
    return CS_elDictPut(el) < 0 || (hasDatum && CS_dtDictPut(dt) < 0) || CS_csDictPut(cs) < 0 ? -1 : 0;
}

int wktGeogtranToDatum(cs_Dtdef_& dt, cs_Eldef_& el, std::string_view wkt) {
    return guardMemory([&] {
        const std::optional<TrcWktElement> root = wktParse(wkt);
        return root ? readGeogtran(dt, el, *root) : -1;
    });
}

WktContent wktClassify(std::string_view wkt) {
    const WktElementKind first = TrcWktElement::takeFirst(wkt).getKind();
    // Two systems side by side count as compound too, which is how compoundElement writes them for
    // Esri.
    if (isAnyOf(first, {GeogCs, ProjCs}) && TrcWktElement::takeFirst(wkt).getKind() == VertCs)
        return WktContent::Compound;
    switch (first) {
        case GeogCs: return WktContent::Geographic;
        case ProjCs: return WktContent::Projected;
        case LocalCs: return WktContent::Local;
        case VertCs: return WktContent::Vertical;
        case CompdCs: return WktContent::Compound;
        case GeogTran: return WktContent::Transformation;
        default: return WktContent::Unknown;
    }
}

bool wktBracketsBalance(std::string_view wkt) {
    std::string expected;
    bool quoted = false;
    for (const char c : wkt) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '[' || c == '(') expected += c == '[' ? ']' : ')';
        if (c != ']' && c != ')') continue;
        // In "[(])" the ']' meets an expected ')' and fails. A closer with nothing open fails here
        // as well, so pop_back always has a character to remove.
        if (!expected.ends_with(c)) return false;
        expected.pop_back();
    }
    return !quoted && expected.empty();
}
