#include "wkt/reading/ProjectionBuilder.h"

#include <common/NumberText.h>
#include <terravex/naming/NameMapping.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <optional>

#include "projection/conic/Krovak.h"
#include "wkt/Conventions.h"
#include "wkt/reading/DefinitionBuilder.h"
#include "wkt/reading/ParameterValues.h"

namespace {

using enum ProjectionCode;

struct OperationRange {
    std::int32_t first, last;
    ProjectionCode code;
};

constexpr OperationRange kEpsgOperations[] = {
    {10101, 10233, Tm},     {10301, 10408, Lm},     {10420, 10420, Ae},     {12150, 12150, Swiss},
    {15300, 15301, Lm1sp},  {16001, 16060, Tm},     {16061, 16061, Pstero}, {17275, 17293, Psterosl},
    {17515, 17625, Sotm},   {19894, 19894, Hom1xy}, {19902, 19902, Lmblgn}, {19917, 19917, Nzealand},
    {19952, 19952, Krovak}, {19968, 19968, EdcylE}, {19996, 19996, Cassini}};

double snappedTo(double limit, double angle) {
    return std::fabs(std::fabs(angle) - limit) < 1e-12 ? std::copysign(limit, angle) : angle;
}

bool isPole(double latitude) { return std::fabs(std::fabs(latitude) - 90) < 0.01; }

bool isSameDirection(double a, double b) { return std::fabs(std::remainder(a - b, 360)) <= 1e-5; }

// How far round an oblique Mercator's centre its grid is held to a millimetre, in metres.
constexpr double kMapReach = 200e3, kGridTolerance = 1e-3;

class ProjectionBuilder {
public:
    ProjectionBuilder(cs_Csdef_& cs, const cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root,
                      WktAngles angles)
        : m_cs(cs),
          m_el(el),
          m_flavour(flavour),
          m_root(root),
          m_values(root, flavour),
          m_primeMeridian(angles.primeMeridian),
          m_degreesPerUnit(flavour == WktFlavor::GeoTools ? 1 : angles.degreesPerUnit) {}

    int build(std::string_view method) {
        m_method = method;
        const ProjectionCode named = wktProjectionCode(m_flavour, method);
        if (named == None) return fail(Error::WktProjection, method);
        if (named == Krovak95 && m_flavour != WktFlavor::Native) return fail(Error::WktProjectionUnnamed, method);
        readOrigin();
        if (!(m_cs.scaleReduction > 0)) return fail(Error::InvalidScaleReduction, m_root.getName());
        const cs_ProjectionRow_* row = findProjection(variantOf(named));
        if (!row) return fail(Error::WktParameters, m_root.getName());
        setText(m_cs.projection, row->key);
        readSlots(*row);
        wktOrderStandardParallels(m_cs, row->code);
        if (row->code == Lm1sp && !isTangent()) return fail(Error::WktParameters, textOf(m_cs.key));
        const bool isMisspelt = m_values.hasUnknown() && lacksParameter(*row);
        const std::optional<int> quadrant = orientation(row->code);
        if (isMisspelt || m_values.isContradictory() || dropsScale(*row) || !complete(row->code) || !quadrant)
            return fail(Error::WktParameters, m_root.getName());
        m_cs.quadrant = static_cast<std::int16_t>(*quadrant);
        return 0;
    }

private:
    double angle(std::uint32_t number) const { return m_values[number] * m_degreesPerUnit; }
    bool methodHas(std::string_view word) const { return CS_strFindNoCase(m_method, word) != nullptr; }
    bool isScaled() const { return !CS_doublesMatch(m_cs.scaleReduction, 1); }

    void readOrigin() {
        m_cs.falseEasting = m_values[kFalseEasting];
        m_cs.falseNorthing = m_values[kFalseNorthing];
        m_cs.originLongitude = snappedTo(180, angle(sourceOf(kOriginLongitude)) + m_primeMeridian);
        m_cs.originLatitude = snappedTo(90, angle(sourceOf(kOriginLatitude)));
        if (m_values.has(kScaleReduction)) m_cs.scaleReduction = m_values[kScaleReduction];
    }

