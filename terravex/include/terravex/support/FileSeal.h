// What a file made from another keeps of it, so that it is read in the other's place only while the other stands as it
// was made of, and a checksum that tells a damaged file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FileStamp {
    std::uint64_t size;
    std::int64_t changeSeconds;
    std::int64_t changeNanoseconds;
};
static_assert(sizeof(FileStamp) == 24);

// The stamp of the file at the path as it now stands; nothing when it is not there.
std::optional<FileStamp> CS_fileStamp(const std::string& path);

// Whether a file made of another, with the other's stamp as it was then, was made of the other as it now stands. A copy
// that keeps the times of its files, as an installation does, may keep them to the second only.
bool CS_isStampOf(const FileStamp& made, const FileStamp& now);

// Not a hash of any standard: it need only tell a damaged file, not withstand a crafted one, which a stamp and checks
// of what the file says are for. Two running sums of the words, the second summing the first, so that words swapped
// change it as well as a word changed; four lanes, so that the adds do not wait for each other.
std::uint64_t CS_checksum(std::string_view bytes);
