/*
 * Writes a projection and its parameters as WKT. A method is chosen first, as a name with an
 * ordered list of numbered values, because some flavours express a projection through a different
 * one. ParameterLists draws these values from the system record and, where a flavour asks for
 * something the record does not hold, works them out with the ellipsoid. Each number then gets the
 * flavour's name and a count of decimals that depends on the kind of value, and is appended to the
 * text in list order.
 */
#include "wkt/writing/ParameterWriter.h"

#include <common/Format.h>
#include <terravex/coordsys/Differences.h>
#include <terravex/support/Text.h>
#include <terravex/support/Units.h>

#include "projection/conic/Krovak.h"
#include "projection/cylindrical/Mercator.h"
#include "wkt/Conventions.h"

namespace {

using enum ProjectionCode;

// The number says what the value means, and both the written name and the decimals follow from it.
struct Parameter {
    WktParameter number;
    double value;
};
using Parameters = std::vector<Parameter>;

// The parameters of a system as the texts give them, in their order.
class ParameterLists {
public:
    // Keeps references to both records, so they must outlive this object.
    ParameterLists(const cs_Csdef_& cs, const cs_Eldef_& el, WktFlavor flavour)
        : m_cs(cs), m_el(el), m_flavour(flavour) {}

    // Each family returns an empty list for a code it does not handle, and the first list with
    // content wins. A code that no family handles therefore gives an empty list, and its
    // projection is written without parameters.
    Parameters of(ProjectionCode code) const {
        for (const auto family :
             {&ParameterLists::cylindrical, &ParameterLists::oblique, &ParameterLists::conic, &ParameterLists::other}) {
            if (Parameters parameters = (this->*family)(code); !parameters.empty()) return parameters;
        }
        return {};
    }

    // An oblique Mercator whose central line runs east, at the given scale.
    Parameters cylinderAsHotine(double scale) const {
        // The centre is the origin of the record; its numbered slots are not used.
        return {fe,
                fn,
                {kScaleReduction, scale},
                {kCentreAzimuth, 90},
                {kCentreLongitude, lng0.value},
                {kCentreLatitude, lat0.value}};
    }

    Parameters utmAsTransverseMercator() const {
        // The qualifier reaches the free function, which the member of the same name would
        // otherwise hide. Everything but the latitude comes from the record it returns, since fe,
        // fn and k belong to the UTM record itself.
        const cs_Csdef_ zone = ::utmAsTransverseMercator(m_cs);
        return {{kFalseEasting, zone.falseEasting},
                {kFalseNorthing, zone.falseNorthing},
                {kCentralMeridian, zone.parameters[0]},
                {kScaleReduction, zone.scaleReduction},
                {kOriginLatitude, 0}};
    }

    // A first slot of -71 is written as an origin latitude of -71, and the record's own origin
    // latitude is left out.
    Parameters polarByParallel() const { return {{kOriginLatitude, m_cs.parameters[0]}, lng0, fe, fn}; }

    // None when no parallel has that scale.
    Parameters mercatorByParallel() const {
        // A result of 90 or more stands for no parallel. On a sphere a scale of 0.5 belongs to the
        // parallel at 60 degrees, while a scale above 1 belongs to none. methodOf takes the empty
        // list as a refusal.
        const double parallel = CS_mercatorStdParallelFromScale(square(m_el.eccentricity), k.value);
        return parallel < 90 ? Parameters{p(1, kCentralMeridian), {kStandardParallel, parallel}, fe, fn} : Parameters();
    }

private:
    // Slots count from 1, so p(1, ...) reads parameters[0].
    Parameter p(int slot, WktParameter number) const { return {number, m_cs.parameters[slot - 1]}; }

    Parameters cylindrical(ProjectionCode code) const {
        const Parameter meridian = p(1, kCentralMeridian);
        switch (code) {
            case Tm:
            case TmSnyder:
            case Trmrkrg: return {fe, fn, k, meridian, lat0};
            // What a slot means depends on the projection: the second is a geoid height here but
            // an elevation for TmMndot. A new case has to follow the layout of its own projection.
            case TmWccs: return {fe, fn, k, meridian, lat0, p(2, kGeoidHeight), p(3, kElevation)};
            case TmMndot: return {fe, fn, k, meridian, lat0, p(2, kElevation)};
            case Sotm: return {meridian, lat0, k, fe, fn};
            // Reached only for the native flavour, because methodOf turns UTM into a transverse
            // Mercator for the others.
            case Utm: return {p(1, kUtmZone), p(2, kUtmHemisphere)};
            case Plycn:
            case Cassini:
            case Gaussk: return {fe, fn, meridian, lat0};
            // Two forms of Mercator: this one is fixed by a standard parallel in the second slot,
            // Mrcatk by a scale.
            case Mrcat: return {fe, fn, p(2, kStandardParallel), meridian};
            case Mrcatk: return {meridian, k, fe, fn};
            case MrcatPv:
            case Miller: return {fe, fn, meridian};
            case Edcyl:
            case EdcylE: return {fe, fn, p(1, kStandardParallel), lng0, lat0};
            case Neacyl:
            case Winkel: return {fe, fn, lng0, p(1, kStandardParallel)};
            case Systm34:
            case Systm3499:
            case Systm3401: return {p(1, kDanishRegion)};
            default: return {};
        }
    }

