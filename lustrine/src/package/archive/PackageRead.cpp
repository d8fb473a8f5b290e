#include "package/archive/PackageRead.h"

#include <root/HvError.h>

namespace lustrine {
namespace {

thread_local PackageRead* current = nullptr;

}  // namespace

PackageRead::PackageRead(std::optional<std::uint64_t> packageSize) : m_isOutermost(!current) {
    if (packageSize) m_left = kHeldBase + kHeldPerByte * *packageSize;
    if (m_isOutermost) current = this;
}

PackageRead::~PackageRead() {
    if (m_isOutermost) current = nullptr;
}

void PackageRead::report(const char* text, const char* file, int line) {
    if (!current || current->m_reported.insert(text).second) HvAssert(text, file, line);
}

void PackageRead::hold(std::uint64_t bytes) {
    if (!current || !current->m_left) return;
    std::uint64_t& left = *current->m_left;
    if (bytes > left) throw HvError(L"Package needs too much memory", HvError(eOutOfMemory));
    left -= bytes;
}

}  // namespace lustrine
