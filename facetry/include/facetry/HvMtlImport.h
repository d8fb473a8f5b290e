#pragma once

#include <facetry/HvMtlDb.h>
#include <root/HvResult.h>
#include <root/HvStreamBuf.h>

namespace Facetry {

// Reads MTL text. Every import adds to one library, where the last definition of a name wins. Unknown and incomplete
// statements are skipped, and a malformed number reads as its valid prefix or 0.
class FACETRY_EXPORT HvMtlImport : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvMtlImport);

    // Empty before the first import.
    virtual HvMtlDbPtr mtlDb() const = 0;

    // eReadFailed when the stream fails; what was read until then stays.
    virtual HvResult importStream(HvStreamBuf* stream) = 0;

    // Also eNoFileName and eFileNotAccessible.
    virtual HvResult importFile(const HvString& path) = 0;
};

using HvMtlImportPtr = HvSmartPtr<HvMtlImport>;

}  // namespace Facetry
