#include "wkt/reading/DefinitionBuilder.h"

#include <common/Format.h>
#include <common/NumberText.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/naming/NameMapping.h>

#include "wkt/Conventions.h"
#include "wkt/reading/ProjectionBuilder.h"

namespace {

using enum WktElementKind;

constexpr char kUnknownUnit[] = "<unknown>";
constexpr std::size_t kShiftValues = 7;

std::nullopt_t refuse(Error error, std::string_view name = {}) {
    fail(error, name);
    return std::nullopt;
}

// Whether an element of that kind holds so many values, all of them numbers. A decimal comma gives one too many.
bool isCountFor(WktElementKind kind, std::size_t count) {
    switch (kind) {
        case Spheroid: return count == 2;
        case Unit:
        case Primem:
        case Parameter: return count == 1;
        case ToWgs84: return count == 3 || count == kShiftValues;
        // An Oracle DATUM may hold its shift itself.
        case Datum: return count == 0 || count == 3 || count == kShiftValues;
        default: return true;
    }
}

bool holdsItsNumbers(const TrcWktElement& element) {
    if (!isAnyOf(element.getKind(), {Spheroid, Unit, Primem, Parameter, ToWgs84, Datum})) return true;
    const std::size_t count = element.fieldCount();
    if (!isCountFor(element.getKind(), count)) return false;
    for (std::size_t field = 0; field < count; ++field) {
        if (!element.fieldNumber(field)) return false;
    }
    return true;
}

bool holdsItsNumbersThroughout(const TrcWktElement& element) {
    return holdsItsNumbers(element) && std::ranges::all_of(element.children(), holdsItsNumbersThroughout);
}

// Closer than the digits of a text can tell: a unit of the table stands for the text's only then.
bool isSameSize(double own, double factor) { return std::fabs(own - factor) <= 1e-12 * own; }

// The row's own name, for a name or abbreviation of the units table; else null. Posts nothing.
const char* tableName(UnitType type, std::string_view name) {
    const std::string_view bare = withoutOuter(name, " ");
    const auto row = std::ranges::find_if(UnitsTable(), [&](const cs_UnitRow_& unit) {
        return unit.type == type && (equalsNoCase(unit.name, bare) || equalsNoCase(unit.abbreviation, bare));
    });
    return row == UnitsTable().end() || bare.empty() ? nullptr : row->name;
}

// A unit of a size that the table lacks joins this process's table, named by that size, so that the system keeps it
// and any process reads it back. A size whose name would not fit a system's unit field is refused, not cut.
// A size beyond the smallest and the largest unit of the table is no unit that anyone measures with.
bool isPlausibleSize(UnitType type, double factor) {
    double least = INFINITY, most = 0;
    for (const cs_UnitRow_& unit : UnitsTable()) {
        if (unit.type != type) continue;
        least = std::min(least, unit.factor);
        most = std::max(most, unit.factor);
    }
    return factor >= least && factor <= most;
}

// An angle comes as radians per unit; degrees of twelve digits take more room than those radians.
std::optional<WktUnit> ownUnit(UnitType type, std::string_view textName, double factor, double radians = 0) {
    constexpr std::size_t kLongestName = sizeof cs_Csdef_::unit - 1;
    if (!isPlausibleSize(type, factor)) return refuse(Error::WktUnit, textName);
    std::string name =
        common::shortestText(factor) + std::string(type == UnitType::Angular ? kSizedAngularUnit : kSizedLinearUnit);
    if (const std::string inRadians = common::shortestText(radians);
        name.size() > kLongestName && type == UnitType::Angular && inRadians.starts_with("0.") &&
        radians * kRadian == factor)
        name = inRadians.substr(1) + std::string(kSizedRadianUnit);
    if (name.size() > kLongestName) return refuse(Error::WktUnit, textName);
    if (const char* known = tableName(type, name)) {
        if (CS_unitFactor(type, known) == factor) return WktUnit{known, factor};
        return refuse(Error::WktUnit, textName);
    }
    cs_UnitRow_ row{type, "", "", "", kNoUnitSystem, factor, 0};
    setText(row.name, name);
    setText(row.plural, name);
    if (CS_unitsTableAdd(row) != 0) return std::nullopt;
    return WktUnit{name, factor};
}

// A text gives radians per unit to some 14 decimals. Where these cannot tell it from a known unit it is that one, or
// 90 degrees would not come out as 90.
double degreesPerUnit(const TrcWktElement& unit) {
    constexpr double kLastDecimal = 1e-14 * kRadian;
    const double factor = unit.fieldDouble(0) * kRadian;
    const char* name = CS_unitBestMatch(UnitType::Angular, factor);
    const double known = name ? CS_unitFactor(UnitType::Angular, name) : factor;
    return std::fabs(known - factor) < kLastDecimal ? known : factor;
}

void setUnit(cs_Csdef_& cs, const WktUnit& unit, double resolution) {
    setText(cs.unit, unit.name);
    cs.unitScale = unit.factor;
    cs.scale = 1 / unit.factor;
    cs.scaleReduction = cs.mapScale = 1;
    cs.zeroX = cs.zeroY = resolution / unit.factor;
}

void setLinearUnit(cs_Csdef_& cs, const WktUnit& unit) {
    setUnit(cs, unit, 0.001);
    setText(cs.group, "USER");
}

void makeGeographic(cs_Csdef_& cs, const WktUnit& unit, double primeMeridian) {
    setUnit(cs, unit, 1e-12);
    setText(cs.projection, "LL");
    setText(cs.group, "LL");
    cs.originLongitude = primeMeridian;
    cs.geographicRange = {{-180, -90}, {180, 90}};
    cs.gridRange = {{-180 / unit.factor, -90 / unit.factor}, {180 / unit.factor, 90 / unit.factor}};
}

std::optional<WktAngles> anglesOf(const TrcWktElement* geographic, WktFlavor flavour) {
    if (!geographic) return refuse(Error::WktNoGeogcs);
    const TrcWktElement* unit = geographic->childByKind(Unit);
    if (!unit) return refuse(Error::WktNoAngularUnit);
    const double factor = degreesPerUnit(*unit);
    // Below 0 it would turn every angle of the text round.
    if (factor <= 0) return refuse(Error::WktAngularUnit, unit->getName());
    const TrcWktElement* meridian = geographic->childByKind(Primem);
    return WktAngles{factor,
                     meridian ? meridian->fieldDouble(0) * (hasPrimeMeridianInOwnUnit(flavour) ? factor : 1) : 0};
}

// Finite values may still overflow when they are converted.
bool isFinite(const cs_Csdef_& cs) {
    const auto finite = [](double value) { return std::isfinite(value); };
    return finite(cs.originLongitude) && finite(cs.originLatitude) && std::ranges::all_of(cs.parameters, finite);
}

// A local system's unit goes by its name, and by its size only when the name is unknown.
std::optional<WktUnit> localUnitOf(const TrcWktElement& unit, WktFlavor flavour) {
    std::string name = wktUnitName(flavour, unit.getName());
    if (name == kUnknownUnit) name = unit.getName();
    if (const char* known = tableName(UnitType::Linear, name)) return WktUnit{known, CS_linearUnitFactor(known)};
    const double factor = unit.fieldDouble(0);
    if (!(factor > 0)) return std::nullopt;
    const char* nearest = CS_unitBestMatch(UnitType::Linear, factor);
    if (nearest && isSameSize(CS_linearUnitFactor(nearest), factor)) return WktUnit{nearest, factor};
    return ownUnit(UnitType::Linear, unit.getName(), factor);
}

// The element whose values are the datum's shift, or null.
const TrcWktElement* shiftOf(const TrcWktElement& datum, WktFlavor flavour) {
    if (const TrcWktElement* shift = datum.findByKind(ToWgs84)) return shift;
    return flavour == WktFlavor::Oracle && isAnyOf<std::size_t>(datum.fieldCount(), {3, kShiftValues}) ? &datum
                                                                                                       : nullptr;
}

void setShift(cs_Dtdef_& dt, const TrcWktElement& values, WktFlavor flavour) {
    auto& [delta, rotation, scale] = dt.shift;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        delta[axis] = values.fieldDouble(axis);
        rotation[axis] = values.fieldDouble(3 + axis);
    }
    scale = values.fieldDouble(kShiftValues - 1);
    if (flavour == WktFlavor::Oracle && std::fabs(scale - 1) < 0.001) scale = (scale - 1) * 1e6;
    const auto isZero = [](const double(&vector)[3]) { return std::ranges::count(vector, 0.0) == 3; };
    dt.method = !isZero(rotation) || scale != 0 ? DatumMethod::BursaWolf
                : !isZero(delta)                ? DatumMethod::Geocentric
                                                : DatumMethod::Wgs84;
}

