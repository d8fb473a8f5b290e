#pragma once

#include <facetry/HvObjDb.h>
#include <root/HvStreamBuf.h>

namespace Facetry {

// Writes a database as OBJ text, under a comment line: CR LF line ends, six decimals, and only the vertices in use,
// numbered afresh.
class FACETRY_EXPORT HvObjExport : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvObjExport);

    virtual void setObjDb(HvObjDbPtr database) = 0;
    virtual HvObjDbPtr objDb() const = 0;

    // eNullObject without a stream, eNothingToWrite for an empty database, and eWriteFailed when the stream fails or an
    // entity names a missing element. Writes materials only after an exportFile of the same database, as that did.
    virtual HvResult exportStream(const HvStreamBufPtr& stream, const HvString& comment) = 0;

    // Also eNoFileName and eFileNotAccessible. The materials go to a file named with ".mtl" for ".obj"; a name without
    // ".obj" gets none. When only that file fails, the OBJ file is complete and the result is that failure.
    virtual HvResult exportFile(const HvString& path, const HvString& comment) = 0;
};

using HvObjExportPtr = HvSmartPtr<HvObjExport>;

}  // namespace Facetry
