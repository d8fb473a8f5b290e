/*
 * Converts single points between one coordinate system and longitude and latitude, and answers
 * questions about it: validity, scale, convergence, geodesic distance and azimuth, and bounds. A
 * load builds one engine set-up and reads the ellipsoid's radius and eccentricity; the public
 * methods then forward to an implementation object that works on this set-up. Points are tested
 * for finite numbers first, then against the projection's domain, and are converted last. The
 * bounds live in the set-up itself, so changing them alters what later checks answer. Checks,
 * conversions and scale lookups take the engine lock unless the projection is reentrant.
 */
#include <geodexa/HvCoordinateReferenceSystemOperation.h>
#include <geodexa/HvEllipsoidDefinition.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/support/Geodesic.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "definition/HvCoordinateReferenceSystemDefinitionImpl.h"
#include "module/EngineLock.h"

namespace Geodexa {

namespace {

// NaN and both infinities fail the test.
bool areFinite(std::initializer_list<double> values) {
    return std::ranges::all_of(values, [](double value) { return std::isfinite(value); });
}

// Which side a point is given on: it picks the test in check and the direction in convertPoint.
enum class Space { Geographic, Grid };

}  // namespace

// The set-up, and what the measurements need of the ellipsoid, are fixed at load; only the bounds change later.
class HvCoordinateReferenceSystemOperationImpl {
public:
    explicit HvCoordinateReferenceSystemOperationImpl(HvCoordinateReferenceSystemOperation* owner) : m_owner(owner) {}
    virtual ~HvCoordinateReferenceSystemOperationImpl() = default;

    HvCoordinateReferenceSystemOperation* owner() const { return m_owner; }

    static HvCoordinateReferenceSystemOperationImpl* getImpl(const HvCoordinateReferenceSystemOperation* operation) {
        return operation ? operation->m_impl.get() : nullptr;
    }

    // Fills a local object and moves it out at the end; on a failure operation keeps whatever it
    // held before, as it is not cleared first.
    static HvResult load(const HvCoordinateReferenceSystemDefinition* definition,
                         HvSmartPtr<HvCoordinateReferenceSystemOperation>& operation) {
        beginCall();
        if (!definition) return refuse(eNotApplicable, kNoDefinition);
        const cs_Csdef_* record = HvCoordinateReferenceSystemDefinitionImpl::getImpl(definition)->record();
        if (!record) return refuse(eNotInitialized, kEmptyDefinition);
        HvSmartPtr<HvCoordinateReferenceSystemOperation> created = HvCoordinateReferenceSystemOperation::createObject();
        HvCoordinateReferenceSystemOperationImpl& impl = *getImpl(created);
        {
            const EngineGuard guard;
            impl.m_setup = CS_csSetupFromDef(*record);
        }
        if (!impl.m_setup) return eNotApplicable;
        impl.m_definition = HvSmartPtr<HvCoordinateReferenceSystemDefinition>(definition->clone());

        // The measurements need the ellipsoid, so a definition whose ellipsoid cannot be had fails
        // the load, even though its set-up was built.
        HvSmartPtr<HvEllipsoidDefinition> ellipsoid;
        if (const HvResult result = impl.m_definition->getEllipsoidDefinition(ellipsoid, true); result != eOk)
            return result;
        ellipsoid->getEquatorialRadius(impl.m_radius);
        double eccentricity = 0;
        ellipsoid->getEccentricity(eccentricity);
        // The geodesic routines take the square: an eccentricity of 0.08 is kept as 0.0064.
        impl.m_e2 = eccentricity * eccentricity;
        impl.m_isReentrant = CS_csHasPrjFlag21(*impl.m_setup);
        operation = std::move(created);
        return eOk;
    }

    // Decided by the record's datum field alone: an empty field answers false, with eOk.
    HvResult isGeodetic(bool& geodetic) const {
        if (!m_setup) return eNotInitialized;
        geodetic = m_setup->definition.datum[0] != '\0';
        return eOk;
    }

