#pragma once

#include <facetry/HvMtlIterator.h>

namespace Facetry {

// A library of materials by name. Names are case-sensitive. A library whose materials were moved to another, as a
// reader's are into the model that it reads them for, keeps their names with empty materials.
class FACETRY_EXPORT HvMtlDb : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvMtlDb);

    // The names filed, those with empty materials included.
    virtual std::uint32_t materialCount() const = 0;

    // Empty when there is no material of that name and none is to be created. One that is created fills a name whose
    // material was moved out.
    virtual HvMtlPtr findMaterial(const HvString& name, bool createWhenMissing = false) = 0;

    virtual HvMtlIteratorPtr newIterator() const = 0;
};

using HvMtlDbPtr = HvSmartPtr<HvMtlDb>;

}  // namespace Facetry
