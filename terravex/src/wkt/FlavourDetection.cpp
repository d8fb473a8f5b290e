// A text is in the flavours that know all of its method, parameter and unit names. The names of its objects narrow that
// down only as far as they are known and agree.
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

FlavourSet flavoursOfProjected(const TrcWktElement& root) {
    const Element projection = child(&root, Projection);
    const bool isOperation = projection && projection->getName().find("EPSG OP") != std::string::npos;
    FlavourSet common = isOperation ? flavourBit(NameFlavour::Oracle) : flavoursOf(projection, NameType::Projection);
    common &= flavoursOf(child(&root, Unit), NameType::LinearUnit);
    common &= flavoursOf(child(child(&root, GeogCs), Unit), NameType::AngularUnit);
    for (const TrcWktElement& element : root.children()) {
        if (common != 0 && element.getKind() == Parameter) common &= flavoursOf(&element, NameType::Parameter);
    }
    return common;
}

FlavourSet flavoursOfVocabulary(const TrcWktElement& root) {
    switch (root.getKind()) {
        case ProjCs: return flavoursOfProjected(root);
        case GeogCs: return flavoursOf(child(&root, Unit), NameType::AngularUnit);
        case LocalCs:
        case VertCs: return flavoursOf(child(&root, Unit), NameType::LinearUnit);
        default: return 0;
    }
}

}  // namespace

WktFlavor TrcWktElement::detectFlavour(WktFlavor requested) const {
    const FlavourSet candidates = flavoursOfVocabulary(*this) & flavoursOfObjectNames(*this);
    if (candidates & flavourBit(WktFlavourToNameFlavour(requested))) return requested;
    for (const NameFlavour flavour : kPreferredFlavours) {
        if (candidates & flavourBit(flavour)) return NameFlavourToWktFlavour(flavour);
    }
    for (NameFlavour flavour = kFirstFlavour; flavour != NameFlavour::Unknown; flavour = nextFlavour(flavour)) {
        if (candidates & flavourBit(flavour)) return NameFlavourToWktFlavour(flavour);
    }
    return WktFlavor::Undetermined;
}
