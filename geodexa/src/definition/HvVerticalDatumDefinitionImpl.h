// The cs_Vdtdef_ behind HvVerticalDatumDefinition.
#pragma once

#include <geodexa/HvVerticalDatumDefinition.h>
#include <terravex/dictionary/Definitions.h>

#include "definition/RecordDefinitionImpl.h"

namespace Geodexa {

class HvVerticalDatumDefinitionImpl;

// There is no afterLoad or whyNotFound here, so the load templates leave those steps out and the
// record is adopted just as the engine gave it.
struct VerticalDatumTraits {
    using Record = cs_Vdtdef_;
    using Public = HvVerticalDatumDefinition;
    using Impl = HvVerticalDatumDefinitionImpl;
    static constexpr DefinitionType kType = kVerticalDatumDefinition;
    static constexpr auto kKey = &cs_Vdtdef_::key;
    static constexpr auto kDescription = &cs_Vdtdef_::description;
    static constexpr auto kSource = &cs_Vdtdef_::source;
    static constexpr auto kStamp = &cs_Vdtdef_::stamp;
    static constexpr HvResult kUnknownCode = eNotApplicable;

    static Owned<cs_Vdtdef_> get(std::string_view code) { return CS_vdtDictGet(code); }
    static int getAll(std::vector<cs_Vdtdef_>& all) { return CS_vdtDictGetAll(all); }
    static int put(cs_Vdtdef_& record) { return CS_vdtDictPut(record); }
    static int remove(const cs_Vdtdef_& record) { return CS_vdtDictDelete(record); }
};

// Caches no other definition, so the base's empty dropAttached and copyAttached are enough. A
// member that did would need both overridden.
class HvVerticalDatumDefinitionImpl : public RecordDefinitionImpl<VerticalDatumTraits> {
public:
    using RecordDefinitionImpl::RecordDefinitionImpl;

    HvResult getGroup(HvString& text) const { return getText(&cs_Vdtdef_::group, text); }
    // The test and the field belong together: isLegalGroup measures against the size of the same
    // array that setText fills.
    HvResult setGroup(const HvString& text) { return setText(&cs_Vdtdef_::group, text, &Public::isLegalGroup); }
};

}  // namespace Geodexa
