/*
 * Reads files whole and replaces them so that writers in several threads and processes take turns.
 * A WriterLock holds one folder: first a mutex for the threads of this process, then an flock on a
 * lock file in the folder for other processes. rewriteFile takes that lock, clears left
 * temporaries, and hands common::replaceFile the bytes with a fresh temporary name. The remaining
 * functions query paths or work on fixed-size records in memory.
 */
#include <common/Ascii.h>
#include <common/NumberText.h>
#include <common/ReplaceFile.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <terravex/support/Error.h>
#include <terravex/support/Files.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace {

int report(common::WriteResult result, const std::string& path) {
    switch (result) {
        case common::WriteResult::kDone: return 0;
        case common::WriteResult::kCannotCreate: return fail(Error::TemporaryFile);
        case common::WriteResult::kDiskFull: return fail(Error::DiskFull);
        case common::WriteResult::kRenameFailed: return fail(Error::RenameFailed, path);
        default: return fail(Error::InputOutput);
    }
}

// A temporary is named for its writer and its attempt, "DEL_ME.$<process>.<attempt>"; an older form had two letters.
constexpr std::string_view kTemporaryPrefix = "DEL_ME.$";
// Applies to the two-letter form only; a temporary of the present form is removed at any age.
constexpr auto kOldTemporaryAge = std::chrono::hours(1);
constexpr int kMostNameAttempts = 100;

// The process named by the tail of a temporary's name, if the tail has the present form.
std::optional<pid_t> writerOf(std::string_view tail) {
    // "412.7" gives 412, while "412", ".7", "412.", "4a.1" and "1.2.3" give nothing.
    const std::size_t dot = tail.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == tail.size()) return std::nullopt;
    const auto isDigit = [](char c) { return common::isDigit(c); };
    if (!std::ranges::all_of(tail.substr(0, dot), isDigit) || !std::ranges::all_of(tail.substr(dot + 1), isDigit))
        return std::nullopt;
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + dot, writer);
    // A digit string too large for pid_t is reported here as an error, and process 0 is refused.
    if (error != std::errc() || writer <= 0) return std::nullopt;
    return writer;
}

using Clock = std::chrono::steady_clock;
constexpr std::string_view kLockName = "Terravex.lock";
std::atomic<std::chrono::milliseconds::rep> g_patience{10'000};

// The threads of this process take turns here first: an flock is the open file's, and on a file system that makes it a
// lock of the whole process it would not keep them apart.
std::recursive_timed_mutex g_writers;

// A folder is known by device and inode, so two spellings of its path find the same entry. The
// depth counts the nested WriterLocks on it, and the descriptor keeps the flock until the depth is
// 0.
struct HeldFolder {
    std::uint64_t device, inode;
    int descriptor;
    std::string lockPath;
    int depth;
};
thread_local std::vector<HeldFolder> t_held;

// The pointer is good only until t_held next grows or shrinks.
HeldFolder* heldFolder(std::uint64_t device, std::uint64_t inode) {
    const auto held = std::ranges::find_if(
        t_held, [&](const HeldFolder& folder) { return folder.device == device && folder.inode == inode; });
    return held == t_held.end() ? nullptr : &*held;
}

bool isNamedBy(int descriptor, const std::string& path) {
    struct stat open, named;
    return fstat(descriptor, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// The descriptor that holds the lock file, or -1 with whether it stayed busy until the deadline. A holder removes the
// file as it leaves, so one that is no longer the file of that name is let go and the present one taken.
int takeLockFile(const std::string& lockPath, Clock::time_point deadline, bool& isBusy) {
    auto pause = std::chrono::milliseconds(1);
    for (isBusy = false;;) {
        int descriptor = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, DEFFILEMODE);
        // A lock file that this user may not write can still be locked, since flock works on a
        // descriptor opened for reading.
        if (descriptor < 0 && errno == EACCES) descriptor = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) return -1;
        // Asks without blocking, because a blocking flock knows no deadline. The pauses run 1, 2,
        // 4 and so on up to 32 ms, and the last is cut to the time left.
        while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const auto now = Clock::now();
            if ((errno != EWOULDBLOCK && errno != EINTR) || now >= deadline) {
                isBusy = errno == EWOULDBLOCK;
                close(descriptor);
                return -1;
            }
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
            pause = std::min(2 * pause, std::chrono::milliseconds(32));
        }
        // While this thread waited, the holder may have unlinked the file and another writer made
        // a new one. Both would then hold a lock, each on its own file, if the name were not
        // compared again.
        if (isNamedBy(descriptor, lockPath)) return descriptor;
        close(descriptor);
        if (Clock::now() >= deadline) return isBusy = true, -1;
    }
}

