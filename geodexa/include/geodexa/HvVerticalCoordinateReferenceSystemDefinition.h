// A vertical coordinate system of the vertical dictionary: heights (or depths) in a linear unit, above an ellipsoid
// (its datum is then a geodetic datum) or above a vertical datum (gravity-related heights).
#pragma once

#include <geodexa/Codes.h>
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvVerticalDatumDefinition.h>

namespace Geodexa {

class GEODEXA_EXPORT HvVerticalCoordinateReferenceSystemDefinition : public HvDefinitionBase {
public:
    HVRX_DECLARE_MEMBERS(HvVerticalCoordinateReferenceSystemDefinition);

    enum Type : std::int32_t { kUnknownHeights = 0, kEllipsoidalHeights = 1, kGravityRelatedHeights = 2 };
    enum AxisDirection : std::int32_t { kUnknownDirection = 0, kUp = 1, kDown = 2 };

    // A value that the record holds but the enumeration cannot express reads as 0 with eNotApplicable; one that the
    // record cannot hold is refused with eNotApplicable. Changing the type drops the attached definition of the other
    // kind; the datum's code stays.
    HvResult getType(Type& type) const;
    HvResult setType(Type type);
    HvResult getAxisDirection(AxisDirection& direction) const;
    HvResult setAxisDirection(AxisDirection direction);

    // Any unit of the table is taken here; the dictionary refuses one that is not linear when the system is updated.
    HvResult getUnitCode(UnitCode& code) const;
    HvResult setUnitCode(UnitCode code);
    HvResult getUnits(HvString& name) const;
    HvResult getUnitScale(double& metresPerUnit) const;

    // The datum is a geodetic datum for ellipsoidal heights and a vertical datum otherwise. Asking for the definition
    // of the other kind gives eNotApplicable. Definitions are loaded by code on first use and handed out as clones;
    // the setters attach a clone, take its code and set the type to match.
    HvResult getDatum(HvString& code) const;
    HvResult setDatum(const HvString& code);
    HvResult getDatumDefinition(HvSmartPtr<HvDatumDefinition>& datum) const;
    HvResult setDatumDefinition(const HvDatumDefinition* datum);
    HvResult getVerticalDatumDefinition(HvSmartPtr<HvVerticalDatumDefinition>& datum) const;
    HvResult setVerticalDatumDefinition(const HvVerticalDatumDefinition* datum);

    // The useful range in degrees. Limits given the wrong way round are swapped; a longitude range of zeros means
    // none.
    HvResult setLonLatBounds(double lonMin, double latMin, double lonMax, double latMax);
    HvResult getLonMin(double& value) const;
    HvResult getLonMax(double& value) const;
    HvResult getLatMin(double& value) const;
    HvResult getLatMax(double& value) const;

    // 0 to 65535; 0 is none.
    HvResult getEpsgCode(std::int32_t& code) const;

    // At most 23 characters.
    HvResult getGroup(HvString& group) const;
    HvResult setGroup(const HvString& group);

    // The dictionary's entry of that code: eNotApplicable for an empty code and also when there is none, or for an
    // update or removal of a protected one. A datum code stored in brackets comes without them.
    static HvResult load(const HvString& code, HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& definition);
    static HvResult loadAll(HvArray<HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>>& definitions);

    // Texts are counted as UTF-8: a code of 1 to 23 bytes, a description or source of at most 63, a group of at
    // most 23.
    static bool isLegalCode(const HvString& code);
    static bool isLegalDescription(const HvString& description);
    static bool isLegalSource(const HvString& source);
    static bool isLegalGroup(const HvString& group);

protected:
    HvVerticalCoordinateReferenceSystemDefinition();
};

using HvVerticalCoordinateReferenceSystemDefinitionPtr = HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>;

}  // namespace Geodexa
