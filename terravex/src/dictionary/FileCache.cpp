#include "dictionary/FileCache.h"

#include <terravex/dictionary/Directories.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::size_t kBlockSize = kFileBlockSize;
// What a file read in blocks keeps at most; past it the blocks are dropped and read again at need.
constexpr std::size_t kMostHeldBytes = std::size_t{16} << 20;
// A file that keeps changing while it is read whole is given up after this many tries.
constexpr int kMostWholeReads = 3;
constexpr std::size_t kMostFiles = 64;
// What a file keeps at most of the pieces that looks at its records read on their own, in blocks of memory; past it,
// they are read with their blocks.
constexpr std::size_t kMostPieceBlocks = 16;

// A look-up in a larger file reads fewer blocks than the file has: the datums of the registry, 200 KB, are read in
// blocks.
std::size_t g_largestWholeFile = std::size_t{64} << 10;

std::optional<StoredFile::Identity> identityOf(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) return std::nullopt;
    return FileIdentity::of(status);
}

// False when the file ends before the bytes do, or cannot be read.
bool readAt(int descriptor, std::size_t offset, char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t got = pread(descriptor, bytes, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got, offset += static_cast<std::size_t>(got), count -= static_cast<std::size_t>(got);
    }
    return true;
}

std::shared_ptr<const StoredFile> opened(const std::string& path, FileReading reading) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    const std::optional<StoredFile::Identity> identity = identityOf(descriptor);
    if (!identity) {
        close(descriptor);
        return nullptr;
    }
    const bool readWhole =
        reading == FileReading::Whole ||
        (reading == FileReading::BySize && static_cast<std::size_t>(identity->size) <= g_largestWholeFile);
    return StoredFile::open(descriptor, *identity, readWhole);
}

struct Entry {
    StoredFile::Identity identity;
    FileReading reading;
    std::shared_ptr<const StoredFile> file;
};

std::unordered_map<std::string, Entry> g_files;

// What each path was found to be in a reading, by the reading's number: a file of that identity, or nothing there.
// Shared like the files, so that the thread's own state is plain numbers, which keep nothing of the module alive.
struct Look {
    std::uint64_t reading;
    std::optional<StoredFile::Identity> identity;
};
std::unordered_map<std::string, Look> g_looks;
std::atomic<std::uint64_t> g_readings{0};
std::atomic<std::uint64_t> g_forgets{0};
thread_local int t_depth = 0;
thread_local std::uint64_t t_reading = 0;  // none while 0

void noteLook(const std::string& path, const std::optional<StoredFile::Identity>& identity) {
    if (t_reading == 0) return;
    if (g_looks.size() >= 4 * kMostFiles) g_looks.clear();
    g_looks[path] = Look{t_reading, identity};
}

std::optional<StoredFile::Identity> lookAt(const std::string& path) {
    if (const auto seen = g_looks.find(path);
        t_reading != 0 && seen != g_looks.end() && seen->second.reading == t_reading)
        return seen->second.identity;
    struct stat now;
    const auto identity = stat(path.c_str(), &now) == 0 ? std::optional(FileIdentity::of(now)) : std::nullopt;
    noteLook(path, identity);
    return identity;
}

}  // namespace

DictionaryReading::DictionaryReading() {
    if (t_depth++ == 0) t_reading = ++g_readings;
}

DictionaryReading::~DictionaryReading() {
    if (--t_depth == 0) t_reading = 0;
}

std::shared_ptr<const StoredFile> StoredFile::open(int descriptor, const Identity& identity, bool readWhole) {
    for (int attempt = 0; attempt < kMostWholeReads; ++attempt) {
        const std::optional<Identity> now = attempt == 0 ? identity : identityOf(descriptor);
        if (!now) break;
        const auto size = static_cast<std::size_t>(now->size);
        // Anonymous memory, which a change of the file cannot take away. A whole read has its pages at once, rather
        // than one fault a page; a read in blocks has it at its first block, as a look at a few records needs none.
        void* copy = nullptr;
        if (size > StoredFile::kHeldInPlace && readWhole) {
            copy = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | (readWhole ? MAP_POPULATE : 0), -1, 0);
            if (copy == MAP_FAILED) break;
        }
        std::shared_ptr<StoredFile> file(new StoredFile(descriptor, *now, static_cast<char*>(copy)));
        if (!readWhole || file->m_isRead.empty() || file->readBlocks(0, file->m_isRead.size() - 1, Check::Now)) {
            file->m_isWhole = readWhole;
            return file;
        }
        // A file that kept changing is there, but reads as damaged.
        if (attempt + 1 == kMostWholeReads) return file;
        file->m_descriptor = -1;  // kept for the next attempt
    }
    close(descriptor);
    return nullptr;
}