// What the ellipsoid dictionary takes: both radii those of the earth, and no flatter than 0.004.
bool isEarthShape(const cs_Eldef_& el) {
    constexpr double kLeastRadius = 6000000.0, kMostRadius = 7000000.0, kMostFlattening = 0.004;
    const auto isEarthRadius = [](double radius) { return radius >= kLeastRadius && radius <= kMostRadius; };
    return isEarthRadius(el.equatorialRadius) && isEarthRadius(el.polarRadius) && el.flattening >= 0 &&
           el.flattening <= kMostFlattening;
}

void setDefaultEllipsoid(cs_Eldef_& el, WktFlavor flavour) {
    setText(el.key, "WGS84");
    setText(el.description, "<unspecified, defaulted to WGS84>");
    setText(el.source, "<definition not supplied>");
    el.equatorialRadius = 6378137.0;
    el.flattening = 0.0033528106647474805;
    el.polarRadius = (1 - el.flattening) * el.equatorialRadius;
    el.eccentricity = std::sqrt(0.00669437999013);
    el.epsgCode = 7030;
    el.wktFlavor = static_cast<std::int16_t>(flavour);
}

}  // namespace

int wktBuildCsDefinition(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root) {
    cs = {};
    dt = {};
    el = {};
    if (root.getKind() == LocalCs) return wktBuildLocalCs(cs, el, flavour, root);
    const bool isGeographic = root.getKind() == GeogCs;
    if (!isGeographic && root.getKind() != ProjCs) return fail(Error::WktWrongType);

    const int findings = wktBuildDatum(dt, el, flavour, root.findByKind(Datum));
    if (findings < 0) return -1;
    const std::optional<WktUnit> unit = wktUnitOf(root, isGeographic ? UnitType::Angular : UnitType::Linear, flavour);
    if (!unit) return -1;
    const std::optional<WktAngles> angles = anglesOf(isGeographic ? &root : root.childByKind(GeogCs), flavour);
    if (!angles) return -1;

    const int ownFindings = wktNameSystem(cs, flavour, root);
    wktStoreLongName(cs, root.getName());
    setText(cs.datum, textOf(dt.key));
    if (isGeographic) {
        makeGeographic(cs, *unit, angles->primeMeridian);
        setText(dt.source, kSourceWithName);
        const std::optional<int> quadrant = wktQuadrant(root);
        if (!quadrant) return wktRefuseText(Error::WktMalformed, root.getName());
        cs.quadrant = static_cast<std::int16_t>(*quadrant);
    } else {
        setLinearUnit(cs, *unit);
        if (wktBuildProjection(cs, el, flavour, root, *angles) != 0) return -1;
    }
    return isFinite(cs) ? findings | ownFindings : wktRefuseText(Error::WktMalformed, root.getName());
}

