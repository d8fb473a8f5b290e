/*
 * Lets minizip read an archive out of an HvStreamBuf instead of a file on disk. openZip fills a
 * table of callbacks and passes the stream as the opaque pointer; openStream hands that pointer
 * back as the file handle, which the read, tell and seek callbacks cast to the stream again.
 */
#include "package/archive/ZipStream.h"

namespace lustrine {
namespace {

// minizip is C: an exception that passed through it would leak the archive.
template <class Result, class Operation>
Result guarded(void* handle, Result failure, Operation operation) noexcept {
    try {
        return operation(*static_cast<HvStreamBuf*>(handle));
    } catch (...) {
        return failure;
    }
}

void* openStream(void* stream, const void*, int) { return stream; }

uLong readStream(void*, void* handle, void* bytes, uLong count) {
    return guarded<uLong>(handle, 0, [&](HvStreamBuf& stream) { return stream.readSome(bytes, count); });
}

ZPOS64_T tellStream(void*, void* handle) {
    return guarded(handle, ~ZPOS64_T(), [](HvStreamBuf& stream) { return stream.tell(); });
}

long seekStream(void*, void* handle, ZPOS64_T offset, int origin) {
    return guarded<long>(handle, -1, [&](HvStreamBuf& stream) {
        switch (origin) {
            case ZLIB_FILEFUNC_SEEK_SET: stream.seek(offset); return 0;
            // The offset is unsigned, so a step back arrives as a huge number and the sum wraps
            // round to the right position: 100 plus a wrapped -4 gives 96.
            case ZLIB_FILEFUNC_SEEK_CUR: stream.seek(stream.tell() + offset); return 0;
            case ZLIB_FILEFUNC_SEEK_END: stream.seek(stream.length() + offset); return 0;
        }
        return -1;
    });
}

// Closing the handle leaves the stream open for its owner.
int succeed(void*, void*) { return 0; }

}  // namespace

unzFile openZip(HvStreamBuf& stream) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = succeed;
    functions.zerror_file = succeed;
    functions.opaque = &stream;
    return unzOpen2_64("", &functions);
}

}  // namespace lustrine