    // The parameter of the text that stands for one of the engine's: flavours have fewer names than it has numbers.
    std::uint32_t sourceOf(std::uint32_t number) const {
        switch (number) {
            case kOriginLongitude: return m_values.firstOf({kOriginLongitude, kCentralMeridian, kCentreLongitude});
            case kCentralMeridian:
            case kCentreLongitude: return m_values.has(number) ? number : sourceOf(kOriginLongitude);
            case kOriginLatitude: return m_values.firstOf({kOriginLatitude, kCentreLatitude});
            case kCentreLatitude: return m_values.firstOf({kCentreLatitude, kOriginLatitude});
            case kStandardParallel:
            case kStandardCircle: return m_values.firstOf({number, kFirstParallel});
            default: return number;
        }
    }

    // One name may cover several of the engine's projections. None when the parameters fit none of them.
    ProjectionCode variantOf(ProjectionCode named) {
        if (isAnyOf(named, {Lm, Lm1sp}) &&
            isAnyOf(m_flavour, {WktFlavor::Esri, WktFlavor::Oracle, WktFlavor::Oracle9})) {
            return m_values.has(kSecondParallel) ? Lm : Lm1sp;
        }
        if (named == Pstero) return stereographicVariant();
        if (isAnyOf(named, {Mrcat, Mrcatk}) && isPseudoMercator()) return MrcatPv;
        return isAnyOf(named, {Hom1xy, Rskew, Rskewc, Rskewo}) ? obliqueMercatorVariant(named) : named;
    }

    // The spherical development of web maps, spelt as a Mercator: by its name, or by the sphere of a PROJ4 EXTENSION,
    // which the tree keeps in the system's own text.
    bool isPseudoMercator() const {
        const std::string_view name = m_root.getName(), own = m_root.getText();
        const bool isNamed = CS_strFindNoCase(name, "Pseudo-Mercator") || CS_strFindNoCase(name, "Pseudo Mercator");
        const std::size_t extension = own.find("EXTENSION");
        const std::string_view proj4 = extension == own.npos ? std::string_view() : own.substr(extension);
        const auto hasTerm = [proj4](std::string_view term) {
            const std::size_t at = proj4.find(term);
            const std::size_t end = at + term.size();
            return at != proj4.npos && (end == proj4.size() || !(common::isDigit(proj4[end]) || proj4[end] == '.'));
        };
        return isNamed || (hasTerm("+proj=merc") && hasTerm("+a=6378137") && hasTerm("+b=6378137"));
    }

    ProjectionCode stereographicVariant() {
        const bool isOffPole = m_values.has(kOriginLatitude) && !isPole(angle(kOriginLatitude));
        if (isOffPole && methodHas("Polar")) {
            m_values.set(kStandardCircle, m_values[kOriginLatitude]);
            return Psterosl;
        }
        if (!isAnyOf(m_flavour, {WktFlavor::Esri, WktFlavor::Oracle})) return Pstero;
        if (isOffPole) return Ostero;
        if (methodHas("South")) m_cs.originLatitude = -90;
        if (methodHas("North")) m_cs.originLatitude = 90;
        return m_values.has(kFirstParallel) ? Psterosl : Pstero;
    }

    ProjectionCode obliqueMercatorVariant(ProjectionCode named) {
        const double azimuth = angle(kCentreAzimuth);
        if (std::fabs(std::fabs(azimuth) - 90) < 1e-4) {
            if (m_values.has(kNormalParallel)) return Obqcyl;
            m_values.set(kNormalParallel, m_values[sourceOf(kOriginLatitude)]);
            return isScaled() ? Obqcyl : Swiss;
        }
        if (named == Rskewo) return named;
        const double latitude = angle(sourceOf(kCentreLatitude));
        const double skew = skewAngleOf(m_el.eccentricity, latitude, azimuth);
        // The engine turns the grid by the skew angle or by the azimuth, about the centre for variant B and about the
        // natural origin otherwise. It stands for the text's turn only where the two grids part by no more than a
        // millimetre as far out as the map is used.
        const double centreDistance = named == Rskewc ? 0
                                                      : centreDistanceOf(m_el.equatorialRadius * m_cs.scaleReduction,
                                                                         m_el.eccentricity, latitude, azimuth);
        const auto turnsAlike = [reach = centreDistance + kMapReach](double given, double engines) {
            return std::fabs(std::remainder(given - engines, 360)) * kDegree * reach <= kGridTolerance;
        };
        if (!m_values.has(kSkewAngle)) {
            const bool turnsByAzimuth = named == Rskewc && m_flavour == WktFlavor::Esri;
            return turnsByAzimuth && !turnsAlike(azimuth, skew) ? None : named;
        }
        if (turnsAlike(angle(kSkewAngle), skew)) return named == Rskewc ? Rskewc : Rskew;
        return named != Rskewc && turnsAlike(angle(kSkewAngle), azimuth) ? Hom1xy : None;
    }

