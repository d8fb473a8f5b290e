// Files, as the engine uses them.
#pragma once

#include <common/ReplaceFile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Null unless the path names a regular file that opens in that mode of fopen. None of the three posts an error.
File openRegularFile(const std::string& path, const char* mode);
std::optional<std::string> readWholeFile(const std::string& path, std::size_t most = SIZE_MAX);

// Seconds since 1970; 0 when there is no such file.
std::int64_t CS_fileModTime(const std::string& path);

// Whether access(2) grants that mode; the default asks only that the file exists.
bool CS_accessPath(const std::string& path, int mode = 0);

// Whether a file may be changed: access(2) grants it and its mode has a write bit. A rename would replace even a
// read-only file, and the superuser passes every access test, so the mode keeps such a file's guard.
bool CS_isWritableFile(const std::string& path);

// The path with '/' for every '\'.
void CS_pathSeparatorsFix(char* path);

// A name in the directory, which ends with '/', that this process has not given before: "DEL_ME.$", the process number,
// a dot and the number of the attempt. It creates nothing: the writer creates the file exclusively, and takes the next
// name when one exists after all.
std::string CS_tempFileName(const std::string& directory);

// Removes what writers that were killed left in the directory: temporaries of processes that no longer run, and ones
// of the older two-letter form that have not changed for an hour.
void CS_removeStaleTemporaries(const std::string& directory);

// Gives the file the new content as a whole or not at all, through a temporary beside it; 0, or -1 with an error
// posted. A kill at any moment leaves the old or the new content, and the next rewrite removes the temporary.
int rewriteFile(const std::string& path, std::string_view bytes);

// The same, posting nothing: the result of the write, or none when every name that it tried for its temporary was
// taken. It first removes what killed writers left in the file's directory (CS_removeStaleTemporaries).
std::optional<common::WriteResult> replaceBesideItself(const std::string& path, std::string_view bytes);

// Files are little-endian. A layout lists a record's items, each an optional count and a letter: d has 8 bytes, f and l
// have 4, s has 2, any other letter 1.
void CS_swapByLayout(void* record, std::string_view layout);

// Converts between file and host order, either way. Returns whether the two differ.
bool CS_matchFileByteOrder(void* record, std::string_view layout);

// A number at any offset of a file's bytes, which the caller has bounded.
template <class Number>
Number numberAt(std::string_view bytes, std::size_t offset) {
    Number value;
    std::memcpy(&value, &bytes[offset + sizeof value - 1] - (sizeof value - 1), sizeof value);
    CS_matchFileByteOrder(&value, sizeof value == 8 ? "d" : sizeof value == 4 ? "l" : sizeof value == 2 ? "s" : "c");
    return value;
}

template <class Number>
void appendNumber(std::string& bytes, Number value) {
    const std::string_view own(reinterpret_cast<const char*>(&value), sizeof value);
    value = numberAt<Number>(own, 0);
    bytes += own;
}

// Where a key stands among a file's sorted records, or would be inserted.
struct RecordPosition {
    std::size_t index;
    bool found;
};

// `compare` orders a record against the key. Of equal records the first is found; an incomplete last one is ignored.
RecordPosition CS_fileBinSearch(std::string_view records, std::size_t recordSize,
                                const std::function<int(const char*)>& compare);

// The whole records, in the order of `compare`; equal ones keep theirs.
std::string CS_fileSortRecords(std::string_view records, std::size_t recordSize,
                               const std::function<int(const char*, const char*)>& compare);
