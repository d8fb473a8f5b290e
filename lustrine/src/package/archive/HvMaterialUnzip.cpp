/*
 * Unpacks a whole package below `root` in one call and turns the outcome into a result code. A
 * wrong checksum or a package past the size limit leaves as an HvError instead.
 */
#include <lustrine/package/HvMaterialUnzip.h>

#include "package/archive/Archive.h"

namespace HvMaterialUnzip {

HvResult unzipMATERIAL(HvStreamBuf* package, const HvString& root, ExtractedFiles& files, HvArray<HvString>& folders,
                       CompressionLevels& level) {
    if (!package) return eInvalidInput;
    if (root.empty()) return eReadFailed;
    const std::unique_ptr<lustrine::Archive> archive = lustrine::Archive::open(*package, root, files, folders);
    if (!archive || !archive->unpackAll(level)) return eReadFailed;
    return archive->close() ? eOk : eCloseFailed;
}

}  // namespace HvMaterialUnzip