    double slotValue(std::uint32_t number) const {
        const std::uint32_t source = sourceOf(number);
        switch (PrjParmKindTable()[number].kind) {
            case ParameterKind::Longitude:
                if (!m_values.has(number))
                    return isAnyOf<std::uint32_t>(number, {kCentralMeridian, kCentreLongitude}) ? m_cs.originLongitude
                                                                                                : 0;
                return snappedTo(180, angle(source) + (m_flavour == WktFlavor::GeoTools ? 0 : m_primeMeridian));
            case ParameterKind::Latitude: return snappedTo(90, angle(source));
            case ParameterKind::Azimuth:
            case ParameterKind::ArcDistance: return angle(source);
            default: return m_values[source];
        }
    }

    void readSlots(const cs_ProjectionRow_& row) {
        for (std::size_t slot = 0; slot < row.parameterKinds.size() && row.parameterKinds[slot] != 0; ++slot) {
            m_cs.parameters[slot] = slotValue(row.parameterKinds[slot]);
        }
    }

    bool isTangent() const {
        return !m_values.has(kFirstParallel) || CS_doublesMatch(angle(kFirstParallel), m_cs.originLatitude);
    }

    bool lacksParameter(const cs_ProjectionRow_& row) const {
        const auto lacks = [this](std::uint32_t number) { return number != 0 && !m_values.has(sourceOf(number)); };
        // Krovak's slots have a check of their own, and a polar projection finds its pole elsewhere.
        return (row.code != Krovak && std::ranges::any_of(row.parameterKinds, lacks)) ||
               (!(row.flags & kNoFalseOriginFlag) && (lacks(kFalseEasting) || lacks(kFalseNorthing))) ||
               (!(row.flags & kNoOriginLongitudeFlag) && lacks(kOriginLongitude)) ||
               (!(row.flags & kNoOriginLatitudeFlag) && row.code != Psterosl && lacks(kOriginLatitude)) ||
               ((row.flags & kScaleReductionFlag) && lacks(kScaleReduction));
    }

    // The projections without a false origin are fixed grids, and TM-MNDOT is written with its scale all the same.
    bool dropsScale(const cs_ProjectionRow_& row) const {
        return isScaled() && !(row.flags & (kScaleReductionFlag | kNoFalseOriginFlag)) && row.code != TmMndot;
    }

    // What single projections take from elsewhere. False when they cannot.
    bool complete(ProjectionCode code) {
        if (code == Psterosl && !isPole(m_cs.originLatitude)) m_cs.originLatitude = m_cs.parameters[0] < 0 ? -90 : 90;
        if (code == Bonne && !m_values.has(sourceOf(kOriginLatitude)))
            m_cs.originLatitude = snappedTo(90, angle(kFirstParallel));
        if (code == Neacyl && methodHas("Behrmann") && !m_values.has(sourceOf(kStandardParallel)))
            m_cs.parameters[0] = 30;
        return code != Krovak || wktKrovakParameters();
    }

    // The axes' quadrant, turned round by a scale of -1; none for what the engine cannot give: another scale, or an
    // auxiliary sphere other than the ellipsoid's own, which is type 0.
    std::optional<int> orientation(ProjectionCode code) const {
        const std::optional<double> xScale = m_values.unnumbered("X_Scale"), yScale = m_values.unnumbered("Y_Scale");
        const auto isMirror = [](std::optional<double> scale) { return scale && *scale == -1; };
        const auto isPlain = [](std::optional<double> scale) { return !scale || *scale == 1; };
        if (m_values.unnumbered("Auxiliary_Sphere_Type").value_or(0) != 0) return std::nullopt;
        const std::optional<int> axes = wktQuadrant(m_root, code == Sotm);
        if (!axes) return std::nullopt;
        const int quadrant = *axes;
        if (code == Krovak)
            return krovakOrientation(quadrant, isMirror(xScale) || !xScale, isPlain(xScale), isPlain(yScale));
        if (!(isPlain(xScale) || isMirror(xScale)) || !(isPlain(yScale) || isMirror(yScale))) return std::nullopt;
        return mirroredQuadrant(quadrant, isMirror(xScale), isMirror(yScale));
    }