StoredFile::StoredFile(int descriptor, const Identity& identity, char* copy)
    : m_descriptor(descriptor),
      m_identity(identity),
      m_size(static_cast<std::size_t>(identity.size)),
      m_copy(copy),
      m_isRead((m_size + kBlockSize - 1) / kBlockSize, false) {
    if (!m_copy && m_size <= kHeldInPlace) m_copy = m_inPlace.data();
}

StoredFile::~StoredFile() {
    if (m_copy && m_copy != m_inPlace.data()) munmap(m_copy, m_size);
    if (m_descriptor >= 0) close(m_descriptor);
}

std::optional<std::string_view> StoredFile::held() const {
    return m_isWhole ? std::optional<std::string_view>(std::string_view(m_copy, m_size)) : std::nullopt;
}

// A file that another program has put a new one in the place of, or removed, has a new status time and no name, but
// its bytes stand as they were: it is read as it was opened.
bool StoredFile::isUnchanged() const {
    struct stat status;
    if (!m_hasChanged) {
        const bool isStatus = fstat(m_descriptor, &status) == 0;
        const StoredFile::Identity now = isStatus ? FileIdentity::of(status) : Identity{};
        const bool isUnlinked = isStatus && status.st_nlink == 0 && now.hasSameBytes(m_identity);
        m_hasChanged = !isStatus || (now != m_identity && !isUnlinked);
    }
    m_isUnconfirmed = false;
    return !m_hasChanged;
}

bool StoredFile::confirm() const { return m_isUnconfirmed ? isUnchanged() : !m_hasChanged; }

// Reads the blocks from `first` to `last` that are not held yet, in one read from the first missing one to the last.
bool StoredFile::readBlocks(std::size_t first, std::size_t last, Check check) const {
    if (m_isRead.empty()) return true;
    while (first <= last && m_isRead[first]) ++first;
    while (last > first && m_isRead[last]) --last;
    if (first > last) return true;
    if (m_hasChanged) return false;
    if (!m_copy) {
        void* const copy =
            mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (copy == MAP_FAILED) throw std::bad_alloc();
        m_copy = static_cast<char*>(copy);
    }
    const std::size_t count = last - first + 1;
    if (m_readBlocks + count > kMostHeldBytes / kBlockSize) {
        madvise(m_copy, m_size, MADV_DONTNEED);
        m_isRead.assign(m_isRead.size(), false);
        m_readBlocks = 0;
    }
    const std::size_t begin = first * kBlockSize, end = std::min(m_size, (last + 1) * kBlockSize);
    if (!readAt(m_descriptor, begin, m_copy + begin, end - begin)) return false;
    m_isUnconfirmed = true;
    if (check == Check::Now && !isUnchanged()) return false;
    for (std::size_t block = first; block <= last; ++block) {
        m_readBlocks += !m_isRead[block];
        m_isRead[block] = true;
    }
    return true;
}

std::optional<std::string_view> StoredFile::bytesAt(std::size_t offset, std::size_t length, Check check) const {
    if (offset > m_size || length > m_size - offset) return std::nullopt;
    if (length == 0) return std::string_view();
    if (!m_isWhole && !readBlocks(offset / kBlockSize, (offset + length - 1) / kBlockSize, check)) return std::nullopt;
    return std::string_view(m_copy + offset, length);
}

bool StoredFile::isHeld(std::size_t offset, std::size_t length) const {
    if (m_isWhole || length == 0) return true;
    for (std::size_t block = offset / kBlockSize; block <= (offset + length - 1) / kBlockSize; ++block) {
        if (!m_isRead[block]) return false;
    }
    return true;
}