int wktBuildLocalCs(cs_Csdef_& cs, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root) {
    const Owned<cs_Eldef_> wgs84 = CS_elDictGet("WGS84");
    if (!wgs84) return -1;
    el = *wgs84;
    const TrcWktElement* element = root.childByKind(Unit);
    const std::optional<WktUnit> unit = element ? localUnitOf(*element, flavour) : std::nullopt;
    if (!unit) return fail(Error::WktNoUnit);
    cs = {};
    setText(cs.description, root.getName());
    setText(cs.projection, "NERTH");
    setLinearUnit(cs, *unit);
    const std::optional<int> quadrant = wktQuadrant(root);
    if (!quadrant) return wktRefuseText(Error::WktMalformed, root.getName());
    cs.quadrant = static_cast<std::int16_t>(*quadrant);
    return wktNameSystem(cs, flavour, root);
}

int wktBuildDatum(cs_Dtdef_& dt, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement* datum) {
    dt = {};
    if (!datum) return fail(Error::WktNoDatum);
    if (datum->getKind() != Datum) return fail(Error::WktWrongType);
    int findings = wktBuildEllipsoid(el, flavour, datum->findByKind(Spheroid));
    if (findings < 0) return -1;
    setText(dt.ellipsoid, textOf(el.key));
    if (wktNameRecord(dt, wktReduceDatumName(datum->getName()), flavour, *datum)) findings |= kDatumKeyCut;

    const TrcWktElement* shift = shiftOf(*datum, flavour);
    if (!shift) {
        if (datum->getName().empty()) return fail(Error::WktDatumUnnamed);
        setText(dt.source, "Name extracted from WKT, no definition present.");
        return findings | kDatumWithoutShift;
    }
    setShift(dt, *shift, flavour);
    // The same limits as a stored datum's: a text must not convert with what no dictionary would hold.
    if (!CS_dtHasEarthlyShift(dt)) return fail(Error::InvalidDatum, datum->getName());
    setText(dt.source, kSourceWithName);
    return findings;
}

int wktBuildEllipsoid(cs_Eldef_& el, WktFlavor flavour, const TrcWktElement* spheroid) {
    el = {};
    if (!spheroid) {
        setDefaultEllipsoid(el, flavour);
        return 0;
    }
    if (spheroid->getKind() != Spheroid) return fail(Error::WktWrongType);
    const double radius = spheroid->fieldDouble(0), inverseFlattening = spheroid->fieldDouble(1);
    // Only 0 says a sphere: any other figure is a flattening, however slight, and the check refuses what is no earth.
    const bool isSphere = inverseFlattening == 0;
    el.equatorialRadius = radius;
    el.flattening = isSphere ? 0 : 1 / inverseFlattening;
    el.polarRadius = (1 - el.flattening) * radius;
    el.eccentricity = std::sqrt(el.flattening * (2 - el.flattening));
    if (!(radius >= 1.0)) return fail(Error::WktNoSpheroid);
    setText(el.source, "Extracted from WKT string; 'Description' is full WKT name.");
    const bool isKeyCut = wktNameRecord(el, wktReduceEllipsoidName(spheroid->getName()), flavour, *spheroid);
    // A SPHEROID that is there but not the shape of the earth is named as the ellipsoid that it would have become.
    if (!isEarthShape(el)) return fail(Error::InvalidEllipsoid, textOf(el.key));
    return isKeyCut ? kEllipsoidKeyCut : 0;
}

