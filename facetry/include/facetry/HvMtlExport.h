#pragma once

#include <facetry/HvMtlDb.h>
#include <root/HvResult.h>
#include <root/HvStreamBuf.h>

namespace Facetry {

// Writes a library as MTL text, under a comment line. Transparency is written as "d", and of a map only its file name.
class FACETRY_EXPORT HvMtlExport : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvMtlExport);

    virtual void setMtlDb(HvMtlDbPtr library) = 0;
    virtual HvMtlDbPtr mtlDb() const = 0;

    // eNullObject without a stream, eNothingToWrite without materials, or eWriteFailed.
    virtual HvResult exportStream(const HvStreamBufPtr& stream, const HvString& comment) = 0;

    // Also eNoFileName and eFileNotAccessible. The file is only created once its whole text exists.
    virtual HvResult exportFile(const HvString& path, const HvString& comment) = 0;
};

using HvMtlExportPtr = HvSmartPtr<HvMtlExport>;

}  // namespace Facetry
