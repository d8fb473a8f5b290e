#include <lustrine/package/HvMaterialUnzip.h>

#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include <filesystem>
#include <vector>

#include "package/archive/AssertOnce.h"
#include "package/archive/PackagePaths.h"
#include "package/archive/ZipStream.h"

namespace HvMaterialUnzip {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
constexpr std::size_t kLongPath = 256;
constexpr std::size_t kExtensionLength = 4;

void throwOnCrcError(int code) {
    if (code == UNZ_CRCERROR) throw HvError(L"CRC of unzip file do not match");
}

HvString uniqueNameFor(const HvString& entry) {
    HvString extension = entry.length() > kExtensionLength ? entry.mid(entry.length() - kExtensionLength) : HvString();
    extension.replace(L"/", L"_");
    extension.replace(L"\\", L"_");
    return hvrxSystemServices()->uniqueName() + extension;
}

class Extraction {
public:
    Extraction(unzFile zip, std::uint64_t packageLength, const HvString& root, ExtractedFiles& files,
               HvArray<HvString>& folders)
        : m_zip(zip), m_unclaimedBytes(packageLength), m_root(root), m_files(files), m_folders(folders) {}

    bool extractAll(CompressionLevels& level) {
        int step = unzGoToFirstFile(m_zip);
        for (; step == UNZ_OK; step = unzGoToNextFile(m_zip)) {
            if (!extractEntry(level)) return false;
        }
        return step == UNZ_END_OF_LIST_OF_FILE;
    }

private:
    bool extractEntry(CompressionLevels& level) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, m_piece.data(), kPieceSize, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        HvString name = HvString::fromUtf8(m_piece.data());
        name.replace(L":", L"_");
        if (!claim(info) || unzOpenCurrentFile(m_zip) != UNZ_OK) return false;
        level = info.compressed_size <= info.uncompressed_size ? CompressionLevels(info.compression_method) : kStored;
        if (!lustrine::climbsOut(name) && !store(name, info.uncompressed_size)) return false;

        const int closed = unzCloseCurrentFile(m_zip);
        throwOnCrcError(closed);
        if (closed != UNZ_OK) LUSTRINE_ASSERT_ONCE("Invalid Execution.");
        return true;
    }

    // Entries that share their bytes let a few kilobytes unfold into gigabytes.
    bool claim(const unz_file_info64& info) {
        if (info.compressed_size > m_unclaimedBytes) return false;
        m_unclaimedBytes -= info.compressed_size;
        std::error_code failed;
        const std::uintmax_t available = std::filesystem::space(m_root.utf8(), failed).available;
        return failed || info.uncompressed_size <= available;
    }

    bool store(const HvString& name, std::uint64_t size) {
        const bool isLong = m_root.length() + name.length() >= kLongPath;
        if (!isLong) makeFolders(name);
        if (name.view().ends_with(L'/') || (isLong && m_files.contains(name))) return true;
        const HvString& stored = m_files.try_emplace(name, isLong ? uniqueNameFor(name) : name).first->second;
        const HvStreamBufPtr file = hvrxSystemServices()->createFile(m_root + stored);
        return file && copyTo(*file, size);
    }

    // Without the components that name no folder, a recorded path is always longer than its parent's.
    void makeFolders(std::wstring_view name) {
        HvString folder = m_root;
        for (std::size_t slash; (slash = name.find(L'/')) != name.npos; name.remove_prefix(slash + 1)) {
            const std::wstring_view component = name.substr(0, slash + 1);
            if (component == L"/" || component == L"./") continue;
            folder += component;
            if (lustrine::createPrivateFolder(folder)) m_folders.append(folder);
        }
    }

    bool copyTo(HvStreamBuf& file, std::uint64_t size) {
        int count = 0;
        try {
            for (; size > 0; size -= count) {
                count = unzReadCurrentFile(m_zip, m_piece.data(), std::min(size, kPieceSize));
                if (count <= 0) break;
                file.putBytes(m_piece.data(), count);
            }
            file.flush();
        } catch (const HvError&) {
            return false;
        }
        throwOnCrcError(count);
        return size == 0;
    }

    unzFile m_zip;
    std::uint64_t m_unclaimedBytes;
    const HvString& m_root;
    ExtractedFiles& m_files;
    HvArray<HvString>& m_folders;
    std::vector<char> m_piece = std::vector<char>(kPieceSize);  // also holds the longest name with its terminator
};

}  // namespace

HvResult unzipMATERIAL(HvStreamBuf* package, const HvString& root, ExtractedFiles& files, HvArray<HvString>& folders,
                       CompressionLevels& level) {
    if (!package) return eInvalidInput;
    if (root.empty()) return eReadFailed;
    std::unique_ptr<void, int (*)(unzFile)> zip(lustrine::openZip(*package), unzClose);
    if (!zip || !Extraction(zip.get(), package->length(), root, files, folders).extractAll(level)) return eReadFailed;
    return unzClose(zip.release()) == UNZ_OK ? eOk : eCloseFailed;
}

}  // namespace HvMaterialUnzip