std::optional<TrcWktElement> wktParse(std::string_view wkt) {
    if (wkt.find('\0') == std::string_view::npos && TrcWktElement::isWithinLimits(wkt)) {
        TrcWktElement root(wkt);
        if (root.getKind() != Unknown && root.parseChildren() && holdsItsNumbersThroughout(root)) return root;
    }
    wktRefuseText(Error::WktMalformed, wkt);
    return std::nullopt;
}

int wktRefuseText(Error error, std::string_view wkt) {
    constexpr std::size_t kShownLength = 40;
    return fail(error, wkt.substr(0, kShownLength));
}

std::optional<int> wktQuadrant(const TrcWktElement& system, bool runsWestAndSouth) {
    using enum WktAxisDirection;
    std::size_t index = 0;
    const TrcWktElement* first = system.nextChildByKind(Axis, index);
    const TrcWktElement* second = system.nextChildByKind(Axis, index);
    if (!second) return 1;
    // Axes of no direction on the ground say nothing; one such direction must be one of a pair.
    const auto isOnTheGround = [](const TrcWktElement* axis) {
        return isAnyOf(axis->axisDirection(), {North, South, East, West, Up, Down});
    };
    const auto isAcross = [](const TrcWktElement* axis) { return isAnyOf(axis->axisDirection(), {East, West}); };
    const auto isAlong = [](const TrcWktElement* axis) { return isAnyOf(axis->axisDirection(), {North, South}); };
    const bool isPair = (isAcross(first) && isAlong(second)) || (isAlong(first) && isAcross(second));
    // Polar texts write a map's two axes as running along meridians, both north or both south: the usual pair.
    const bool isPolarPair =
        system.getKind() == ProjCs && isAlong(first) && first->axisDirection() == second->axisDirection();
    if (!isPair && !isPolarPair && (isOnTheGround(first) || isOnTheGround(second))) return std::nullopt;
    // The order goes by the directions, whatever the names: a southing named X comes before a westing named Y.
    const bool isSwapped = isAlong(first) && isAcross(second);
    if (isSwapped) std::swap(first, second);
    int quadrant = 1;
    if (isAcross(first)) {
        const bool runsEast = first->axisDirection() == East;
        quadrant = second->axisDirection() == North ? (runsEast ? 1 : 2) : (runsEast ? 4 : 3);
        if (runsWestAndSouth) quadrant = oppositeQuadrant(quadrant);
    }
    return isSwapped ? -quadrant : quadrant;
}

std::string wktUnitName(WktFlavor flavour, std::string_view name) {
    return mappedName(NameType::AnyUnit, NameFlavour::Native, WktFlavourToNameFlavour(flavour), name)
        .value_or(kUnknownUnit);
}

std::optional<WktUnit> wktUnitOf(const TrcWktElement& system, UnitType type, WktFlavor flavour) {
    const TrcWktElement* unit = system.childByKind(Unit);
    if (!unit) return refuse(Error::WktNoUnit);
    const double factor = type == UnitType::Angular ? degreesPerUnit(*unit) : unit->fieldDouble(0);
    if (!(factor > 0)) return refuse(Error::WktUnit, unit->getName());
    for (const char* known : {CS_unitBestMatch(type, factor), tableName(type, wktUnitName(flavour, unit->getName()))}) {
        if (known && isSameSize(CS_unitFactor(type, known), factor)) return WktUnit{known, factor};
    }
    return ownUnit(type, unit->getName(), factor, type == UnitType::Angular ? unit->fieldDouble(0) : 0);
}

std::optional<WktAuthority> wktAuthorityOf(const TrcWktElement& element) {
    const TrcWktElement* authority = element.childByKind(Authority);
    if (!authority) return std::nullopt;
    const char* name = authority->getName().empty() ? "EPSG" : authority->getName().c_str();
    const std::int32_t code = authority->fieldLong(0);
    const bool isEpsg = equalsNoCase(name, "EPSG");
    return WktAuthority{common::format("%s:%d", name, code), isEpsg,
                        static_cast<std::uint16_t>(isEpsg && std::in_range<std::uint16_t>(code) ? code : 0)};
}