    Parameters oblique(ProjectionCode code) const {
        // Read ahead for the projections that share this layout. Hom2xy keeps its two points in
        // the same slots and so reads them under other numbers.
        const Parameter longitude = p(1, kCentreLongitude), latitude = p(2, kCentreLatitude),
                        azimuth = p(3, kCentreAzimuth);
        switch (code) {
            case Hom1xy: return {fe, fn, k, azimuth, longitude, latitude};
            case Rskew:
            case Rskewc:
                // The skew angle has no slot in these two and is computed from the eccentricity,
                // latitude and azimuth. Rskewo is the other way round: its third slot is the skew
                // angle, and no azimuth is written.
                return {fe,
                        fn,
                        k,
                        azimuth,
                        longitude,
                        latitude,
                        {kSkewAngle, skewAngleOf(m_el.eccentricity, latitude.value, azimuth.value)}};
            case Rskewo: return {fe, fn, k, p(3, kSkewAngle), longitude, latitude};
            case Hom2xy:
                return {fe,
                        fn,
                        k,
                        p(1, kFirstPointLongitude),
                        p(2, kFirstPointLatitude),
                        p(3, kSecondPointLongitude),
                        p(4, kSecondPointLatitude),
                        lat0};
            case Swiss: return {fe, fn, lat0, lng0};
            case Obqcyl: return {lng0, lat0, k, p(1, kNormalParallel), fe, fn};
            case Krovak:
            case Krovak95: return krovak();
            default: return {};
        }
    }

    Parameters krovak() const {
        // The native flavour writes the pole as stored. The others take an azimuth in its place,
        // worked out from the origin latitude and the pole latitude in the second slot, and the
        // first slot becomes the centre longitude.
        if (m_flavour == WktFlavor::Native)
            return {lng0, lat0, p(1, kPoleLongitude), p(2, kPoleLatitude), p(3, kConeParallel), fe, fn, k};
        const double colatitude = CS_krovakSphereColatitude(square(m_el.eccentricity), lat0.value, m_cs.parameters[1]);
        return {p(1, kCentreLongitude),
                {kCentreLatitude, lat0.value},
                {kCentreAzimuth, colatitude},
                p(3, kConeParallel),
                fe,
                fn,
                k};
    }

    Parameters conic(ProjectionCode code) const {
        const Parameter first = p(1, kFirstParallel), second = p(2, kSecondParallel);
        switch (code) {
            case Ae: return {fe, fn, first, second, lat0, lng0};
            // Nearly the same as the case above, but with the origin's longitude before its
            // latitude. The lists are written in the order given, so they cannot be merged.
            case Edcnc: return {fe, fn, first, second, lng0, lat0};
            case Lm: return {fe, fn, lng0, lat0, first, second};
            case Lmblgn: return {first, second, lng0, lat0, fe, fn};
            case LmWccs: return {fe, fn, lng0, lat0, first, second, p(3, kGeoidHeight), p(4, kElevation)};
            case LmMndot: return {fe, fn, lng0, lat0, first, second, p(3, kElevation)};
            case Lm1sp:
                // Esri also wants the one parallel as a standard parallel, so an origin latitude
                // of 45 appears twice, as first parallel and as origin latitude. The other
                // flavours share the list of Lmtan.
                if (m_flavour == WktFlavor::Esri) return {{kFirstParallel, lat0.value}, fe, fn, k, lng0, lat0};
                [[fallthrough]];
            case Lmtan: return {fe, fn, k, lng0, lat0};
            case Modpc:
                return {fe,
                        fn,
                        p(1, kCentralMeridian),
                        p(2, kEasternMeridian),
                        p(3, kNorthernParallel),
                        p(4, kSouthernParallel)};
            default: return {};
        }
    }

    Parameters other(ProjectionCode code) const {
        switch (code) {
            case Azmed:
            case Azmea:
                // The azimuth of the Y axis is written only when it is not 0; otherwise the plain
                // list below is enough.
                if (m_cs.parameters[0] != 0) return {fe, fn, lng0, lat0, p(1, kYAxisAzimuth)};
                [[fallthrough]];
            case Ortho:
            case Gnomonic:
            case Bonne:
            case Pcarree: return {fe, fn, lng0, lat0};
            case Sinus:
            case Eckert4:
            case Eckert6:
            case Mollweid:
            case Goode:
            case Robinson:
            case Vdgrntn: return {fe, fn, lng0};
            case Nzealand: return {fe, fn, k, lat0, lng0};
            case Teacyl:
            case Pstero: return {fe, fn, lng0, lat0, k};
            case Psterosl: return {fe, fn, lng0, lat0, p(1, kStandardCircle)};
            case Ostero:
            case Osterous: return {fe, fn, lat0, lng0, k};
            default: return {};
        }
    }

