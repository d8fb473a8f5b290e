// A vertical datum of the vertical datum dictionary: the reference surface of gravity-related heights.
#pragma once

#include <geodexa/HvDefinitionBase.h>

namespace Geodexa {

class GEODEXA_EXPORT HvVerticalDatumDefinition : public HvDefinitionBase {
public:
    HVRX_DECLARE_MEMBERS(HvVerticalDatumDefinition);

    HvResult getEpsgCode(short& code) const;
    HvResult setEpsgCode(short code);

    // At most 23 characters.
    HvResult getGroup(HvString& group) const;
    HvResult setGroup(const HvString& group);

    // The dictionary's entry of that code: eNotApplicable for an empty code and also when there is none, or for an
    // update or removal of a protected one (the vertical dictionaries have no results of their own).
    static HvResult load(const HvString& code, HvSmartPtr<HvVerticalDatumDefinition>& definition);
    static HvResult loadAll(HvArray<HvSmartPtr<HvVerticalDatumDefinition>>& definitions);

    // Texts are counted as UTF-8: a code of 1 to 23 bytes, a description or source of at most 63, a group of at
    // most 23.
    static bool isLegalCode(const HvString& code);
    static bool isLegalDescription(const HvString& description);
    static bool isLegalSource(const HvString& source);
    static bool isLegalGroup(const HvString& group);

protected:
    HvVerticalDatumDefinition();
};

using HvVerticalDatumDefinitionPtr = HvSmartPtr<HvVerticalDatumDefinition>;

}  // namespace Geodexa