    // The projection's own test, then the range unless it was cancelled.
    int check(Space space, double first, double second) const {
        const Point3 point = {first, second, 0};
        const std::span<const Point3> points(&point, 1);
        // Held until the return. convertPoint and evaluateAt call this before they take their own
        // lock, so the lock is released between test and conversion.
        const std::unique_lock lock = engineLockUnlessReentrant();
        if (space == Space::Geographic) {
            return m_isLonLatCancelled ? m_setup->slots->geographicCheck(points)
                                       : CS_geographicRangeCheck(*m_setup, points);
        }
        return m_isXYCancelled ? m_setup->slots->gridCheck(points) : CS_gridRangeCheck(*m_setup, points);
    }

    // Converts in place, with third as an optional height. The arguments are written when the
    // conversion has given a usable status; after eNotApplicable or eNotInitialized they are
    // unchanged, which lets getCoordinate keep its geographic end point.
    HvResult convertPoint(Space from, double& first, double& second, double* third) const {
        if (!m_setup) return eNotInitialized;
        if (!areFinite({first, second, third ? *third : 0})) return refuse(eNotApplicable, kNotFinite);
        // Only kOutsideDomain stops here. A point that is merely out of range goes on, and the
        // result then depends on the status of the conversion, not on this answer.
        if (check(from, first, second) == kOutsideDomain) return eNotApplicable;
        // A copy, so that the caller's values survive if the conversion itself reports
        // kOutsideDomain.
        double point[] = {first, second, third ? *third : 0};
        int status;
        {
            const std::unique_lock lock = engineLockUnlessReentrant();
            if (from == Space::Geographic) {
                status =
                    third ? CS_geographicToCs3D(*m_setup, point, point) : CS_geographicToCs(*m_setup, point, point);
            } else {
                status =
                    third ? CS_csToGeographic3D(*m_setup, point, point) : CS_csToGeographic(*m_setup, point, point);
            }
        }
        if (status == kOutsideDomain) return eNotApplicable;
        first = point[0];
        second = point[1];
        if (third) *third = point[2];
        return status == kInside ? eOk : eOutsideDomain;
    }

    // valid tells whether the projection can take the point, and the result adds whether it is in
    // range: outside the range gives valid true with eOutsideDomain, outside the domain gives
    // false with eNotApplicable. When the set-up is missing or a number is not finite, valid is
    // not written.
    HvResult checkPoint(Space space, double first, double second, bool& valid) const {
        if (!m_setup) return eNotInitialized;
        if (!areFinite({first, second})) return refuse(eNotApplicable, kNotFinite);
        const int answer = check(space, first, second);
        valid = answer == kInside || answer == kOutsideRange;
        return answer == kInside ? eOk : answer == kOutsideRange ? eOutsideDomain : eNotApplicable;
    }

    using Property = double (*)(const cs_CoordsysSetup_&, const double*);

    // Shared by convergence and the three scales, which differ in the engine function passed as
    // property. Outside the range the value is still computed and comes with eOutsideDomain;
    // outside the domain value is left alone.
    HvResult evaluateAt(Property property, double longitude, double latitude, double& value) const {
        if (!m_setup) return eNotInitialized;
        if (!areFinite({longitude, latitude})) return refuse(eNotApplicable, kNotFinite);
        const int answer = check(Space::Geographic, longitude, latitude);
        if (answer == kOutsideDomain) return eNotApplicable;
        const double point[] = {longitude, latitude};
        {
            const std::unique_lock lock = engineLockUnlessReentrant();
            value = property(*m_setup, point);
        }
        return answer == kInside ? eOk : eOutsideDomain;
    }