// Keeps the last slash: "maps/a.dat" gives "maps/" and "maps/" gives itself. A bare "a.dat" gives
// an empty string, because npos + 1 is 0.
std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

// Locks the folder part of the path, so a folder itself must be given with its trailing slash. The
// caller must test the state afterwards, since a failure is recorded there and not thrown.
WriterLock::WriterLock(const std::string& path) {
    const std::string folder = folderOf(path);
    struct stat status;
    if (stat(folder.empty() ? "." : folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return;
    const std::chrono::milliseconds patience(g_patience.load());
    // One deadline covers both waits: time spent on the mutex is taken from the time left for the
    // lock file.
    const auto deadline = Clock::now() + patience;
    // By the wall clock, whose wait the thread sanitizer knows.
    if (!g_writers.try_lock_until(std::chrono::system_clock::now() + patience)) {
        m_state = State::kBusy;
        return;
    }
    m_device = status.st_dev;
    m_inode = status.st_ino;
    // A nested lock must stop here. Opening the lock file again would give a second open file,
    // whose flock would be refused by the one this thread already holds. The mutex has been locked
    // once more, which the destructor undoes.
    if (HeldFolder* held = heldFolder(m_device, m_inode)) {
        ++held->depth;
        m_state = State::kHeld;
        return;
    }
    bool isBusy = false;
    const std::string lockPath = folder + std::string(kLockName);
    const int descriptor = takeLockFile(lockPath, deadline, isBusy);
    if (descriptor < 0) {
        g_writers.unlock();
        m_state = isBusy ? State::kBusy : State::kNoFile;
        return;
    }
    t_held.push_back({m_device, m_inode, descriptor, lockPath, 1});
    m_state = State::kHeld;
}

// Must run on the thread that made the lock, as both t_held and the mutex belong to it.
WriterLock::~WriterLock() {
    if (m_state != State::kHeld) return;
    if (HeldFolder* held = heldFolder(m_device, m_inode); held && --held->depth == 0) {
        // The name goes while the flock is still held. Closed first, the file could be locked by
        // another writer, whose lock file this would then remove.
        unlink(held->lockPath.c_str());
        close(held->descriptor);
        t_held.erase(t_held.begin() + (held - t_held.data()));
    }
    g_writers.unlock();
}

void setWriterLockPatience(std::chrono::milliseconds patience) { g_patience = patience.count(); }

// The type is checked before opening, since opening a pipe could block. A missing file gives null
// in every mode, so "wb" creates nothing here.
File openRegularFile(const std::string& path, const char* mode) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    return File(std::fopen(path.c_str(), mode));
}

// Returns at most the first `most` bytes. An empty file gives an empty string, while a file that
// cannot be opened or ends before its stated size gives nullopt.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t most) {
    const File file = openRegularFile(path, "rb");
    struct stat status;
    if (!file || fstat(fileno(file.get()), &status) != 0) return std::nullopt;
    std::string bytes(std::min<std::size_t>(status.st_size, most), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

std::int64_t CS_fileModTime(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
}

bool CS_accessPath(const std::string& path, int mode) { return access(path.c_str(), mode) == 0; }

// The permission bits are looked at as well because access grants the superuser writing even where
// no write bit is set.
bool CS_isWritableFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           CS_accessPath(path, W_OK);
}

void CS_pathSeparatorsFix(char* path) { std::replace(path, path + std::strlen(path), '\\', '/'); }

// The directory must be empty or end in a slash. The counter is shared by all threads, so no two
// calls in a process get the same name; process 412 starts with "DEL_ME.$412.0".
std::string CS_tempFileName(const std::string& directory) {
    static std::atomic<std::uint64_t> attempts;
    return directory + std::string(kTemporaryPrefix) + std::to_string(getpid()) + '.' + std::to_string(attempts++);
}

void CS_removeStaleTemporaries(const std::string& directory) {
    namespace fs = std::filesystem;
    // rewriteFile holds this lock while it writes, so a numbered temporary seen under it is not
    // one that another rewriteFile is still filling. Within rewriteFile itself the lock merely
    // nests.
    const WriterLock lock(directory);
    if (!lock) return;
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    // The increment sets `error` anew, so a failed query on one entry skips that entry without
    // ending the loop.
    for (fs::directory_iterator entry(directory.empty() ? "." : directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(kTemporaryPrefix) || !entry->is_regular_file(error)) continue;
        const std::string_view tail = std::string_view(name).substr(kTemporaryPrefix.size());
        bool isStale = writerOf(tail).has_value();
        // The present form needs at least three characters, as in "1.0", so the two forms cannot
        // be confused.
        if (!isStale && tail.size() == 2) {
            const auto changed = entry->last_write_time(error);
            isStale = !error && now - changed > kOldTemporaryAge;
        }
        if (isStale) unlink(entry->path().c_str());
    }
}

// Gives nullopt when all the names tried were taken. Other failures return at once, as a new name
// would not cure them.
std::optional<common::WriteResult> replaceBesideItself(const std::string& path, std::string_view bytes) {
    const std::string directory = folderOf(path);
    CS_removeStaleTemporaries(directory);
    // Each name is new to this process; one that exists is another's of the same number, in another namespace.
    for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
        const common::WriteResult result = common::replaceFile(path, CS_tempFileName(directory), bytes);
        if (result != common::WriteResult::kCannotCreate || errno != EEXIST) return result;
    }
    return std::nullopt;
}

