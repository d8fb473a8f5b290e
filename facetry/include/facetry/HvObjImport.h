#pragma once

#include <facetry/HvObjDb.h>
#include <root/HvStreamBuf.h>

namespace Facetry {

struct HvObjImportOptions {
    // Exchanges the two parameter directions of surfaces and parameter vertices.
    bool swapUV = false;
};

// Reads OBJ text, and the MTL files that it names. Every import adds to one database, and absolute indices count from
// the start of that database. Unknown statements and missing MTL files are skipped, a malformed number reads as its
// valid prefix or 0, and of free-form geometry only B-splines are kept.
class FACETRY_EXPORT HvObjImport : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvObjImport);

    // Stops with eBadVertexData at a vertex with too few numbers or a 2-D curve that cannot be made, and with
    // eReadFailed when the stream fails. What was read until then stays.
    virtual HvResult importStream(HvStreamBuf* stream, const HvObjImportOptions* options = nullptr) = 0;

    // Also eNoFileName and eFileNotAccessible.
    virtual HvResult importFile(const HvString& path, const HvObjImportOptions* options = nullptr) = 0;

    virtual HvObjDbPtr objDb() const = 0;

    // Of the last file, without its folder.
    virtual HvString fileName() const = 0;
};

using HvObjImportPtr = HvSmartPtr<HvObjImport>;

}  // namespace Facetry