    // Finds the point at a given azimuth and distance from x, y: grid to geographic, along the
    // geodesic, and back to the grid.
    HvResult getCoordinate(double x, double y, double azimuth, double distance, double& resultX,
                           double& resultY) const {
        if (!m_setup) return eNotInitialized;
        if (!areFinite({x, y, azimuth, distance})) return refuse(eNotApplicable, kNotFinite);
        if (m_setup->isNonEarth()) {
            // In a non-earth system the angle is measured from the x axis towards y, in degrees:
            // from (5, 5), azimuth 90 and distance 10 give about (5, 15). The unit scale is not
            // applied.
            const double angle = azimuth * std::numbers::pi / 180;
            resultX = std::cos(angle) * distance + x;
            resultY = std::sin(angle) * distance + y;
            return eOk;
        }
        double from[] = {x, y};
        if (convertPoint(Space::Grid, from[0], from[1], nullptr) == eNotApplicable) return eNotApplicable;
        double to[2];
        // The distance comes in the system's unit and the radius is in metres, so the scale brings
        // them together: with a scale of 0.3048, a distance of 1000 becomes 304.8.
        if (CS_geodesicDirect(m_radius, m_e2, from, azimuth, distance * m_setup->definition.unitScale, to) != 0)
            return eNotApplicable;
        // Outside the domain the end point stays geographic; a warning is not passed on.
        const HvResult result = convertPoint(Space::Geographic, to[0], to[1], nullptr);
        resultX = to[0];
        resultY = to[1];
        return result == eNotApplicable ? eNotApplicable : eOk;
    }

    // The geodesic between two points, or in a non-earth system the straight line.
    HvResult measure(double x1, double y1, double x2, double y2, double& distance, double& azimuth) const {
        if (!m_setup) return eNotInitialized;
        if (!areFinite({x1, y1, x2, y2})) return refuse(eNotApplicable, kNotFinite);
        if (m_setup->isNonEarth()) {
            const double dx = x2 - x1, dy = y2 - y1;
            distance = std::sqrt(dx * dx + dy * dy);
            // The angle is first found for the quadrant where both differences are positive, and
            // the signs then place it: for dx = -1 and dy = -1 it goes from 45 to 135 to -135.
            // Equal points are taken apart because 0 / 0 gives no number, while dx = 0 with
            // another dy divides to infinity and yields 90.
            azimuth = dx == 0 && dy == 0 ? 0 : std::atan(std::fabs(dy / dx)) * 180 / std::numbers::pi;
            if (dx < 0) azimuth = 180 - azimuth;
            if (dy < 0) azimuth = -azimuth;
            return eOk;
        }
        double from[] = {x1, y1}, to[] = {x2, y2};
        if (convertPoint(Space::Grid, from[0], from[1], nullptr) == eNotApplicable ||
            convertPoint(Space::Grid, to[0], to[1], nullptr) == eNotApplicable)
            return eNotApplicable;
        // A point that failed to convert comes back with a warning, and may hold no number.
        if (!areFinite({from[0], from[1], to[0], to[1]})) return eNotApplicable;
        // One call gives both answers: the azimuth is returned and the distance written through
        // the last argument. No unit scale is applied to that distance here.
        azimuth = CS_geodesicInverse(m_radius, m_e2, from, to, distance);
        return eOk;
    }

    HvResult setLonLatBounds(double longitude1, double latitude1, double longitude2, double latitude2) {
        if (!m_setup) return eNotInitialized;
        const auto [west, east] = std::minmax(longitude1, longitude2);
        const auto [south, north] = std::minmax(latitude1, latitude2);
        const double meridian = m_setup->centralMeridian;
        // Longitudes are stored relative to the central meridian, and getLonMin and getLonMax add
        // it back. With a meridian of 9, bounds 12 and 6 are stored as -3 and 3 and read as 6 and
        // 12. Latitudes are stored without an offset.
        m_setup->geographicLimits = {{west - meridian, south}, {east - meridian, north}};
        // New bounds end an earlier cancel, so check goes back to the range test.
        m_isLonLatCancelled = false;
        return eOk;
    }

    HvResult setXYBounds(double x1, double y1, double x2, double y2) {
        if (!m_setup) return eNotInitialized;
        const auto [minX, maxX] = std::minmax(x1, x2);
        const auto [minY, maxY] = std::minmax(y1, y2);
        m_setup->gridLimits = {{minX, minY}, {maxX, maxY}};
        m_isXYCancelled = false;
        return eOk;
    }

    HvResult cancelLonLatBounds() {
        if (!m_setup) return eNotInitialized;
        m_setup->geographicLimits = {};
        // It is this flag that switches the range test off; resetting the limits alone would leave
        // check testing against the reset values. The limit getters still answer after a cancel
        // and read the reset limits.
        m_isLonLatCancelled = true;
        return eOk;
    }

