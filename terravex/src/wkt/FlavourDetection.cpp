// A text is in the flavours that know all of its method and parameter names. The names of its objects narrow that down
// only as far as they are known and agree, and then those of its units as far as some flavour remains.
#include <terravex/naming/NameMapping.h>
#include <terravex/support/Text.h>
#include <terravex/wkt/WktElement.h>

namespace {

using enum WktElementKind;
using Element = const TrcWktElement*;

constexpr FlavourSet kAllFlavours = ~FlavourSet{0};

// Those not listed follow in the order of their codes.
constexpr NameFlavour kPreferredFlavours[] = {NameFlavour::User,    NameFlavour::Esri, NameFlavour::Oracle,
                                              NameFlavour::Native,  NameFlavour::Ogc,  NameFlavour::Ocr,
                                              NameFlavour::Oracle9, NameFlavour::Ibm,  NameFlavour::GeoTools};

Element child(Element parent, WktElementKind kind) { return parent ? parent->childByKind(kind) : nullptr; }

FlavourSet flavoursOf(Element element, NameType type) {
    return element ? NameMapperFlavourSetNarrow(type, element->getName()) : 0;
}

bool hasEpsgIdMarker(Element element) { return element && CS_strFindNoCase(element->getName(), "(EPSG ID"); }

FlavourSet flavoursOfObjectNames(const TrcWktElement& root) {
    const auto rootIf = [&](WktElementKind kind) { return root.getKind() == kind ? &root : nullptr; };
    const Element projected = rootIf(ProjCs), vertical = rootIf(VertCs);
    const Element geographic = projected ? child(projected, GeogCs) : rootIf(GeogCs);
    const Element datum = child(vertical ? vertical : geographic, Datum), ellipsoid = child(datum, Spheroid);

    const FlavourSet ofProjected = flavoursOf(projected, NameType::ProjectedSystem);
    const FlavourSet ofDatum = flavoursOf(datum, NameType::Datum),
                     ofEllipsoid = flavoursOf(ellipsoid, NameType::Ellipsoid);
    FlavourSet ofGeographic = flavoursOf(geographic, NameType::GeographicSystem);
    if ((ofProjected | ofDatum | ofEllipsoid) & (flavourBit(NameFlavour::Oracle) | flavourBit(NameFlavour::Oracle9))) {
        ofGeographic |= flavourBit(hasEpsgIdMarker(datum) && hasEpsgIdMarker(ellipsoid) ? NameFlavour::Oracle
                                                                                        : NameFlavour::Oracle9);
    }

    FlavourSet common = kAllFlavours;
    for (const FlavourSet flavours :
         {ofProjected, ofGeographic, ofDatum, ofEllipsoid, flavoursOf(vertical, NameType::VerticalSystem),
          flavoursOf(datum ? nullptr : child(vertical, VertDatum), NameType::VerticalDatum)}) {
        if (flavours != 0) common &= flavours;
    }
    return common != 0 ? common : kAllFlavours;
}

// A unit is read by its size in every flavour, so its name narrows the flavours down only as far as some remain. Were a
// name that no flavour but the units table's knows to rule the others out, the text would be read in one that misnames
// its other objects.
FlavourSet narrowedByUnit(FlavourSet flavours, Element unit, NameType type) {
    const FlavourSet narrowed = flavours & flavoursOf(unit, type);
    return narrowed != 0 ? narrowed : flavours;
}

FlavourSet flavoursOfProjection(const TrcWktElement& root) {
    const Element projection = child(&root, Projection);
    const bool isOperation = projection && projection->getName().find("EPSG OP") != std::string::npos;
    FlavourSet common = isOperation ? flavourBit(NameFlavour::Oracle) : flavoursOf(projection, NameType::Projection);
    for (const TrcWktElement& element : root.children()) {
        if (common != 0 && element.getKind() == Parameter) common &= flavoursOf(&element, NameType::Parameter);
    }
    return common;
}

// The names of methods and parameters, then those of the units.
FlavourSet flavoursOfVocabulary(const TrcWktElement& root, FlavourSet candidates) {
    switch (root.getKind()) {
        case ProjCs:
            candidates &= flavoursOfProjection(root);
            candidates = narrowedByUnit(candidates, child(&root, Unit), NameType::LinearUnit);
            return narrowedByUnit(candidates, child(child(&root, GeogCs), Unit), NameType::AngularUnit);
        case GeogCs: return narrowedByUnit(candidates, child(&root, Unit), NameType::AngularUnit);
        case LocalCs:
        case VertCs: return narrowedByUnit(candidates, child(&root, Unit), NameType::LinearUnit);
        default: return 0;
    }
}

}  // namespace

WktFlavor TrcWktElement::detectFlavour(WktFlavor requested) const {
    const FlavourSet candidates = flavoursOfVocabulary(*this, flavoursOfObjectNames(*this));
    // A text of which no flavour knows a single name has none.
    if (candidates == kAllFlavours) return WktFlavor::Undetermined;
    if (candidates & flavourBit(WktFlavourToNameFlavour(requested))) return requested;
    for (const NameFlavour flavour : kPreferredFlavours) {
        if (candidates & flavourBit(flavour)) return NameFlavourToWktFlavour(flavour);
    }
    for (NameFlavour flavour = kFirstFlavour; flavour != NameFlavour::Unknown; flavour = nextFlavour(flavour)) {
        if (candidates & flavourBit(flavour)) return NameFlavourToWktFlavour(flavour);
    }
    return WktFlavor::Undetermined;
}
