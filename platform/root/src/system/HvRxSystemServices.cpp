#include <dlfcn.h>
#include <fcntl.h>
#include <root/HvRxSystemServices.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "stream/FileStream.h"

namespace {

// The system would take a path with a zero in it as a shorter one.
bool isPath(const HvString& path) { return path.find(L'\0') == HvString::npos; }

}  // namespace

bool HvRxSystemServices::accessFile(const HvString& path, Access access) const {
    const int mode = access == Access::kRead ? R_OK : access == Access::kWrite ? W_OK : F_OK;
    return isPath(path) && ::access(path.utf8().c_str(), mode) == 0;
}

bool HvRxSystemServices::isRegularFile(const HvString& path) const {
    std::error_code ignored;
    return isPath(path) && std::filesystem::is_regular_file(path.utf8(), ignored);
}

HvStreamBufPtr HvRxSystemServices::openFile(const HvString& path) const {
    return isRegularFile(path) ? FileStream::open(path, O_RDONLY) : HvStreamBufPtr();
}

HvStreamBufPtr HvRxSystemServices::createFile(const HvString& path, Existing existing) const {
    if (!isPath(path)) return {};
    return FileStream::open(path, O_WRONLY | O_CREAT | (existing == Existing::kReplace ? O_TRUNC : O_EXCL));
}

HvString HvRxSystemServices::getEnvVar(const HvString& name) const {
    const char* value = std::getenv(name.utf8().c_str());
    return HvString::fromUtf8(value ? value : "");
}

HvString HvRxSystemServices::uniqueName() const {
    std::random_device random;
    return HvString::format(L"tmp%08x%08x%08x", random(), random(), random());
}

HvString HvRxSystemServices::executableFileName() const {
    std::error_code ignored;
    return HvString::fromUtf8(std::filesystem::read_symlink("/proc/self/exe", ignored).native());
}

HvString HvRxSystemServices::libraryFileName(const void* address) const {
    Dl_info library;
    if (!dladdr(address, &library) || !library.dli_fname) return {};
    std::error_code ignored;
    return HvString::fromUtf8(std::filesystem::canonical(library.dli_fname, ignored).native());
}

HvRxSystemServices* hvrxSystemServices() {
    static HvRxSystemServices services;
    return &services;
}
