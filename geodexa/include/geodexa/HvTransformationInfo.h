// Names one way of converting between the datums of two coordinate reference systems: a stored geodetic path or a
// single stored geodetic transformation. A client lists the candidates with loadAll, lets a user choose, and passes the
// choice to HvCoordinateReferenceSystemTransformation::load, which then uses exactly that path or transformation.
#pragma once

#include <geodexa/Export.h>
#include <root/HvArray.h>
#include <root/HvResult.h>
#include <root/HvRxObject.h>

#include <memory>

namespace Geodexa {

class HvCoordinateReferenceSystemDefinition;
class HvTransformationInfoImpl;

class GEODEXA_EXPORT HvTransformationInfo : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvTransformationInfo);
    ~HvTransformationInfo() override;

    enum TransformationInfoType : std::int32_t { kNotSet = 0, kGeodeticPath = 1, kGeodeticTransformation = 2 };

    // Stored as given, without a test. A new object has an empty code and kNotSet, which no loader accepts.
    const HvString& getCode() const;
    void setCode(const HvString& code);
    TransformationInfoType getType() const;
    void setType(TransformationInfoType type);

    // The stored paths from the source system's datum to the target's, and the reversible ones the other way; then the
    // transformations likewise, with their inverse supported. Datum names compare without case; a system without a
    // datum has no candidates. eNotApplicable, with an empty list, for a system that does not load, a null definition
    // or dictionaries that cannot be read.
    static HvResult loadAll(const HvString& sourceCode, const HvString& targetCode,
                            HvArray<HvSmartPtr<HvTransformationInfo>>& infos);
    static HvResult loadAll(const HvCoordinateReferenceSystemDefinition* source,
                            const HvCoordinateReferenceSystemDefinition* target,
                            HvArray<HvSmartPtr<HvTransformationInfo>>& infos);

protected:
    HvTransformationInfo();

private:
    friend class HvTransformationInfoImpl;
    std::unique_ptr<HvTransformationInfoImpl> m_impl;
};

using HvTransformationInfoPtr = HvSmartPtr<HvTransformationInfo>;

}  // namespace Geodexa
