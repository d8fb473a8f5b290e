/*
 * Reads vertical systems, alone or as part of a compound one, from WKT text into records. Both
 * entry points parse the text and give the vertical element to buildVertical, which settles the
 * height reference, then the unit, the names and the axis, and stops at the first failure. The
 * compound reader builds the horizontal part first, because an ellipsoidal height has to stand on
 * the same datum and takes over its records. After a failure the vertical records may be partly
 * filled.
 */
#include <terravex/wkt/WktReader.h>

#include "wkt/reading/DefinitionBuilder.h"
#include "wkt/reading/DictionaryNames.h"

namespace {

using enum WktElementKind;

// The result points into the system's own children, so it must not outlive the system.
const TrcWktElement* parameterNamed(const TrcWktElement& system, std::string_view name) {
    const auto found = std::ranges::find_if(system.children(), [name](const TrcWktElement& child) {
        return child.getKind() == Parameter && equalsNoCase(child.getName(), name);
    });
    return found == system.children().end() ? nullptr : &*found;
}

// An AXIS decides alone: one that points neither up nor down gives kAxisUnset, even beside a
// "Direction" parameter. Without an AXIS that parameter must be exactly 1 or -1, and a missing one
// counts as 0, which is unset.
VerticalAxis axisOf(const TrcWktElement& system) {
    if (const TrcWktElement* axis = system.childByKind(Axis)) {
        const WktAxisDirection direction = axis->axisDirection();
        return direction == WktAxisDirection::Up     ? kAxisUp
               : direction == WktAxisDirection::Down ? kAxisDown
                                                     : kAxisUnset;
    }
    const TrcWktElement* direction = parameterNamed(system, "Direction");
    const double sign = direction ? direction->fieldDouble(0) : 0;
    return sign == 1 ? kAxisUp : sign == -1 ? kAxisDown : kAxisUnset;
}

int buildVerticalDatum(cs_Vdtdef_& vdt, WktFlavor flavour, const TrcWktElement& datum) {
    if (datum.getName().empty()) return fail(Error::WktVcsDatumUnnamed);
    wktNameRecord(vdt, wktReduceDatumName(datum.getName()), flavour, datum);
    setText(vdt.source, "Name extracted from WKT");
    return 0;
}

// A VERT_DATUM makes the heights gravity-related; without one they are ellipsoidal and the
// element's DATUM is built with its ellipsoid. The type and the datum's key are set even when the
// build fails, so the result has to be checked.
int buildHeightReference(WktVerticalSystem& vertical, WktFlavor flavour, const TrcWktElement& root) {
    const TrcWktElement* verticalDatum = root.childByKind(VertDatum);
    const int result = verticalDatum
                           ? buildVerticalDatum(vertical.verticalDatum, flavour, *verticalDatum)
                           : wktBuildDatum(vertical.datum, vertical.ellipsoid, flavour, root.childByKind(Datum));
    vertical.system.datumType = verticalDatum ? kGravityRelated : kEllipsoidal;
    setText(vertical.system.datum, verticalDatum ? vertical.verticalDatum.key : vertical.datum.key);
    return result;
}

int buildVertical(WktVerticalSystem& vertical, WktFlavor flavour, const TrcWktElement& root) {
    // Whatever the caller had in the records is gone from here on, even if the element turns out
    // to be of the wrong kind.
    vertical = {};
    if (root.getKind() != VertCs) return fail(Error::WktWrongType);
    if (flavour == WktFlavor::None) flavour = root.detectFlavour();
    if (buildHeightReference(vertical, flavour, root) < 0) return -1;
    const std::optional<WktUnit> unit = wktUnitOf(root, UnitType::Linear, flavour);
    if (!unit) return -1;

    cs_Vcsdef_& vcs = vertical.system;
    wktNameSystem(vcs, flavour, root);
    setText(vcs.description, root.getName());
    setText(vcs.group, "USER");
    setText(vcs.unit, unit->name);
    vcs.unitFactor = unit->factor;
    // No extent is read from the text, so the system covers the whole globe, in degrees.
    vcs.west = -180;
    vcs.south = -90;
    vcs.east = 180;
    vcs.north = 90;
    vcs.axisDirection = axisOf(root);
    if (vcs.axisDirection == kAxisUnset) return fail(Error::VcsAxis, textOf(vcs.key));
    // A shift of 0 changes nothing and passes. The record gets no shift, so any other value is
    // refused rather than lost.
    const TrcWktElement* shift = parameterNamed(root, "Vertical_Shift");
    if (shift && shift->fieldDouble(0) != 0) return fail(Error::WktParameters, root.getName());
    return 0;
}

// Holds the elements by value, because the tree they are taken from ends with partsOf.
struct CompoundParts {
    TrcWktElement horizontal, vertical;
};

// Accepts two spellings: a COMPD_CS around both parts, or two elements one after the other. A
// COMPD_CS that lacks either part is refused as the wrong type.
std::optional<CompoundParts> partsOf(std::string_view wkt) {
    std::optional<TrcWktElement> first = wktParse(wkt);
    if (!first) return std::nullopt;
    if (first->getKind() == CompdCs) {
        const TrcWktElement* projected = first->childByKind(ProjCs);
        const TrcWktElement* horizontal = projected ? projected : first->childByKind(GeogCs);
        const TrcWktElement* vertical = first->childByKind(VertCs);
        if (horizontal && vertical) return CompoundParts{*horizontal, *vertical};
    } else if (wktClassify(wkt) == WktContent::Compound) {
        // Moves the view past the first element, so that the next parse starts at the second. Its
        // kind is not checked here; buildVertical refuses anything but a VERT_CS.
        TrcWktElement::takeFirst(wkt);
        std::optional<TrcWktElement> second = wktParse(wkt);
        if (!second) return std::nullopt;
        return CompoundParts{std::move(*first), std::move(*second)};
    }
    fail(Error::WktWrongType);
    return std::nullopt;
}

}  // namespace

int wktToVcsDefinitions(WktVerticalSystem& vertical, WktFlavor flavour, std::string_view wkt) {
    return guardMemory([&] {
        const std::optional<TrcWktElement> root = wktParse(wkt);
        return root ? buildVertical(vertical, flavour, *root) : -1;
    });
}

int wktToCompoundDefinitions(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el, WktVerticalSystem& vertical,
                             WktFlavor flavour, std::string_view wkt) {
    return guardMemory([&] {
        const std::optional<CompoundParts> parts = partsOf(wkt);
        if (!parts || wktMapToDictionaryNames(cs, dt, el, flavour, parts->horizontal, true) != 0) return -1;
        if (buildVertical(vertical, flavour, parts->vertical) != 0) return -1;
        // A gravity-related datum is independent of the horizontal one, so there is nothing to
        // compare.
        if (vertical.system.datumType == kGravityRelated) return 0;
        const TrcWktElement* datum = parts->horizontal.findByKind(Datum);
        // Compares the names as the text writes them, since the key in dt may by now be the
        // dictionary's.
        if (!datum || !equalsNoCase(datum->getName(), parts->vertical.childByKind(Datum)->getName())) {
            return wktRefuseText(Error::WktVcsDatumMismatch, wkt);
        }
        // Has to follow buildVertical, which clears these records and fills them from the vertical
        // part. Afterwards both parts name the same datum key.
        vertical.datum = dt;
        vertical.ellipsoid = el;
        setText(vertical.system.datum, dt.key);
        return 0;
    });
}