int rewriteFile(const std::string& path, std::string_view bytes) {
    // Held until the replacement is done and its errors are posted.
    const WriterLock lock(path);
    if (!lock) return lock.isBusy() ? fail(Error::FileOpen, path) : fail(Error::TemporaryFile);
    const std::optional<common::WriteResult> result = replaceBesideItself(path, bytes);
    return result ? report(*result, path) : fail(Error::NoTemporaryName);
}

// The layout is a run of optional counts and letters over packed fields. With "2dl4c", two 8-byte
// fields and one 4-byte field are reversed, and 4 single bytes are passed over unchanged. A count
// with no letter after it ends the work.
void CS_swapByLayout(void* record, std::string_view layout) {
    char* at = static_cast<char*>(record);
    while (!layout.empty()) {
        const auto [count, digits] = common::int32Prefix(layout);
        if (digits == layout.size()) return;
        const char letter = layout[digits];
        const int width = letter == 'd' ? 8 : letter == 'f' || letter == 'l' ? 4 : letter == 's' ? 2 : 1;
        for (int i = 0; i < (digits ? count : 1); ++i, at += width) std::reverse(at, at + width);
        layout.remove_prefix(digits + 1);
    }
}

// Reversing is its own inverse, so the same call serves after reading and before writing. The
// result tells whether the record was changed.
bool CS_matchFileByteOrder(void* record, std::string_view layout) {
    constexpr bool kDiffers = std::endian::native != std::endian::little;
    if (kDiffers) CS_swapByLayout(record, layout);
    return kDiffers;
}

// `compare` tells how a record stands to the key, negative if before it, and the records must be
// sorted that way. The result is the first record not before the key, which is also where a
// missing key belongs. For 20 in 10, 20, 20, 30 the middles 2, 1 and 0 lead to position 1.
RecordPosition CS_fileBinSearch(std::string_view records, std::size_t recordSize,
                                const std::function<int(const char*)>& compare) {
    const std::size_t count = records.size() / recordSize;
    std::size_t low = 0;
    for (std::size_t high = count; low < high;) {
        const std::size_t middle = (low + high) / 2;
        if (compare(&records[middle * recordSize]) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return {low, low < count && compare(&records[low * recordSize]) == 0};
}

// Sorts pointers and copies each record once. Equal records keep their order, and a partial record
// at the end is dropped: 25 bytes of 10-byte records give 20.
std::string CS_fileSortRecords(std::string_view records, std::size_t recordSize,
                               const std::function<int(const char*, const char*)>& compare) {
    std::vector<const char*> order;
    for (std::size_t at = 0; at + recordSize <= records.size(); at += recordSize) order.push_back(&records[at]);
    std::ranges::stable_sort(order, [&](const char* a, const char* b) { return compare(a, b) < 0; });
    std::string sorted;
    sorted.reserve(records.size());
    for (const char* record : order) sorted.append(record, recordSize);
    return sorted;
}

// The status change time is included because a program can set the modification time back, but
// doing so moves this one.
FileIdentity FileIdentity::of(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size),
            status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec,
            status.st_ctim.tv_sec,
            status.st_ctim.tv_nsec};
}
