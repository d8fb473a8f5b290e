/*
 * Unpacks a zip archive below a root folder through minizip. The entries are all listed first, and
 * a damaged list refuses the archive; after that they are unpacked singly by name or all in
 * archive order, both by way of the same private unpack, store and copyTo. One buffer, m_piece,
 * takes names while listing and data while copying. Files and folders go into the caller's
 * containers as they are made, and an entry's declared size is taken from one shared limit before
 * it is written.
 */
#include "package/archive/Archive.h"

#include <root/HvError.h>
#include <root/HvRxSystemServices.h>
#include <unzip.h>

#include <filesystem>

#include "package/archive/PackagePaths.h"
#include "package/archive/PackageRead.h"
#include "package/archive/ZipStream.h"

namespace lustrine {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
constexpr std::size_t kLongPath = 256;
constexpr std::size_t kExtensionLength = 4;

void throwOnCrcError(int code) {
    if (code == UNZ_CRCERROR) throw HvError(L"CRC of unzip file do not match");
}

// Keeps the last four characters, so "textures/wood.png" gives a unique name that ends in ".png".
// Separators among them become '_', since they would lead into a folder that was not made:
// "dir/x/ab" ends in "x_ab".
HvString uniqueNameFor(const HvString& entry) {
    HvString extension = entry.length() > kExtensionLength ? entry.mid(entry.length() - kExtensionLength) : HvString();
    extension.replace(L"/", L"_");
    extension.replace(L"\\", L"_");
    return hvrxSystemServices()->uniqueName() + extension;
}

unzFile zipOf(void* handle) { return static_cast<unzFile>(handle); }

}  // namespace

struct Archive::Entry {
    HvString name;
    unz64_file_pos position;
    std::uint64_t packedSize;
    std::uint64_t size;
    HvMaterialUnzip::CompressionLevels method;
    bool isUnpacked = false;
};

std::unique_ptr<Archive> Archive::open(HvStreamBuf& package, const HvString& root, ExtractedFiles& files,
                                       HvArray<HvString>& folders) {
    void* zip = openZip(package);
    if (!zip) return nullptr;
    // The archive owns the handle from here on, so its destructor closes the zip when list fails.
    std::unique_ptr<Archive> archive(new Archive(zip, package.length(), root, files, folders));
    return archive->list() ? std::move(archive) : nullptr;
}

// `files` and `folders` are kept by reference and must outlive the archive. A package of 1024
// bytes may unpack to 67108864 + 64 * 1024 = 67174400 bytes.
Archive::Archive(void* zip, std::uint64_t packageLength, const HvString& root, ExtractedFiles& files,
                 HvArray<HvString>& folders)
    : m_zip(zip),
      m_unclaimed(packageLength),
      m_unpackable(kUnpackedBase + kUnpackedPerByte * packageLength),
      m_root(root),
      m_files(files),
      m_folders(folders),
      m_piece(kPieceSize) {}

Archive::~Archive() {
    if (m_zip) unzClose(zipOf(m_zip));
}

// The handle is taken out first, so that the destructor does not close it again.
bool Archive::close() { return unzClose(zipOf(std::exchange(m_zip, nullptr))) == UNZ_OK; }

bool Archive::list() {
    unzFile zip = zipOf(m_zip);
    int step = unzGoToFirstFile(zip);
    for (; step == UNZ_OK; step = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        Entry entry{};
        if (unzGetCurrentFileInfo64(zip, &info, m_piece.data(), kPieceSize, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzGetFilePos64(zip, &entry.position) != UNZ_OK) {
            return false;
        }
        // Entries that share their bytes claim more of them than the archive has.
        if (info.compressed_size > m_unclaimed) return false;
        m_unclaimed -= info.compressed_size;
        m_declared += info.uncompressed_size;
        entry.name = HvString::fromUtf8(m_piece.data());
        entry.name.replace(L":", L"_");
        entry.packedSize = info.compressed_size;
        entry.size = info.uncompressed_size;
        // An entry packed larger than its content, say 12 bytes for 10, is reported as stored
        // whatever method it names.
        entry.method = info.compressed_size <= info.uncompressed_size
                           ? HvMaterialUnzip::CompressionLevels(info.compression_method)
                           : HvMaterialUnzip::kStored;
        m_entries.push_back(std::move(entry));
    }
    if (step != UNZ_END_OF_LIST_OF_FILE) return false;

    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const HvString& name = m_entries[i].name;
        if (!climbsOut(name) && !name.view().ends_with(L'/')) m_byName.try_emplace(name, i);
    }
    m_names.reserve(m_byName.size());
    // The map's keys do not move, so these pointers hold as long as the archive, in the sorted
    // order that NameIndex needs.
    for (const auto& [name, index] : m_byName) m_names.push_back(&name);
    return true;
}

