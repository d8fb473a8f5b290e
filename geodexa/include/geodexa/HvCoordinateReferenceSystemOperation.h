// Works inside one coordinate reference system: converts between its coordinates and longitude and latitude on its
// own datum, answers the projection's local properties, tests and narrows its useful range, and measures on its
// ellipsoid. It never crosses datums.
//
// Longitudes and latitudes are degrees; x, y and z are in the system's units (a geographic system's x and y are its
// longitude and latitude in its angular unit). The set-up is never shared: the bound setters change only this object,
// which must not be used by other threads meanwhile. Every other member may run on several threads at once.
//
// Results: eOk; eOutsideDomain when a result was produced but the point lies outside the useful range, or the
// projection reported a failure; eNotApplicable when the point is outside the projection's domain (nothing changes),
// or an input is not finite; eNotInitialized when the object was not loaded.
#pragma once

#include <geodexa/HvCoordinateReferenceSystemDefinition.h>

namespace Geodexa {

class HvCoordinateReferenceSystemOperationImpl;

class GEODEXA_EXPORT HvCoordinateReferenceSystemOperation : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvCoordinateReferenceSystemOperation);
    ~HvCoordinateReferenceSystemOperation() override;

    // A code that does not load gives that load's result. eNotApplicable for a null definition or one that cannot be
    // set up, eNotInitialized for one without an entry; a system without datum or ellipsoid gives the result of
    // looking its ellipsoid up. `operation` is changed only on success.
    static HvResult load(const HvString& code, HvSmartPtr<HvCoordinateReferenceSystemOperation>& operation);
    static HvResult load(const HvCoordinateReferenceSystemDefinition* definition,
                         HvSmartPtr<HvCoordinateReferenceSystemOperation>& operation);

    // Whether the system names a datum; a system on an ellipsoid alone is not geodetic.
    HvResult isGeodetic(bool& geodetic) const;

    // In place. The three-dimensional forms convert heights between metres and a projected system's unit.
    HvResult convertFromLonLat(double& longitude, double& latitude) const;
    HvResult convertFromLonLat(double& longitude, double& latitude, double& height) const;
    HvResult convertToLonLat(double& x, double& y) const;
    HvResult convertToLonLat(double& x, double& y, double& z) const;

    // The point at a distance (in the system's unit) from (x, y) along an azimuth in degrees: clockwise from north
    // along the geodesic, or in a non-earth system counted from the x axis towards the y axis.
    HvResult getCoordinate(double x, double y, double azimuth, double distance, double& resultX, double& resultY) const;

    // At a longitude and latitude: the convergence in degrees, the grid scale, and the scales along the meridian (h)
    // and along the parallel (k).
    HvResult getConvergence(double longitude, double latitude, double& degrees) const;
    HvResult getScale(double longitude, double latitude, double& scale) const;
    HvResult getScaleH(double longitude, double latitude, double& scale) const;
    HvResult getScaleK(double longitude, double latitude, double& scale) const;

    // Valid with eOk inside the useful range, valid with eOutsideDomain outside it, not valid outside the domain.
    HvResult isValidXY(double x, double y, bool& valid) const;
    HvResult isValidLonLat(double longitude, double latitude, bool& valid) const;

    // Between two points of the system: the geodesic distance in metres along the ellipsoid, whatever the system's
    // unit, and the azimuth at the first point. A non-earth system measures straight, in its own unit, with azimuths
    // from the x axis in (-180, 180].
    HvResult measureGreatCircleDistance(double x1, double y1, double x2, double y2, double& distance) const;
    HvResult getAzimuth(double x1, double y1, double x2, double y2, double& azimuth) const;

    // Narrow or widen the useful range of this object; the corners may come in any order. A cancelled range is not
    // tested, though the projection's own test of its domain still is.
    HvResult setLonLatBounds(double longitude1, double latitude1, double longitude2, double latitude2);
    HvResult cancelLonLatBounds();
    HvResult getLonMin(double& value) const;
    HvResult getLonMax(double& value) const;
    HvResult getLatMin(double& value) const;
    HvResult getLatMax(double& value) const;
    HvResult setXYBounds(double x1, double y1, double x2, double y2);
    HvResult cancelXYBounds();
    HvResult getMinX(double& value) const;
    HvResult getMaxX(double& value) const;
    HvResult getMinY(double& value) const;
    HvResult getMaxY(double& value) const;

    // Results of smaller magnitude become 0.
    HvResult getZeroX(double& value) const;
    HvResult getZeroY(double& value) const;

    // Metres per unit; for a geographic system the length of one unit along the equator. eNotApplicable for a scale
    // that is not positive, which is written all the same.
    HvResult getUnitScale(double& value) const;

protected:
    HvCoordinateReferenceSystemOperation();

private:
    friend class HvCoordinateReferenceSystemOperationImpl;
    std::unique_ptr<HvCoordinateReferenceSystemOperationImpl> m_impl;
};

using HvCoordinateReferenceSystemOperationPtr = HvSmartPtr<HvCoordinateReferenceSystemOperation>;

}  // namespace Geodexa