    HvResult cancelXYBounds() {
        if (!m_setup) return eNotInitialized;
        m_setup->gridLimits = {};
        m_isXYCancelled = true;
        return eOk;
    }

    // Reads one value of the set-up by a small function, so that the getters share the test for a
    // loaded object.
    template <class Read>
    HvResult get(double& value, Read read) const {
        if (!m_setup) return eNotInitialized;
        value = read(*m_setup);
        return eOk;
    }

    HvResult getUnitScale(double& value) const {
        if (!m_setup) return eNotInitialized;
        // The value is handed out before it is judged: a scale of 0 or below is written to value
        // and reported with eNotApplicable.
        value = m_setup->definition.unitScale;
        return value > 0 ? eOk : eNotApplicable;
    }

private:
    // A default-made unique_lock owns no mutex, so callers write the same line in both cases. The
    // caller has to keep the returned lock in a variable, since it unlocks when destroyed. The
    // mutex is recursive, so a thread that already holds it can take it again.
    std::unique_lock<std::recursive_mutex> engineLockUnlessReentrant() const {
        return m_isReentrant ? std::unique_lock<std::recursive_mutex>() : std::unique_lock(engineLock());
    }

    HvCoordinateReferenceSystemOperation* m_owner;
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> m_definition;
    CoordsysSetupPtr m_setup;
    bool m_isReentrant = false;
    // Both start false, so until a cancel the points are tested against the limits in the set-up.
    bool m_isLonLatCancelled = false, m_isXYCancelled = false;
    double m_radius = 0, m_e2 = 0;  // of the ellipsoid, in metres
};

HVRX_DEFINE_MEMBERS(HvCoordinateReferenceSystemOperation, HvRxObject, HvCoordinateReferenceSystemOperation);

HvCoordinateReferenceSystemOperation::HvCoordinateReferenceSystemOperation()
    : m_impl(std::make_unique<HvCoordinateReferenceSystemOperationImpl>(this)) {}
HvCoordinateReferenceSystemOperation::~HvCoordinateReferenceSystemOperation() = default;

HvResult HvCoordinateReferenceSystemOperation::load(const HvString& code,
                                                    HvSmartPtr<HvCoordinateReferenceSystemOperation>& operation) {
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> definition;
    if (const HvResult result = HvCoordinateReferenceSystemDefinition::load(code, definition); result != eOk)
        return result;
    return HvCoordinateReferenceSystemOperationImpl::load(definition, operation);
}

HvResult HvCoordinateReferenceSystemOperation::load(const HvCoordinateReferenceSystemDefinition* definition,
                                                    HvSmartPtr<HvCoordinateReferenceSystemOperation>& operation) {
    return HvCoordinateReferenceSystemOperationImpl::load(definition, operation);
}

HvResult HvCoordinateReferenceSystemOperation::isGeodetic(bool& geodetic) const {
    return startCall(m_impl).isGeodetic(geodetic);
}

HvResult HvCoordinateReferenceSystemOperation::convertFromLonLat(double& longitude, double& latitude) const {
    // A null height selects the two-dimensional engine call; the overloads with a height pass its
    // address and get it converted as well.
    return startCall(m_impl).convertPoint(Space::Geographic, longitude, latitude, nullptr);
}
HvResult HvCoordinateReferenceSystemOperation::convertFromLonLat(double& longitude, double& latitude,
                                                                 double& height) const {
    return startCall(m_impl).convertPoint(Space::Geographic, longitude, latitude, &height);
}
HvResult HvCoordinateReferenceSystemOperation::convertToLonLat(double& x, double& y) const {
    return startCall(m_impl).convertPoint(Space::Grid, x, y, nullptr);
}
HvResult HvCoordinateReferenceSystemOperation::convertToLonLat(double& x, double& y, double& z) const {
    return startCall(m_impl).convertPoint(Space::Grid, x, y, &z);
}

HvResult HvCoordinateReferenceSystemOperation::getCoordinate(double x, double y, double azimuth, double distance,
                                                             double& resultX, double& resultY) const {
    return startCall(m_impl).getCoordinate(x, y, azimuth, distance, resultX, resultY);
}

HvResult HvCoordinateReferenceSystemOperation::getConvergence(double longitude, double latitude,
                                                              double& degrees) const {
    return startCall(m_impl).evaluateAt(&CS_csConvergence, longitude, latitude, degrees);
}
HvResult HvCoordinateReferenceSystemOperation::getScale(double longitude, double latitude, double& scale) const {
    return startCall(m_impl).evaluateAt(&CS_csGridScale, longitude, latitude, scale);
}
HvResult HvCoordinateReferenceSystemOperation::getScaleH(double longitude, double latitude, double& scale) const {
    return startCall(m_impl).evaluateAt(&CS_csMeridianScale, longitude, latitude, scale);
}
HvResult HvCoordinateReferenceSystemOperation::getScaleK(double longitude, double latitude, double& scale) const {
    return startCall(m_impl).evaluateAt(&CS_csParallelScale, longitude, latitude, scale);
}

HvResult HvCoordinateReferenceSystemOperation::isValidXY(double x, double y, bool& valid) const {
    return startCall(m_impl).checkPoint(Space::Grid, x, y, valid);
}
HvResult HvCoordinateReferenceSystemOperation::isValidLonLat(double longitude, double latitude, bool& valid) const {
    return startCall(m_impl).checkPoint(Space::Geographic, longitude, latitude, valid);
}

HvResult HvCoordinateReferenceSystemOperation::measureGreatCircleDistance(double x1, double y1, double x2, double y2,
                                                                          double& distance) const {
    // measure gives both values, so the one not asked for goes into a local.
    double azimuth = 0;
    return startCall(m_impl).measure(x1, y1, x2, y2, distance, azimuth);
}
HvResult HvCoordinateReferenceSystemOperation::getAzimuth(double x1, double y1, double x2, double y2,
                                                          double& azimuth) const {
    double distance = 0;
    return startCall(m_impl).measure(x1, y1, x2, y2, distance, azimuth);
}

HvResult HvCoordinateReferenceSystemOperation::setLonLatBounds(double longitude1, double latitude1, double longitude2,
                                                               double latitude2) {
    return startCall(m_impl).setLonLatBounds(longitude1, latitude1, longitude2, latitude2);
}
HvResult HvCoordinateReferenceSystemOperation::cancelLonLatBounds() { return startCall(m_impl).cancelLonLatBounds(); }
HvResult HvCoordinateReferenceSystemOperation::setXYBounds(double x1, double y1, double x2, double y2) {
    return startCall(m_impl).setXYBounds(x1, y1, x2, y2);
}
HvResult HvCoordinateReferenceSystemOperation::cancelXYBounds() { return startCall(m_impl).cancelXYBounds(); }

// clang-format off
HvResult HvCoordinateReferenceSystemOperation::getLonMin(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.geographicLimits.min.x + s.centralMeridian; }); }
HvResult HvCoordinateReferenceSystemOperation::getLonMax(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.geographicLimits.max.x + s.centralMeridian; }); }
HvResult HvCoordinateReferenceSystemOperation::getLatMin(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.geographicLimits.min.y; }); }
HvResult HvCoordinateReferenceSystemOperation::getLatMax(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.geographicLimits.max.y; }); }
HvResult HvCoordinateReferenceSystemOperation::getMinX(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.gridLimits.min.x; }); }
HvResult HvCoordinateReferenceSystemOperation::getMaxX(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.gridLimits.max.x; }); }
HvResult HvCoordinateReferenceSystemOperation::getMinY(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.gridLimits.min.y; }); }
HvResult HvCoordinateReferenceSystemOperation::getMaxY(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.gridLimits.max.y; }); }
// Read from the definition inside the set-up, so neither setting nor cancelling bounds changes it.
HvResult HvCoordinateReferenceSystemOperation::getZeroX(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.definition.zeroX; }); }
HvResult HvCoordinateReferenceSystemOperation::getZeroY(double& value) const { return startCall(m_impl).get(value, [](const cs_CoordsysSetup_& s) { return s.definition.zeroY; }); }
// clang-format on

HvResult HvCoordinateReferenceSystemOperation::getUnitScale(double& value) const {
    return startCall(m_impl).getUnitScale(value);
}

}  // namespace Geodexa
