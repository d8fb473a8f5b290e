// A category of the category dictionary: a named list of coordinate systems and one of vertical systems. Its code is
// its name; it has no description and no source (eNotApplicable). Edits of the lists stay in the object until update.
#pragma once

#include <geodexa/HvDefinitionBase.h>

namespace Geodexa {

class GEODEXA_EXPORT HvCategoryDefinition : public HvDefinitionBase {
public:
    HVRX_DECLARE_MEMBERS(HvCategoryDefinition);

    // Deletes the category from the dictionary; remove(name) below takes a name off the list.
    using HvDefinitionBase::remove;

    // The coordinate systems. Adding a name that is there gives eDuplicateName, removing one that is not
    // eInvalidInput; names compare without case there, but contains compares with case. An index from getCount on
    // gives eInvalidIndex.
    HvResult remove(const HvString& name);
    HvResult getCount(std::uint32_t& count) const;
    HvResult getAt(std::uint32_t index, HvString& name) const;
    HvResult add(const HvString& name);
    HvResult clear();
    HvResult contains(const HvString& name, bool& isContained) const;

    // The same for the vertical systems.
    HvResult getVerticalCount(std::uint32_t& count) const;
    HvResult getVerticalAt(std::uint32_t index, HvString& name) const;
    HvResult addVertical(const HvString& name);
    HvResult removeVertical(const HvString& name);
    HvResult clearVertical();
    HvResult containsVertical(const HvString& name, bool& isContained) const;

    // The category of that name: eNotApplicable for an empty name, eKeyNotFound when there is none.
    static HvResult load(const HvString& name, HvSmartPtr<HvCategoryDefinition>& definition);
    static HvResult loadAll(HvArray<HvSmartPtr<HvCategoryDefinition>>& definitions);

    // The categories that list a coordinate system, or a vertical system, of the dictionaries: a code that they do
    // not hold gives the failure of its load.
    static HvResult loadAll(const HvString& code, HvArray<HvSmartPtr<HvCategoryDefinition>>& definitions);
    static HvResult loadAllVertical(const HvString& code, HvArray<HvSmartPtr<HvCategoryDefinition>>& definitions);

    // 1 to 127 bytes as UTF-8.
    static bool isLegalCode(const HvString& name);

protected:
    HvCategoryDefinition();
};

using HvCategoryDefinitionPtr = HvSmartPtr<HvCategoryDefinition>;

}  // namespace Geodexa