HvString Archive::unpack(const HvString& name) {
    const auto found = m_byName.find(name);
    if (found == m_byName.end()) return {};
    Entry& entry = m_entries[found->second];
    HvMaterialUnzip::CompressionLevels level{};
    if (!entry.isUnpacked && !unpack(entry, level)) throw HvError(L"Unzip error", HvError(eReadFailed));
    const auto file = m_files.find(name);
    return file == m_files.end() ? HvString() : file->second;
}

bool Archive::unpackAll(HvMaterialUnzip::CompressionLevels& level) {
    for (Entry& entry : m_entries) {
        if (!entry.isUnpacked && !unpack(entry, level)) return false;
    }
    return true;
}

bool Archive::unpack(Entry& entry, HvMaterialUnzip::CompressionLevels& level) {
    // Set before any step can fail, so that an entry is tried, and charged to the limit, at most
    // once.
    entry.isUnpacked = true;
    unzFile zip = zipOf(m_zip);
    if (unzGoToFilePos64(zip, &entry.position) != UNZ_OK) return false;
    if (entry.size > m_unpackable) throw HvError(L"Unpacked package too large", HvError(eOutOfRange));
    m_unpackable -= entry.size;
    std::error_code failed;
    const std::uintmax_t available = std::filesystem::space(m_root.utf8(), failed).available;
    // When the free space cannot be told, the entry is tried anyway.
    if (!failed && entry.size > available) return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    level = entry.method;
    // An entry whose name climbs out is opened and closed, but not written.
    if (!climbsOut(entry.name) && !store(entry.name, entry.size)) return false;

    const int closed = unzCloseCurrentFile(zip);
    throwOnCrcError(closed);
    if (closed != UNZ_OK) LUSTRINE_REPORT("Invalid Execution.");
    return true;
}

bool Archive::store(const HvString& name, std::uint64_t size) {
    // With a root of 40 characters, a name of 216 or more is long: its file goes directly into the
    // root under a unique name, without folders.
    const bool isLong = m_root.length() + name.length() >= kLongPath;
    if (!isLong) makeFolders(name);
    if (name.view().ends_with(L'/') || (isLong && m_files.contains(name))) return true;
    const HvString& stored = m_files.try_emplace(name, isLong ? uniqueNameFor(name) : name).first->second;
    const HvStreamBufPtr file = hvrxSystemServices()->createFile(m_root + stored);
    return file && copyTo(*file, size);
}

// Without the components that name no folder, a recorded path is always longer than its parent's.
void Archive::makeFolders(std::wstring_view name) {
    HvString folder = m_root;
    for (std::size_t slash; (slash = name.find(L'/')) != name.npos; name.remove_prefix(slash + 1)) {
        const std::wstring_view component = name.substr(0, slash + 1);
        if (component == L"/" || component == L"./") continue;
        folder += component;
        // Only folders created here are recorded; one that was there before is left out.
        if (createPrivateFolder(folder)) m_folders.append(folder);
    }
}

bool Archive::copyTo(HvStreamBuf& file, std::uint64_t size) {
    int count = 0;
    try {
        for (; size > 0; size -= count) {
            // 150000 bytes are read as 65536, 65536 and 18928. Reading stops at the declared size,
            // so the amount charged in unpack also bounds what is written.
            count = unzReadCurrentFile(zipOf(m_zip), m_piece.data(), std::min<std::uint64_t>(size, kPieceSize));
            if (count <= 0) break;
            file.putBytes(m_piece.data(), count);
        }
        file.flush();
    } catch (const HvError&) {
        return false;
    }
    // Checked outside the try, whose handler would turn this error into a plain false.
    throwOnCrcError(count);
    return size == 0;
}

}  // namespace lustrine
