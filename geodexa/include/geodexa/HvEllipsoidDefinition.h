// A reference ellipsoid of the ellipsoid dictionary: its two radii, in metres, and the flattening and eccentricity
// derived from them.
#pragma once

#include <geodexa/HvDefinitionBase.h>

namespace Geodexa {

class GEODEXA_EXPORT HvEllipsoidDefinition : public HvDefinitionBase {
public:
    HVRX_DECLARE_MEMBERS(HvEllipsoidDefinition);

    // Unlike other entries, an ellipsoid is settled in place by update, also when the dictionary then refuses it: a
    // flattening below 1e-7 makes it a sphere, and a flattening or eccentricity of 0 is derived from the radii.
    //
    // A radius outside 6,000,000 to 7,000,000 m gives eInvalidInput and changes nothing. The flattening and the
    // eccentricity follow the radii: both are derived when both radii are legal and the flattening lies within 0 to
    // 0.004, and are 0 otherwise (for instance while only one radius is set).
    HvResult getEquatorialRadius(double& radius) const;
    HvResult setEquatorialRadius(double radius);
    HvResult getPolarRadius(double& radius) const;
    HvResult setPolarRadius(double radius);
    HvResult getFlatteningRatio(double& flattening) const;
    HvResult getEccentricity(double& eccentricity) const;  // the first eccentricity, not its square

    // At most 6 characters.
    HvResult getGroup(HvString& group) const;
    HvResult setGroup(const HvString& group);

    HvResult getEpsgCode(short& code) const;
    HvResult setEpsgCode(short code);

    // The geodesic between two points, longitude and latitude in degrees: its length in metres and its azimuth at
    // the first point, in degrees clockwise from north. A coordinate that is not finite gives eNotApplicable and
    // leaves both out arguments as they are. It takes no lock.
    HvResult getGreatCircle(double fromLongitude, double fromLatitude, double toLongitude, double toLatitude,
                            double& distance, double& azimuth) const;

    static bool isLegalRadius(double radius);               // 6,000,000 to 7,000,000 m
    static bool isLegalFlatteningRatio(double flattening);  // 0 to 0.004
    static bool isLegalFlatteningRatio(double equatorialRadius, double polarRadius);
    static double flatteningRatio(double equatorialRadius, double polarRadius);  // 1 - b / a
    static double flatteningRatio(double eccentricity);                          // 1 - sqrt(1 - e^2)
    static double eccentricity(double flattening);                               // sqrt(2f - f^2)

    // The dictionary's entry of that code: eNotApplicable for an empty code, eKeyNotFound when there is none, and
    // eNotApplicable for a stored ellipsoid whose numbers are not sound. `definition` changes only on success.
    static HvResult load(const HvString& code, HvSmartPtr<HvEllipsoidDefinition>& definition);
    static HvResult loadAll(HvArray<HvSmartPtr<HvEllipsoidDefinition>>& definitions);

    // Whether a text fits its field: a code of 1 to 23 bytes, a description or source of at most 63, a group of at
    // most 6. Texts are counted as UTF-8.
    static bool isLegalCode(const HvString& code);
    static bool isLegalDescription(const HvString& description);
    static bool isLegalSource(const HvString& source);
    static bool isLegalGroup(const HvString& group);

protected:
    HvEllipsoidDefinition();
};

using HvEllipsoidDefinitionPtr = HvSmartPtr<HvEllipsoidDefinition>;

}  // namespace Geodexa