    // Krovak gives a southing and a westing, printed westing first as the dictionaries do, unless its axes or its
    // method say otherwise. The ESRI spelling turns it to the east and north by an X_Scale of -1 and an
    // XY_Plane_Rotation of 90 degrees; what else its three parameters may do is not the engine's to guess.
    std::optional<int> krovakOrientation(int axesQuadrant, bool mayMirror, bool isPlainX, bool isPlainY) const {
        const bool isTurned = m_values.has(kSkewAngle) && isSameDirection(angle(kSkewAngle), 90);
        const bool isUnturned = !m_values.has(kSkewAngle) || isSameDirection(angle(kSkewAngle), 0);
        const bool hasAxes = m_root.childByKind(WktElementKind::Axis) != nullptr;
        if (isTurned && mayMirror && isPlainY) return hasAxes ? axesQuadrant : 1;
        if (!isUnturned || !isPlainX || !isPlainY) return std::nullopt;
        return hasAxes || methodHas("North") ? axesQuadrant : kWestingSouthing;
    }

    // Texts give the cone's axis by its co-latitude on the Gauss sphere; the engine's own give the oblique pole.
    bool wktKrovakParameters() {
        if (m_values.has(kPoleLongitude) || m_values.has(kPoleLatitude)) {
            return m_values.hasAll({kPoleLongitude, kPoleLatitude, kConeParallel, kCentralMeridian});
        }
        if (!m_values.hasAll({kConeParallel, kCentreLongitude, kCentreLatitude, kCentreAzimuth})) return false;
        if (!m_values.has(kCentralMeridian)) m_cs.originLongitude = m_primeMeridian;
        m_cs.originLatitude = angle(kCentreLatitude);
        m_cs.parameters[0] = angle(kCentreLongitude);
        m_cs.parameters[1] =
            CS_krovakEllipsoidLatitude(square(m_el.eccentricity), m_cs.originLatitude, angle(kCentreAzimuth));
        m_cs.parameters[2] = angle(kConeParallel);
        return true;
    }

    cs_Csdef_& m_cs;
    const cs_Eldef_& m_el;
    WktFlavor m_flavour;
    const TrcWktElement& m_root;
    ParameterValues m_values;
    double m_primeMeridian;
    double m_degreesPerUnit;
    std::string_view m_method;
};

}  // namespace

int wktBuildProjection(cs_Csdef_& cs, const cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root,
                       WktAngles angles) {
    const TrcWktElement* projection = root.findByKind(WktElementKind::Projection);
    if (!projection) return fail(Error::WktNoProjection);
    return ProjectionBuilder(cs, el, flavour, root, angles).build(projection->getName());
}

ProjectionCode wktProjectionCode(WktFlavor flavour, std::string_view name) {
    const ProjectionCode operation = flavour == WktFlavor::Oracle ? epsgOperationProjection(name) : None;
    if (operation != None) return operation;
    const auto key = mappedName(NameType::Projection, NameFlavour::Terravex, WktFlavourToNameFlavour(flavour), name);
    const cs_ProjectionRow_* row = key ? findProjection(*key) : nullptr;
    return row ? row->code : None;
}

ProjectionCode epsgOperationProjection(std::string_view name) {
    constexpr std::string_view kMarker = "(EPSG OP ";
    const std::size_t marker = name.find(kMarker);
    if (marker == name.npos) return None;
    const std::int32_t number = common::int32Prefix(name.substr(marker + kMarker.size())).value;
    for (const auto& [first, last, code] : kEpsgOperations) {
        if (number >= first && number <= last) return code;
    }
    return None;
}

int mirroredQuadrant(int quadrant, bool eastWest, bool northSouth) {
    // 1 runs east and north, 2 west and north, 3 west and south, 4 east and south; the sign gives the order.
    constexpr int kEastWest[] = {0, 2, 1, 4, 3}, kNorthSouth[] = {0, 4, 3, 2, 1};
    const int size = std::clamp(std::abs(quadrant), 1, 4);
    int turned = eastWest ? kEastWest[size] : size;
    turned = northSouth ? kNorthSouth[turned] : turned;
    return quadrant < 0 ? -turned : turned;
}

void wktOrderStandardParallels(cs_Csdef_& cs, ProjectionCode code) {
    double &first = cs.parameters[0], &second = cs.parameters[1];
    const bool isConic = isAnyOf(code, {Lm, Lmblgn, LmWccs, LmMndot, Ae, Edcnc, Lmaf});
    if (isConic && second > first && !CS_doublesMatch(first, second)) std::swap(first, second);
}
