// A geodetic datum of the datum dictionary: its ellipsoid, the engine's own shift towards WGS84 and the technique by
// which the engine converts it.
#pragma once

#include <geodexa/HvEllipsoidDefinition.h>

namespace Geodexa {

// The engine's technique code of a datum, passed through unchanged; the record holds its low 16 bits.
enum DatumCalculationTechnique : std::int32_t {
    kDmaMolodensky = 1,
    kDmaMultipleRegression = 2,
    kBursaWolf = 3,
    kNad27ViaNadconOrNtv2 = 4,
    kIsNad83 = 5,
    kIsWgs84 = 6,
    kWgs72ViaDmaFormula = 7,
    kHarnViaNadcon = 8,
    kSevenParameter = 9,
    kAgd66ViaGridFiles = 10,
    kSixParameter = 12,
    kFourParameter = 13,
    kAgd84ViaGridFiles = 14,
    kNzgd49ViaGridFile = 15,
    kAts77ViaGridFiles = 16,
    kIsGda94 = 17,
    kIsNzgd2000 = 18,
    kCsrsViaGridFiles = 19,
    kTokyoViaGridFiles = 20,
    kNtfViaGridFile = 21,
    kEd50ViaGridFiles = 22,
    kDhdnViaGridFiles = 23,
    kIsEtrf89 = 24,
    kGeocentricTranslation = 25,
    kCh1903ViaGridFile = 26,
};

class GEODEXA_EXPORT HvDatumDefinition : public HvDefinitionBase {
public:
    HVRX_DECLARE_MEMBERS(HvDatumDefinition);

    // The ellipsoid's code: eNotApplicable when empty; setEllipsoid gives eInvalidInput unless it is a legal
    // ellipsoid code, and drops the attached ellipsoid definition.
    HvResult getEllipsoid(HvString& code) const;
    HvResult setEllipsoid(const HvString& code);

    // A clone of the attached ellipsoid definition, which is loaded from the dictionaries by code when none is
    // attached (eKeyNotFound when there is none of that code). setEllipsoidDefinition attaches a clone of `ellipsoid`
    // and takes its code: eInvalidInput for null, and getCode's failure for one without a code.
    HvResult getEllipsoidDefinition(HvSmartPtr<HvEllipsoidDefinition>& ellipsoid) const;
    HvResult setEllipsoidDefinition(const HvEllipsoidDefinition* ellipsoid);

    // At most 23, 23 and 47 characters.
    HvResult getGroup(HvString& group) const;
    HvResult setGroup(const HvString& group);
    HvResult getLocation(HvString& location) const;
    HvResult setLocation(const HvString& location);
    HvResult getCountryOrState(HvString& countryOrState) const;
    HvResult setCountryOrState(const HvString& countryOrState);

    HvResult getEpsgCode(short& code) const;
    HvResult setEpsgCode(short code);
    HvResult getDatumCalculationTechnique(DatumCalculationTechnique& technique) const;
    HvResult setDatumCalculationTechnique(const DatumCalculationTechnique& technique);

    // The datum's own shift, stored as given and never checked here: offsets in metres, rotations in arc seconds, the
    // scale in parts per million. The dictionary refuses to load a datum with an offset or rotation beyond 50,000 or a
    // scale beyond 2,000.
    HvResult getOffset(double& x, double& y, double& z) const;
    HvResult setOffset(double x, double y, double z);
    HvResult getScale(double& scale) const;
    HvResult setScale(double scale);
    HvResult getRotationAngles(double& x, double& y, double& z) const;
    HvResult setRotationAngles(double x, double y, double z);

    // The dictionary's entry of that code: eNotApplicable for an empty code, eKeyNotFound when there is none, and
    // eNotApplicable for one whose numbers the dictionary refuses. `definition` changes only on success.
    static HvResult load(const HvString& code, HvSmartPtr<HvDatumDefinition>& definition);
    static HvResult loadAll(HvArray<HvSmartPtr<HvDatumDefinition>>& definitions);

    // Texts are counted as UTF-8: a code of 1 to 23 bytes, a description or source of at most 63, a group or
    // location of at most 23, a country or state of at most 47.
    static bool isLegalCode(const HvString& code);
    static bool isLegalDescription(const HvString& description);
    static bool isLegalSource(const HvString& source);
    static bool isLegalGroup(const HvString& group);
    static bool isLegalLocation(const HvString& location);
    static bool isLegalCountryOrState(const HvString& countryOrState);

protected:
    HvDatumDefinition();
};

using HvDatumDefinitionPtr = HvSmartPtr<HvDatumDefinition>;

}  // namespace Geodexa
