/*
 * Ties the reports and memory charges made on a thread to the outermost read that lives there.
 * Nested reads work on that one's state through `current`, so reads must end in the reverse order
 * of their start.
 */
#include "package/archive/PackageRead.h"

#include <root/HvError.h>

namespace lustrine {
namespace {

thread_local PackageRead* current = nullptr;

}  // namespace

PackageRead::PackageRead(std::optional<std::uint64_t> packageSize) : m_isOutermost(!current) {
    if (m_isOutermost) current = this;
    if (packageSize && !current->m_left) {
        current->m_left = kHeldBase + kHeldPerByte * *packageSize;
        m_setsBudget = true;
    }
}

PackageRead::~PackageRead() {
    // The read that set the budget takes it away again, even while an outer read lives on.
    if (m_setsBudget) current->m_left.reset();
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
