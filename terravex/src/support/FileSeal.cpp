/*
 * Describes a file by size and change time, and its bytes by a 64-bit checksum, so that a later
 * change can be noticed.
 */
#include <sys/stat.h>
#include <terravex/support/FileSeal.h>

#include <bit>
#include <cstring>

std::optional<FileStamp> CS_fileStamp(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(status.st_size), status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

// The two sides are not alike: zero nanoseconds in `now` match any fraction in `made`, but zero in
// `made` does not match a fraction in `now`.
bool CS_isStampOf(const FileStamp& made, const FileStamp& now) {
    return made.size == now.size && made.changeSeconds == now.changeSeconds &&
           (made.changeNanoseconds == now.changeNanoseconds || now.changeNanoseconds == 0);
}

// The sums of sums make order count: two words swapped within a lane leave its plain sum as it
// was. Words are read in the machine's byte order, so the result depends on it.
std::uint64_t CS_checksum(std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15;
    std::uint64_t sums[4] = {0x243f6a8885a308d3, 0x13198a2e03707344, 0xa4093822299f31d0, 0x082efa98ec4e6c89};
    std::uint64_t sumsOfSums[4] = {};
    std::size_t i = 0;
    for (; i + sizeof sums <= bytes.size(); i += sizeof sums) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + i, sizeof words);
        for (int lane = 0; lane < 4; ++lane) {
            sums[lane] += words[lane];
            sumsOfSums[lane] += sums[lane];
        }
    }
    // Of 70 bytes, 64 go through the lanes above and the last 6 are added to lane 0 one at a time.
    for (; i < bytes.size(); ++i) {
        sums[0] += static_cast<unsigned char>(bytes[i]);
        sumsOfSums[0] += sums[0];
    }
    std::uint64_t hash = bytes.size();
    for (int lane = 0; lane < 4; ++lane) {
        for (const std::uint64_t word : {sums[lane], sumsOfSums[lane]})
            hash = std::rotl((hash ^ word) * kMultiplier, 29);
    }
    return hash;
}
