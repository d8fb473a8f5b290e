// Files, as the engine uses them.
#pragma once

#include <common/ReplaceFile.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct stat;

// What tells a file from another that has taken its name since, or from itself rewritten: the status time too, since a
// copy that keeps times puts the time of change back.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    std::int64_t statusSeconds = 0, statusNanoseconds = 0;

    static FileIdentity of(const struct stat& status);

    // The same file with the same bytes, whatever became of its name since: the status time is left out.
    bool hasSameBytes(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
    }
    bool operator==(const FileIdentity&) const = default;
};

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

// The writers' lock of the folder that holds a file. Whoever rewrites a file of the folder holds it from reading the
// old content to the rename of the new one, and over whatever is written beside it after, so that writers in several
// processes and threads take turns and none loses what another stored. Readers take none: every file is replaced whole
// by a rename.
//
// It is an flock(2) of the file "Terravex.lock" in the folder, made for the time it is held and removed on release.
// The lock goes with its holder, so a killed writer leaves at most that empty file, which the next one takes over. A
// thread may take again the lock of a folder that it holds. A writer waits for another at most the patience, 10 s.
class WriterLock {
public:
    explicit WriterLock(const std::string& path);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    explicit operator bool() const { return m_state == State::kHeld; }

    // Whether another writer held it for longer than the patience; otherwise the folder or its lock file could not
    // be opened, as a temporary could not be made there.
    bool isBusy() const { return m_state == State::kBusy; }

private:
    enum class State { kHeld, kBusy, kNoFile };
    State m_state = State::kNoFile;
    std::uint64_t m_device = 0, m_inode = 0;
};

// How long a writer waits for another's lock of a folder before it gives up; 10 s unless set.
void setWriterLockPatience(std::chrono::milliseconds patience);

// Removes what writers that were killed left in the directory, which ends with '/': under the writers' lock, every
// temporary of the present form is one whose writer is gone, whatever its process number says (it may have been
// another host's or another namespace's). Of the older two-letter form only those that have not changed for an hour
// go. Without the lock it removes nothing.
void CS_removeStaleTemporaries(const std::string& directory);

// Gives the file the new content as a whole or not at all, through a temporary beside it, under the writers' lock of
// its folder; 0, or -1 with an error posted (158 with the path when the lock stays busy). A kill at any moment leaves
// the old or the new content, and the next rewrite removes the temporary.
int rewriteFile(const std::string& path, std::string_view bytes);

// The same, posting nothing, for a caller that holds the writers' lock of the file's folder: the result of the write,
// or none when every name that it tried for its temporary was taken. It first removes what killed writers left in the
// file's directory (CS_removeStaleTemporaries).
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