    // These must stay above the short parameters that follow: members are initialised in order of
    // declaration, and the parameters read m_cs.
    const cs_Csdef_& m_cs;
    const cs_Eldef_& m_el;
    WktFlavor m_flavour;

    // Short, so that each list reads at a glance.
    const Parameter fe{kFalseEasting, m_cs.falseEasting}, fn{kFalseNorthing, m_cs.falseNorthing};
    const Parameter lng0{kCentralMeridian, m_cs.originLongitude}, lat0{kOriginLatitude, m_cs.originLatitude};
    const Parameter k{kScaleReduction, m_cs.scaleReduction};
};

WktText methodName(const WktStyle& style, std::string_view key) {
    const auto in = [](NameFlavour flavour, std::string_view method) {
        return mappedName(NameType::Projection, flavour, NameFlavour::Terravex, method);
    };
    WktText name = in(style.nameFlavour(), key);
    // A tangent Lambert without a name in the flavour borrows that of the form with one standard
    // parallel, whose list is the same except for Esri. Only then does the native name step in.
    if (!name && key == "LMTAN") name = in(style.nameFlavour(), "LM1SP");
    return name ? name : in(NameFlavour::Native, key);
}

struct Method {
    std::string name;
    Parameters parameters;
};

// Nothing when the flavour cannot express it.
std::optional<Method> methodOf(const WktStyle& style, const cs_ProjectionRow_& row, const cs_Csdef_& cs,
                               const cs_Eldef_& el) {
    const WktText name = methodName(style, row.key);
    // Comes before the special cases, so a projection without even a native name is refused
    // although some of them would supply a name of their own.
    if (!name) return std::nullopt;
    const WktFlavor flavour = style.flavour();
    const ParameterLists lists(cs, el, flavour);
    // An Obqcyl can be written as an oblique Mercator only if its parallel equals the origin
    // latitude, as that form has no place for a second one. With 47 for both it qualifies; with 46
    // and 47 it keeps its own name and list.
    const bool isObliqueCylinder =
        row.code == Swiss || (row.code == Obqcyl && CS_doublesMatch(cs.parameters[0], cs.originLatitude));
    if (isObliqueCylinder && flavour != WktFlavor::Native) {
        // The list of a Swiss system has no scale, so it is written as 1, while an Obqcyl brings
        // its own.
        return Method{methodName(style, "RSKEWC").value_or("Rectified Skew Orthomorphic, Origin & Azimuth at Center"),
                      lists.cylinderAsHotine(row.code == Swiss ? 1 : cs.scaleReduction)};
    }
    if (row.code == Utm && flavour != WktFlavor::Native) {
        return Method{methodName(style, "TM").value_or("Transverse_Mercator"), lists.utmAsTransverseMercator()};
    }
    if (row.code == Mrcatk &&
        isAnyOf(flavour, {WktFlavor::GeoTiff, WktFlavor::Esri, WktFlavor::Oracle, WktFlavor::Oracle9})) {
        // For these flavours the scale is replaced by the parallel that has it. If there is none,
        // the projection is refused rather than written with a wrong scale.
        const Method mercator{methodName(style, "MRCAT").value_or("Mercator"), lists.mercatorByParallel()};
        return mercator.parameters.empty() ? std::nullopt : std::optional(mercator);
    }
    if (row.code == Psterosl && flavour == WktFlavor::Esri) {
        // The pole is told by the origin latitude: -90 gives the southern name, and anything from
        // -89 up the northern one.
        return Method{cs.originLatitude < -89 ? "Stereographic_South_Pole" : "Stereographic_North_Pole",
                      lists.of(row.code)};
    }
    // The OGC spelling of variant B puts its standard parallel where the origin's latitude would stand.
    if (row.code == Psterosl && flavour == WktFlavor::Ogc) {
        return Method{methodName(style, "PSTERO").value_or("Polar_Stereographic"), lists.polarByParallel()};
    }
    return Method{*name, lists.of(row.code)};
}

int decimalsOf(ParameterKind kind) {
    using enum ParameterKind;
    // Decimals by kind of value. Angles get the most, and a kind not listed here gets 6.
    if (isAnyOf(kind, {Longitude, Latitude, Azimuth})) return 14;
    if (isAnyOf(kind, {ArcDistance, ComplexCoefficient, AffineCoefficient})) return 12;
    if (isAnyOf(kind, {Zone, Hemisphere})) return 1;
    if (isAnyOf(kind, {GeoidHeight, Elevation})) return 4;
    return isAnyOf(kind, {Coordinate, ScaleFactor}) ? 3 : 6;
}

int decimalsOf(std::uint32_t number, double value, bool isUtm) {
    // Lets the fixed values of UTM appear in their short form, 0.9996 and 0.000. Any other scale
    // gets 12 decimals and any other origin latitude 14. The tolerance allows for rounding in the
    // value.
    const auto isUtmConstant = [&](double constant) { return isUtm && std::fabs(value - constant) < 1e-12; };
    switch (number) {
        case kFalseEasting:
        case kFalseNorthing:
        case kDeltaX:
        case kDeltaY:
        case kDeltaZ: return 3;
        case kOriginLongitude: return 14;
        case kOriginLatitude: return isUtmConstant(0) ? 3 : 14;
        case kScaleReduction: return isUtmConstant(0.9996) ? 4 : 12;
        // Numbers up to kLastSlotParameter are indexes into the table, so the comparison must come
        // before the access.
        default: return number <= kLastSlotParameter ? decimalsOf(PrjParmKindTable()[number].kind) : 6;
    }
}

const char* labelOf(std::uint32_t number) {
    constexpr const char* kOriginLabels[] = {"False Easting", "False Northing", "Origin Longitude", "Origin Latitude",
                                             "Scale Reduction"};
    constexpr const char* kShiftLabels[] = {"Delta X",    "Delta Y",    "Delta Z",    "X Rotation",
                                            "Y Rotation", "Z Rotation", "Datum Scale"};
    // The three ranges are told apart by number alone. Both label arrays are indexed by the
    // distance from their first number, so they must keep the order of the numbers, without gaps.
    // A number outside all ranges gives null.
    if (number <= kLastSlotParameter) return PrjParmKindTable()[number].label;
    if (number >= kFalseEasting && number <= kScaleReduction) return kOriginLabels[number - kFalseEasting];
    return number >= kDeltaX && number <= kDatumScale ? kShiftLabels[number - kDeltaX] : nullptr;
}

}  // namespace

