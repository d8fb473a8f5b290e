#pragma once

#include <facetry/HvMtlIterator.h>

namespace Facetry {

// A library of materials by name. Names are case-sensitive.
class FACETRY_EXPORT HvMtlDb : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvMtlDb);

    virtual std::uint32_t materialCount() const = 0;

    // Empty when there is no material of that name and none is to be created.
    virtual HvMtlPtr findMaterial(const HvString& name, bool createWhenMissing = false) = 0;

    virtual HvMtlIteratorPtr newIterator() const = 0;
};

using HvMtlDbPtr = HvSmartPtr<HvMtlDb>;

}  // namespace Facetry
