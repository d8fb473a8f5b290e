#include "parameters/HvGeodeticTransformationParametersImpl.h"

namespace Geodexa {

HVRX_DEFINE_MEMBERS(HvGeodeticTransformationParameters, HvRxObject, void);

HvGeodeticTransformationParameters::HvGeodeticTransformationParameters(
    std::unique_ptr<HvGeodeticTransformationParametersImpl> impl)
    : m_impl(std::move(impl)) {}

HvGeodeticTransformationParameters::~HvGeodeticTransformationParameters() = default;

HVRX_DEFINE_MEMBERS(HvGeodeticTransformationStandalone, HvGeodeticTransformationParameters,
                    HvGeodeticTransformationStandalone);

HvGeodeticTransformationStandalone::HvGeodeticTransformationStandalone()
    : HvGeodeticTransformationParameters(std::make_unique<HvGeodeticTransformationStandaloneImpl>(this)) {}

HvGeodeticTransformationStandaloneImpl& HvGeodeticTransformationStandalone::impl() const {
    return *HvGeodeticTransformationStandaloneImpl::getImpl(this);
}

short HvGeodeticTransformationStandalone::getMethodCode() const { return impl().m_method; }
void HvGeodeticTransformationStandalone::setMethodCode(short code) { impl().m_method = code; }

}  // namespace Geodexa