WktText projectionElements(const WktStyle& style, const cs_ProjectionRow_& row, const cs_Csdef_& cs,
                           const cs_Eldef_& el) {
    const std::optional<Method> method = methodOf(style, row, cs, el);
    if (!method) return refuseToWrite(Error::WktProjectionUnnamed, row.key);
    std::string text = common::format("PROJECTION[\"%s\"]", escaped(method->name).c_str());
    // Used only to choose decimals for the false origin; a factor of 0, from an unknown unit, adds
    // none.
    const double unitFactor = CS_linearUnitFactor(textOf(cs.unit));
    // The result is not used: a parameter without a name is left out and the others are still
    // written.
    for (const auto& [number, value] : method->parameters)
        paramToWkt(text, style.nameFlavour(), number, value, row.code == Utm, unitFactor);
    // The ESRI spelling turns a Krovak to the east and north by these; without them it gives a southing and a westing.
    if (row.code == Krovak && style.flavour() == WktFlavor::Esri && isAnyOf<int>(cs.quadrant, {0, 1}))
        text += R"(,PARAMETER["X_Scale",-1.0],PARAMETER["Y_Scale",1.0],PARAMETER["XY_Plane_Rotation",90.0])";
    return text;
}

bool paramToWkt(std::string& list, NameFlavour flavour, std::uint32_t number, double value, bool isUtm,
                double unitFactor) {
    const std::optional<std::string> name = paramWktName(flavour, number);
    // A false origin keeps its millimetres in a unit larger than a metre too.
    const int moreDecimals = isAnyOf<std::uint32_t>(number, {kFalseEasting, kFalseNorthing}) && unitFactor > 1
                                 ? static_cast<int>(std::ceil(std::log10(unitFactor)))
                                 : 0;
    // In kilometres the factor is 1000, so a false easting gets 3 more decimals, 6 in all, and the
    // last one is still a millimetre. The list grows only when a name was found.
    if (name)
        list += common::format(",PARAMETER[\"%s\",%.*f]", escaped(*name).c_str(),
                               decimalsOf(number, value, isUtm) + moreDecimals, value);
    return name.has_value();
}

std::optional<std::string> paramWktName(NameFlavour flavour, std::uint32_t number) {
    const char* label = labelOf(number);
    if (!label) return std::nullopt;
    // The flavour's own name is preferred, then the Terravex name, and last the label itself.
    // Nothing is returned only for a number that has no label.
    for (const NameFlavour target : {flavour, NameFlavour::Terravex}) {
        if (auto name = mappedName(NameType::Parameter, target, NameFlavour::Terravex, number)) return name;
    }
    return label;
}
