#pragma once

#include <terravex/support/Files.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The blocks that a file read in blocks is read by, from its start.
inline constexpr std::size_t kFileBlockSize = 4096;

// One file as it stood when it was opened, copied into memory of this process: a small one whole, a large one a few
// blocks at a time, as the look-ups need them. Nothing is mapped: another program may cut a file in place (a copy
// over it does), and a read then fails where a mapping would kill the process.
//
// Every block is read from the file that was opened and its identity (inode, size, times) is checked after the read,
// or before the answer that the read serves is given, so the bytes that an answer is made of are all of one state of
// the file. Once a read finds the file changed, the object refuses every further read; the cache opens the file afresh
// on its next use.
class StoredFile {
public:
    using Identity = FileIdentity;

    // A file no longer than this, such as a dictionary that holds nothing but its magic number, is copied into the
    // object itself, which maps nothing.
    static constexpr std::size_t kHeldInPlace = 16;

    // Null when the copy's memory cannot be had; a read in blocks throws std::bad_alloc when it cannot be had then.
    static std::shared_ptr<const StoredFile> open(int descriptor, const Identity& identity, bool readWhole);
    StoredFile(const StoredFile&) = delete;
    StoredFile& operator=(const StoredFile&) = delete;
    ~StoredFile();

    std::size_t size() const { return m_size; }
    const Identity& identity() const { return m_identity; }

    // The whole file, when it was read whole.
    std::optional<std::string_view> held() const;

    // When the identity of the file is checked after a read of blocks: at once, or by the caller's confirm() before it
    // trusts what it read, so that a search that reads many blocks checks once.
    enum class Check { Now, Later };

    // The `length` bytes at `offset`, in place in this object's copy of the file: valid while it lives and reads
    // nothing more. Nothing when they lie beyond the file, cannot be read, or the file has changed.
    std::optional<std::string_view> bytesAt(std::size_t offset, std::size_t length, Check check = Check::Now) const;

    // The `length` bytes at `offset`, for a look at a record or a key: in place when their blocks are held; else, when
    // no longer than kLargestPiece, read on their own and kept in this object while it lives, beside other such pieces
    // in memory of their own, so that a look at a few records touches a page for them rather than one for each block;
    // as bytesAt when no longer than a block; else read on their own into one buffer of this object, which serves the
    // next ask of the same bytes, so that a large record that a get reads takes no memory of the copy. Valid while it
    // lives and reads nothing more. Nothing as for bytesAt.
    static constexpr std::size_t kLargestPiece = 2048;
    std::optional<std::string_view> rangeAt(std::size_t offset, std::size_t length, Check check = Check::Now) const;

    // Copies the `length` bytes at `offset` to `out`: from the blocks when they are held, else read on their own and
    // kept nowhere, for a record that the caller keeps. False as for bytesAt.
    bool copyAt(std::size_t offset, std::size_t length, char* out, Check check = Check::Now) const;

    // Whether every block read so far was read from the file as it was opened; false, and refusing every further read,
    // when it has changed since.
    bool confirm() const;

    // Every byte: in place when held whole, else read into `buffer`. Nothing as for bytesAt.
    std::optional<std::string_view> all(std::string& buffer) const;

    // Where a search of the file last found a text, kept for the next search of it, which checks it before it is used:
    // a look-up that checks a record finds it again without the blocks of a whole search.
    struct Place {
        std::string text;
        std::size_t at = 0;
    };
    void notePlace(std::string_view text, std::size_t at) const { m_place = {std::string(text), at}; }
    const Place& lastPlace() const { return m_place; }

private:
    StoredFile(int descriptor, const Identity& identity, char* copy);
    bool readBlocks(std::size_t first, std::size_t last, Check check) const;
    bool isHeld(std::size_t offset, std::size_t length) const;
    bool readOnItsOwn(std::size_t offset, std::size_t length, char* out, Check check) const;
    std::optional<std::string_view> pieceAt(std::size_t offset, std::size_t length, Check check) const;
    bool isUnchanged() const;

    int m_descriptor;
    Identity m_identity;
    std::size_t m_size;
    // Anonymous memory as long as the file, filled block by block as they are read, and had at the first; or m_inPlace.
    mutable char* m_copy;
    std::array<char, kHeldInPlace> m_inPlace{};
    mutable std::vector<bool> m_isRead;
    mutable std::size_t m_readBlocks = 0;
    bool m_isWhole = false;
    mutable bool m_hasChanged = false;
    mutable bool m_isUnconfirmed = false;  // blocks were read since the identity was last checked
    mutable Place m_place;
    // The pieces that rangeAt read on their own, by where they stand, and the memory that holds them, of which the
    // last block has room from m_pieceRoom on.
    mutable std::map<std::size_t, std::string_view> m_pieces;
    mutable std::vector<std::unique_ptr<char[]>> m_pieceBlocks;
    mutable std::size_t m_pieceRoom = kFileBlockSize;
    // The bytes that rangeAt last read on their own, and where they stand.
    mutable std::string m_range;
    mutable std::size_t m_rangeAt = 0;
};

// Whole: read the file whole whatever its size; by size: whole when small, else in blocks; blocks: in blocks whatever
// its size, for a file of which a look-up needs a few blocks.
enum class FileReading { BySize, Whole, Blocks };

// The file at the path as it now stands, kept while its identity stays the same; null when it is no regular file or
// cannot be opened. One that kept changing while it was read whole refuses every read.
std::shared_ptr<const StoredFile> cachedFile(const std::string& path, FileReading reading = FileReading::BySize);

// The number of this thread's DictionaryReading; 0 outside one.
std::uint64_t currentDictionaryReading();

// The identity of the file at the path as this thread's reading found it, else as it stands now, which the reading then
// keeps; nothing when no file is there.
std::optional<FileIdentity> lookedAtFile(const std::string& path);

// For after this process has written one: the file system's clock is too coarse to tell.
void forgetCachedFiles();

// Names the state of the files that the thread's gets read: equal marks, taken while one reading lasts and with no
// file written by this process or directory set between them, mean that the gets read the same bytes. Outside a
// reading its number is 0, and the mark names no state.
struct ReadingMark {
    std::uint64_t reading = 0, forgets = 0, directories = 0;
    bool isInReading() const { return reading != 0; }
    bool operator==(const ReadingMark&) const = default;
};
ReadingMark readingMark();

// The largest file that is read whole by size; returns the one before. Tests make it small to read in blocks.
std::size_t setLargestWholeFile(std::size_t bytes);
