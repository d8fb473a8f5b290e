#pragma once

#include <root/HvAssert.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

namespace lustrine {

// One read of a package, on the thread that makes it. One made while another lives on the thread is part of that one,
// and gives it a budget when it has none.
//
// Each text that the read reports reaches the platform once, however often the package repeats what it reports; a
// report outside any read always does.
//
// A read may hold kHeldBase bytes in memory, and kHeldPerByte more for each byte of its package: a few kilobytes that
// unpack to gigabytes must not take as much memory. The costs are estimates of what parsed files and values take.
class PackageRead {
public:
    static constexpr std::uint64_t kHeldBase = std::uint64_t{64} << 20;
    static constexpr std::uint64_t kHeldPerByte = 128;

    // Without a size, the read holds back no memory.
    explicit PackageRead(std::optional<std::uint64_t> packageSize = std::nullopt);
    ~PackageRead();
    PackageRead(const PackageRead&) = delete;
    PackageRead& operator=(const PackageRead&) = delete;

    static void report(const char* text, const char* file, int line);

    // Throws HvError "Package needs too much memory" once the read has held all it may.
    static void hold(std::uint64_t bytes);

private:
    bool m_isOutermost;
    bool m_setsBudget = false;
    std::optional<std::uint64_t> m_left;
    std::set<std::string_view> m_reported;
};

}  // namespace lustrine

#define LUSTRINE_REPORT(text) lustrine::PackageRead::report(text, __FILE_NAME__, __LINE__)
#define LUSTRINE_ASSERT(condition) ((condition) ? void() : LUSTRINE_REPORT(#condition))
