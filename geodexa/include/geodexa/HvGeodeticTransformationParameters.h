// The method-dependent parameters of a geodetic transformation definition, as a detached value object.
//
// HvGeodeticTransformationDefinition::getParameters hands out a filled copy of one of the four kinds that derive from
// this class, and setParameters stores one back; changing a parameter object changes no definition until then. The
// objects touch no engine state, and one object must not be used by two threads at once.
#pragma once

#include <geodexa/Export.h>
#include <root/HvResult.h>
#include <root/HvRxObject.h>

#include <memory>

namespace Geodexa {

class HvGeodeticTransformationParametersImpl;

// Abstract: createObject gives an empty pointer.
class GEODEXA_EXPORT HvGeodeticTransformationParameters : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGeodeticTransformationParameters);
    ~HvGeodeticTransformationParameters() override;

protected:
    explicit HvGeodeticTransformationParameters(std::unique_ptr<HvGeodeticTransformationParametersImpl> impl);

private:
    friend class HvGeodeticTransformationParametersImpl;
    std::unique_ptr<HvGeodeticTransformationParametersImpl> m_impl;
};

using HvGeodeticTransformationParametersPtr = HvSmartPtr<HvGeodeticTransformationParameters>;

}  // namespace Geodexa
