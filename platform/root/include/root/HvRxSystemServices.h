#pragma once

#include <root/HvStreamBuf.h>

// The operating system, as the modules see it. Paths use '/', and reach the file system as UTF-8.
class HV_EXPORT HvRxSystemServices {
public:
    enum class Access { kExists, kRead, kWrite };
    enum class Existing { kReplace, kRefuse };

    bool accessFile(const HvString& path, Access access) const;
    bool isRegularFile(const HvString& path) const;

    // A stream to read; empty on failure. Only a regular file opens: a pipe or a device might never end.
    HvStreamBufPtr openFile(const HvString& path) const;

    // A stream to write into a new or emptied file; empty on failure.
    HvStreamBufPtr createFile(const HvString& path, Existing existing = Existing::kReplace) const;

    // Empty when the variable is not set.
    HvString getEnvVar(const HvString& name) const;

    // An unpredictable name of letters and digits only.
    HvString uniqueName() const;

    // The absolute path of the host program, and that of the library which holds `address`; empty when unknown.
    HvString executableFileName() const;
    HvString libraryFileName(const void* address) const;
};

HV_EXPORT HvRxSystemServices* hvrxSystemServices();
