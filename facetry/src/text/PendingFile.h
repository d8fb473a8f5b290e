#pragma once

#include <root/HvStreamBuf.h>

#include <string>

namespace Facetry {

// A file written beside its target under a name of its own, which takes the target's place only when it is committed.
// Until then the target holds what it held, and a file that is never committed is removed: a write that fails, or a
// process that is killed, leaves no half-written target behind. A symbolic link is written through, and a device or
// a pipe is written directly.
class PendingFile {
public:
    explicit PendingFile(const HvString& target);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // Empty when the target exists but may not be written, or the new file cannot be made.
    const HvStreamBufPtr& stream() const { return m_stream; }

    // Flushes the stream and puts the file in the target's place, with the target's permissions. False when either
    // fails; the target is then as it was.
    bool commit();

private:
    std::string m_target;
    std::string m_temporary;
    HvStreamBufPtr m_stream;
};

}  // namespace Facetry
