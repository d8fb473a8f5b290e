/*
 * Forwards the public vertical datum class to its Impl, which holds the record. Member calls go
 * through impl(), which passes the Impl to startCall before the member runs; the static load and
 * loadAll go straight to the Impl, whose templates begin the call themselves. The isLegal tests
 * need no object, and the setters use them to refuse a text before the record is touched.
 */
#include "definition/HvVerticalDatumDefinitionImpl.h"

namespace Geodexa {

using Impl = HvVerticalDatumDefinitionImpl;
using Definition = HvVerticalDatumDefinition;

HVRX_DEFINE_MEMBERS(HvVerticalDatumDefinition, HvDefinitionBase, HvVerticalDatumDefinition);

Definition::HvVerticalDatumDefinition() : HvDefinitionBase(new Impl(this)) {}

namespace {

Impl& impl(const Definition* definition) { return startCall(Impl::getImpl(definition)); }

}  // namespace

HvResult Definition::getEpsgCode(short& code) const { return impl(this).getEpsgCode(code); }
HvResult Definition::setEpsgCode(short code) { return impl(this).setEpsgCode(code); }
HvResult Definition::getGroup(HvString& text) const { return impl(this).getGroup(text); }
HvResult Definition::setGroup(const HvString& text) { return impl(this).setGroup(text); }

HvResult Definition::load(const HvString& code, HvSmartPtr<Definition>& definition) {
    return Impl::load(code, definition);
}
HvResult Definition::loadAll(HvArray<HvSmartPtr<Definition>>& definitions) { return Impl::loadAll(definitions); }

bool Definition::isLegalCode(const HvString& code) { return fitsNonEmpty<kKeySize>(code); }
// This limit and the two below are taken from the record's own fields, so they follow a change of
// the struct.
bool Definition::isLegalDescription(const HvString& text) { return fits<sizeof(cs_Vdtdef_::description)>(text); }
bool Definition::isLegalSource(const HvString& text) { return fits<sizeof(cs_Vdtdef_::source)>(text); }
bool Definition::isLegalGroup(const HvString& text) { return fits<sizeof(cs_Vdtdef_::group)>(text); }

}  // namespace Geodexa
