#pragma once

#include <lustrine/package/RemoverTempFolder.h>
#include <root/HvResult.h>
#include <root/HvStreamBuf.h>

namespace HvMaterialUnzip {

// A compression method of the zip format.
enum CompressionLevels : std::int32_t { kStored = 0, kDeflated = 8 };

// Writes the entries of a zip archive below `root`, an existing folder ending in '/', and records each file and folder
// that it makes, also when it fails. `level` is the method of the last entry, or kStored when that did not shrink.
//
// A ':' in a name becomes '_', a name with a ".." component is left out, and a path of 256 characters or more is stored
// in the root under a unique name. Gives eReadFailed for an archive that is damaged, whose entries overlap, or that
// does not fit on the disk; throws HvError when a checksum is wrong, and "Unpacked package too large" when the entries
// unpack to more than 64 MiB and 64 bytes for each byte of the archive.
LUSTRINE_EXPORT HvResult unzipMATERIAL(HvStreamBuf* package, const HvString& root, ExtractedFiles& files,
                                       HvArray<HvString>& folders, CompressionLevels& level);

}  // namespace HvMaterialUnzip
