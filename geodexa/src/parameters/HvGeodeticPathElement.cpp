#include <geodexa/HvGeodeticTransformationDefinition.h>

#include "module/Text.h"
#include "parameters/HvGeodeticPathElementImpl.h"

namespace Geodexa {

static_assert(sizeof(cs_GeodeticPathElement_) == 80 && offsetof(cs_GeodeticPathElement_, direction) == 72);

HVRX_DEFINE_MEMBERS(HvGeodeticPathElement, HvRxObject, HvGeodeticPathElement);

HvGeodeticPathElement::HvGeodeticPathElement() : m_impl(std::make_unique<HvGeodeticPathElementImpl>(this)) {}
HvGeodeticPathElement::~HvGeodeticPathElement() = default;

HvResult HvGeodeticPathElement::getTransformName(HvString& name) const {
    name = fieldText(m_impl->entry().transformation);
    return name.empty() ? eNotApplicable : eOk;
}

HvResult HvGeodeticPathElement::setTransformName(const HvString& name) {
    if (!HvGeodeticTransformationDefinition::isLegalCode(name)) return eInvalidInput;
    setField(m_impl->entry().transformation, narrowed(name));
    return eOk;
}

bool HvGeodeticPathElement::isInversed() const { return m_impl->entry().direction == Direction::Inverse; }

void HvGeodeticPathElement::setInversed(bool inversed) {
    m_impl->entry().direction = inversed ? Direction::Inverse : Direction::Forward;
}

}  // namespace Geodexa
