#pragma once

#include <root/HvStreamBuf.h>
#include <unzip.h>

namespace lustrine {

// Opens the archive in a stream, which must outlive the handle. Null when it is no archive, or has no entries.
unzFile openZip(HvStreamBuf& stream);

}  // namespace lustrine
