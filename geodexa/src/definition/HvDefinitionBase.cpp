/*
 * Forwards the operations common to all definitions to the implementation object in m_impl,
 * passing through startCall before each one. The work itself is done by virtual functions, so the
 * same forwarding serves every kind of definition.
 */
#include <geodexa/HvDefinitionBase.h>

#include "definition/HvDefinitionBaseImpl.h"
#include "module/EngineLock.h"

namespace Geodexa {

HVRX_DEFINE_MEMBERS(HvDefinitionBase, HvRxObject, void);

// The derived class's constructor creates the implementation with new and hands it over here;
// m_impl holds it from then on.
HvDefinitionBase::HvDefinitionBase(HvDefinitionBaseImpl* impl) : m_impl(impl) {}
// Defaulted in this file because HvDefinitionBaseImpl is a complete type here, which the
// destruction of m_impl requires.
HvDefinitionBase::~HvDefinitionBase() = default;

void HvDefinitionBase::initialize(bool reset) { startCall(m_impl).initialize(reset); }
HvResult HvDefinitionBase::update() { return startCall(m_impl).update(); }
HvResult HvDefinitionBase::remove() { return startCall(m_impl).remove(); }
DefinitionType HvDefinitionBase::getDefinitionType() const { return startCall(m_impl).getDefinitionType(); }
HvResult HvDefinitionBase::getCode(HvString& code) const { return startCall(m_impl).getCode(code); }
HvResult HvDefinitionBase::setCode(const HvString& code) { return startCall(m_impl).setCode(code); }
HvResult HvDefinitionBase::getDescription(HvString& text) const { return startCall(m_impl).getDescription(text); }
HvResult HvDefinitionBase::setDescription(const HvString& text) { return startCall(m_impl).setDescription(text); }
HvResult HvDefinitionBase::getSource(HvString& text) const { return startCall(m_impl).getSource(text); }
HvResult HvDefinitionBase::setSource(const HvString& text) { return startCall(m_impl).setSource(text); }
HvResult HvDefinitionBase::isProtected(bool& isProtected) const { return startCall(m_impl).isProtected(isProtected); }
HvResult HvDefinitionBase::setProtected(bool isProtected) { return startCall(m_impl).setProtected(isProtected); }
// Returns nothing, so the caller gets no result code from a copy.
void HvDefinitionBase::copyFrom(const HvRxObject* other) { startCall(m_impl).copyFrom(other); }

}  // namespace Geodexa
