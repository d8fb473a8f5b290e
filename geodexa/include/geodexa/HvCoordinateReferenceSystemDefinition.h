// A horizontal coordinate system of the coordinate-system dictionary: geographic, projected or non-earth, on a datum
// or on a bare ellipsoid, with its projection, parameters, unit and extents.
//
// Angles are degrees. The false origin, the projected extent and the zero thresholds are in the system's unit.
#pragma once

#include <geodexa/Codes.h>
#include <geodexa/HvDatumDefinition.h>

namespace Geodexa {

class GEODEXA_EXPORT HvCoordinateReferenceSystemDefinition : public HvDefinitionBase {
public:
    HVRX_DECLARE_MEMBERS(HvCoordinateReferenceSystemDefinition);

    // From the projection: eKeyNotFound when its key is not the engine's.
    HvResult getType(CoordinateReferenceSystemType& type) const;

    // A system refers to a datum or, without one, to an ellipsoid. Setting the one empties the other and drops the
    // attached definitions. The getters of definitions load them from the dictionaries on first use (eKeyNotFound
    // when there is none of that code) and hand out clones; the setters attach a clone and take its code.
    HvResult getDatum(HvString& code) const;
    HvResult setDatum(const HvString& code);
    HvResult getDatumDefinition(HvSmartPtr<HvDatumDefinition>& datum) const;
    HvResult setDatumDefinition(const HvDatumDefinition* datum);
    // With `fromDatum`, a system on a datum answers with the datum's ellipsoid.
    HvResult getEllipsoid(HvString& code, bool fromDatum) const;
    HvResult setEllipsoid(const HvString& code);
    HvResult getEllipsoidDefinition(HvSmartPtr<HvEllipsoidDefinition>& ellipsoid, bool fromDatum) const;
    HvResult setEllipsoidDefinition(const HvEllipsoidDefinition* ellipsoid);

    // At most 23, 23 and 47 characters.
    HvResult getGroup(HvString& group) const;
    HvResult setGroup(const HvString& group);
    HvResult getLocation(HvString& location) const;
    HvResult setLocation(const HvString& location);
    HvResult getCountryOrState(HvString& countryOrState) const;
    HvResult setCountryOrState(const HvString& countryOrState);

    // The projection by code. Setting it resets the origin, the false origin and the parameters to the projection's
    // defaults, and the scale reduction to 1; eKeyNotFound for an unknown code, which changes nothing.
    HvResult getProjectionCode(ProjectionCode& code) const;
    HvResult setProjectionCode(ProjectionCode code);
    // The projection by key, compared with case; setting it changes nothing else.
    HvResult getProjection(HvString& key) const;
    HvResult setProjection(const HvString& key);

    // The leading parameter slots that the projection uses. A slot beyond 23 gives eInvalidIndex, one that the
    // projection does not use eNotApplicable, a value outside the slot's range or not a number eInvalidInput.
    HvResult getProjectionParameterCount(std::uint32_t& count) const;
    HvResult getProjectionParameter(std::uint32_t index, double& value) const;
    HvResult setProjectionParameter(std::uint32_t index, double value);

    // Each gives eNotApplicable when the projection has no such constant, and is not checked otherwise.
    HvResult getOriginLongitude(double& longitude) const;
    HvResult setOriginLongitude(double longitude);
    HvResult getOriginLatitude(double& latitude) const;
    HvResult setOriginLatitude(double latitude);
    HvResult getOffsetX(double& falseEasting) const;
    HvResult setOffsetX(double falseEasting);
    HvResult getOffsetY(double& falseNorthing) const;
    HvResult setOffsetY(double falseNorthing);
    HvResult getScaleReduction(double& scale) const;
    HvResult setScaleReduction(double scale);

    // Setting the unit also sets the unit scale and the zero thresholds. A geographic system takes an angular unit,
    // every other a linear one: the other kind gives eNotApplicable.
    HvResult getUnitCode(UnitCode& code) const;
    HvResult setUnitCode(UnitCode code);
    HvResult getUnits(HvString& name) const;
    HvResult getUnitScale(double& scale) const;  // metres or degrees per unit

    // 1 to 4 and -1 to -4: the quadrant of positive coordinates, negative for swapped axes.
    HvResult getQuadrant(short& quadrant) const;
    HvResult setQuadrant(short quadrant);

    // The useful range. Limits given the wrong way round are swapped; all zeros mean none.
    HvResult setLonLatBounds(double lonMin, double latMin, double lonMax, double latMax);
    HvResult cancelLonLatBounds();
    HvResult getLonMin(double& value) const;
    HvResult getLonMax(double& value) const;
    HvResult getLatMin(double& value) const;
    HvResult getLatMax(double& value) const;
    HvResult setXYBounds(double xMin, double yMin, double xMax, double yMax);
    HvResult cancelXYBounds();
    HvResult getMinX(double& value) const;
    HvResult getMaxX(double& value) const;
    HvResult getMinY(double& value) const;
    HvResult getMaxY(double& value) const;

    // 0 to 65535; 0 is none.
    HvResult getEpsgCode(std::int32_t& code) const;
    HvResult getSridCode(std::int32_t& code) const;

    HvResult getMapScale(double& scale) const;
    HvResult setMapScale(double scale);
    // Results of smaller magnitude become 0.
    HvResult getZeroX(double& threshold) const;
    HvResult getZeroY(double& threshold) const;
    HvResult setZeroes(double x, double y);

    // The dictionary's entry of that code: eNotApplicable for an empty code, eKeyNotFound when there is none. A datum
    // or ellipsoid code that it stores in brackets comes without them. `definition` changes only on success.
    static HvResult load(const HvString& code, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& definition);
    static HvResult loadAll(HvArray<HvSmartPtr<HvCoordinateReferenceSystemDefinition>>& definitions);

    // Texts are counted as UTF-8: a code or projection key of 1 to 23 bytes, a description or source of at most 63,
    // a group or location of at most 23, a country or state of at most 47.
    static bool isLegalCode(const HvString& code);
    static bool isLegalDescription(const HvString& description);
    static bool isLegalSource(const HvString& source);
    static bool isLegalGroup(const HvString& group);
    static bool isLegalLocation(const HvString& location);
    static bool isLegalCountryOrState(const HvString& countryOrState);
    static bool isLegalProjection(const HvString& key);

protected:
    HvCoordinateReferenceSystemDefinition();
};

using HvCoordinateReferenceSystemDefinitionPtr = HvSmartPtr<HvCoordinateReferenceSystemDefinition>;

}  // namespace Geodexa