bool StoredFile::readOnItsOwn(std::size_t offset, std::size_t length, char* out, Check check) const {
    if (m_hasChanged || !readAt(m_descriptor, offset, out, length)) return false;
    m_isUnconfirmed = true;
    return check == Check::Later || isUnchanged();
}

// Reads the bytes into the memory of the pieces, unless it already holds them; as bytesAt once it holds its most.
std::optional<std::string_view> StoredFile::pieceAt(std::size_t offset, std::size_t length, Check check) const {
    if (const auto after = m_pieces.upper_bound(offset); after != m_pieces.begin()) {
        const auto& [at, piece] = *std::prev(after);
        if (offset - at + length <= piece.size()) return piece.substr(offset - at, length);
    }
    if (m_pieceRoom + length > kBlockSize) {
        if (m_pieceBlocks.size() == kMostPieceBlocks) return bytesAt(offset, length, check);
        m_pieceBlocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        m_pieceRoom = 0;
    }
    char* const bytes = m_pieceBlocks.back().get() + m_pieceRoom;
    if (!readOnItsOwn(offset, length, bytes, check)) return std::nullopt;
    m_pieceRoom += length;
    return m_pieces.insert_or_assign(offset, std::string_view(bytes, length)).first->second;
}

std::optional<std::string_view> StoredFile::rangeAt(std::size_t offset, std::size_t length, Check check) const {
    if (offset > m_size || length > m_size - offset) return std::nullopt;
    if (length == 0 || isHeld(offset, length)) return bytesAt(offset, length, check);
    if (length <= kLargestPiece) return pieceAt(offset, length, check);
    // What fits in a block is read with its blocks and held, as a look-up that comes back to it finds it.
    if (length <= kBlockSize) return bytesAt(offset, length, check);
    if (offset < m_rangeAt || offset - m_rangeAt + length > m_range.size()) {
        m_range.resize(length);
        m_rangeAt = offset;
        if (!readOnItsOwn(offset, length, m_range.data(), check)) {
            m_range.clear();
            return std::nullopt;
        }
    }
    return std::string_view(m_range).substr(offset - m_rangeAt, length);
}

bool StoredFile::copyAt(std::size_t offset, std::size_t length, char* out, Check check) const {
    if (offset > m_size || length > m_size - offset) return false;
    if (!isHeld(offset, length)) return readOnItsOwn(offset, length, out, check);
    if (length > 0) std::memcpy(out, m_copy + offset, length);
    return true;
}

std::optional<std::string_view> StoredFile::all(std::string& buffer) const {
    if (m_isWhole) return std::string_view(m_copy, m_size);
    buffer.assign(m_size, '\0');
    if (m_hasChanged || !readAt(m_descriptor, 0, buffer.data(), m_size) || !isUnchanged()) return std::nullopt;
    return buffer;
}

std::shared_ptr<const StoredFile> cachedFile(const std::string& path, FileReading reading) {
    // A file that is not held yet is opened without a look at its path first: its identity is that of what was opened.
    const auto known = g_files.find(path);
    const bool isHeld = known != g_files.end() && known->second.reading == reading;
    if (const auto seen = g_looks.find(path); isHeld || (t_reading != 0 && seen != g_looks.end())) {
        const std::optional<StoredFile::Identity> now = lookAt(path);
        if (!now) return nullptr;
        if (isHeld && known->second.identity == *now) return known->second.file;
    }
    std::shared_ptr<const StoredFile> file = opened(path, reading);
    if (!file) {
        noteLook(path, std::nullopt);
        return nullptr;
    }
    if (g_files.size() >= kMostFiles) forgetCachedFiles();
    noteLook(path, file->identity());
    return (g_files[path] = Entry{file->identity(), reading, std::move(file)}).file;
}

std::uint64_t currentDictionaryReading() { return t_reading; }

std::optional<FileIdentity> lookedAtFile(const std::string& path) { return lookAt(path); }

void forgetCachedFiles() {
    g_files.clear();
    g_looks.clear();
    g_forgets.fetch_add(1, std::memory_order_relaxed);
}

ReadingMark readingMark() { return {t_reading, g_forgets.load(std::memory_order_relaxed), directoryGeneration()}; }

std::size_t setLargestWholeFile(std::size_t bytes) {
    forgetCachedFiles();
    return std::exchange(g_largestWholeFile, bytes);
}
