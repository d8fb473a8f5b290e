// One entry of the geodetic transformation dictionary: a named, directed conversion from a source datum to a target
// datum by one method, with that method's parameters.
//
// Angles are degrees; the accuracy is in metres. Numbers are stored as given: the engine tests them when it sets the
// transformation up. Codes are 1 to 63 bytes in UTF-8, datum codes 1 to 23.
#pragma once

#include <geodexa/HvDefinitionBase.h>
#include <geodexa/HvGeodeticTransformationParameters.h>

namespace Geodexa {

// The family of a transformation's method, which selects its parameter class.
enum TransformationDefType : std::int32_t {
    kNoTransformationDefType = 0,
    kStandaloneTransformation = 1,         // HvGeodeticTransformationStandalone: 0x1001, 0x1002
    kAnalyticalTransformation = 2,         // HvGeodeticTransformationAnalytical: 0x2001 to 0x200A
    kInterpolationTransformation = 3,      // HvGeodeticTransformationInterpolation: 0x3000
    kMultipleRegressionTransformation = 4  // HvGeodeticTransformationMultipleRegression: 0x5001, 0x5002
};

class GEODEXA_EXPORT HvGeodeticTransformationDefinition : public HvDefinitionBase {
public:
    HVRX_DECLARE_MEMBERS(HvGeodeticTransformationDefinition);

    // eNotApplicable for an empty code, eKeyNotFound for one in neither dictionary; `out` then stays as it was.
    static HvResult load(const HvString& code, HvSmartPtr<HvGeodeticTransformationDefinition>& out);

    // The user dictionary's entries, then the system dictionary's.
    static HvResult loadAll(HvArray<HvSmartPtr<HvGeodeticTransformationDefinition>>& out);

    static bool isLegalCode(const HvString& code);                // 1 to 63 bytes
    static bool isLegalDescription(const HvString& description);  // at most 127
    static bool isLegalSource(const HvString& source);            // at most 63
    static bool isLegalGroup(const HvString& group);              // at most 23

    // Each getter of a datum gives eNotApplicable when it is empty. The datum need not exist.
    HvResult getSourceDatum(HvString& datum) const;
    HvResult setSourceDatum(const HvString& datum);
    HvResult getTargetDatum(HvString& datum) const;
    HvResult setTargetDatum(const HvString& datum);
    HvResult getGroup(HvString& group) const;
    HvResult setGroup(const HvString& group);

    HvResult getEpsgCode(short& code) const;
    HvResult setEpsgCode(short code);
    HvResult getEpsgVariation(short& variation) const;
    HvResult setEpsgVariation(short variation);

    // Whether the transformation may also run from the target datum to the source datum.
    HvResult getInverseSupported(bool& supported) const;
    HvResult setInverseSupported(bool supported);

    // Of an iterative inverse: at most this many steps, until a step changes less than the convergence value (degrees),
    // and the result must then lie within the error value (degrees).
    HvResult getMaxIterations(short& count) const;
    HvResult setMaxIterations(short count);
    HvResult getConvergenceValue(double& degrees) const;
    HvResult setConvergenceValue(double degrees);
    HvResult getErrorValue(double& degrees) const;
    HvResult setErrorValue(double degrees);
    HvResult getAccuracy(double& metres) const;
    HvResult setAccuracy(double metres);

    // Where the transformation is meant to be used, in degrees.
    HvResult getRangeMinLongitude(double& degrees) const;
    HvResult setRangeMinLongitude(double degrees);
    HvResult getRangeMaxLongitude(double& degrees) const;
    HvResult setRangeMaxLongitude(double degrees);
    HvResult getRangeMinLatitude(double& degrees) const;
    HvResult setRangeMinLatitude(double degrees);
    HvResult getRangeMaxLatitude(double& degrees) const;
    HvResult setRangeMaxLatitude(double degrees);

    // eNotApplicable, with kNoTransformationDefType, for a method code of no family.
    HvResult getTransformationDefType(TransformationDefType& type) const;

    // A new object of the method's family, filled from this definition; eNotApplicable for a method of no family.
    HvResult getParameters(HvSmartPtr<HvGeodeticTransformationParameters>& parameters) const;

    // Stores the object's parameters and, but for an interpolation (always 0x3000), its method code. Nothing ties the
    // code to the family. eInvalidInput for null or for a bare parameter object.
    HvResult setParameters(const HvGeodeticTransformationParameters* parameters);

protected:
    HvGeodeticTransformationDefinition();
};

using HvGeodeticTransformationDefinitionPtr = HvSmartPtr<HvGeodeticTransformationDefinition>;

}  // namespace Geodexa
