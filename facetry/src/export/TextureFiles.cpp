/*
 * Finds the image files that the maps of a library name, and either copies them into the folder of
 * the export or makes the maps name them by full path. All files are found before the first is
 * copied, and a table keyed by file identity records which texture each known file holds, so that
 * textures of the same name do not replace each other. A file to be copied is opened once, checked
 * through its descriptor and read through that same one. A map whose texture is not found or not
 * copied keeps the name it had.
 */
#include "export/TextureFiles.h"

#include <db/HvDbBaseDatabasePE.h>
#include <fcntl.h>
#include <root/HvAssert.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "material/HvMtlImpl.h"
#include "text/FileId.h"
#include "text/FilePath.h"

namespace Facetry {
namespace {

// The texture that each source and each copy holds.
using Contents = std::map<FileId, FileId>;

struct Texture {
    MapId map;
    FilePath source;
    // Taken when the file is found; openChecked compares it with the file that it really opens.
    FileId id;
    HvString modelFolder;  // of the material's file
};

// A file held open from its check to the end of its copy, so that what is checked is what is copied.
class OpenFile {
public:
    // Takes over the descriptor, which may be negative after a failed open.
    explicit OpenFile(int descriptor) : m_descriptor(descriptor) {}
    // The source is left with -1, so the descriptor is closed once.
    OpenFile(OpenFile&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile& operator=(OpenFile&&) = delete;
    ~OpenFile() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

bool isBelow(const std::filesystem::path& path, const HvString& folder) {
    if (folder.empty()) return false;
    std::error_code ignored;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder.utf8(), ignored);
    // Compares whole path components. Below /m/a, the path /m/a/t/x.png gives t/x.png and passes,
    // while /m/ab/x.png gives ../ab/x.png and fails, though its text begins with the folder's.
    // Only the folder is resolved here, so the path must arrive already resolved.
    const std::filesystem::path relative = path.lexically_relative(root);
    return !root.empty() && !relative.empty() && *relative.begin() != "..";
}

// The image formats that a texture comes in, told by their first bytes. Targa has no signature: its header must
// describe a colour-mapped, true-colour or grey image of a depth that it can have.
bool isImage(std::string_view head) {
    constexpr std::array<std::string_view, 8> kSignatures = {
        "\x89PNG\r\n\x1a\n",          "\xff\xd8\xff", "BM", "GIF87a", "GIF89a", std::string_view("II*\0", 4),
        std::string_view("MM\0*", 4), "DDS "};
    if (std::ranges::any_of(kSignatures, [&](std::string_view signature) { return head.starts_with(signature); }))
        return true;
    constexpr std::size_t kTargaHeader = 18;
    if (head.size() < kTargaHeader) return false;
    // Read as unsigned, since a byte of 0xff in a signed char would be -1 and pass the test for at
    // most 1 below.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(head[at]); };
    const bool hasKnownType = std::ranges::count(std::array{1, 2, 3, 9, 10, 11}, byte(2)) == 1;
    const bool hasKnownDepth = std::ranges::count(std::array{8, 15, 16, 24, 32}, byte(16)) == 1;
    // Width and height take two bytes each, and either byte may be zero on its own: a width of 256
    // has a low byte of 0.
    const bool hasPixels = (byte(12) | byte(13)) != 0 && (byte(14) | byte(15)) != 0;
    return byte(1) <= 1 && hasKnownType && hasKnownDepth && hasPixels;
}

// Where the opened file lies, whatever links led to it.
std::filesystem::path locationOf(const OpenFile& file, const std::filesystem::path& opened) {
    std::error_code failed;
    // The link in /proc names the file behind the descriptor, even if the path has changed since
    // it was opened. Where it cannot be read, the path used for opening stands in.
    const std::filesystem::path location =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file.descriptor()), failed);
    return failed ? opened : location;
}

// Up to `count` bytes, fewer only at the end of the file; empty when the file cannot be read.
std::optional<std::size_t> readAt(const OpenFile& file, char* bytes, std::size_t count, off_t offset) {
    std::size_t done = 0;
    while (done < count) {
        // A read may return less than was asked for, so the loop goes on until the buffer is full
        // or the file ends. pread leaves the file position alone, so looking at the head does not
        // shift the later copy.
        const ssize_t got = ::pread(file.descriptor(), bytes + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// The texture's file, opened once and checked from its descriptor: a regular image file below the model's folder or
// a search folder, and still the file that was found. Empty, with a message naming it, when it is not.
std::optional<OpenFile> openChecked(const Texture& texture, const HvDbBaseHostAppServices& host) {
    const HvString found = texture.source.full();
    std::error_code unresolved;
    const std::filesystem::path resolved = std::filesystem::canonical(found.utf8(), unresolved);
    std::optional<OpenFile> file;
    // The path is already resolved, so a link as its last part means that it changed in between,
    // and O_NOFOLLOW refuses it. O_NONBLOCK keeps the open from waiting on a pipe, which the test
    // for a regular file then turns away.
    if (!unresolved) file.emplace(::open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    const bool isTheFileFound = file && file->descriptor() >= 0 && ::fstat(file->descriptor(), &status) == 0 &&
                                S_ISREG(status.st_mode) && fileIdOf(status) == texture.id;
    if (isTheFileFound) {
        const std::filesystem::path location = locationOf(*file, resolved);
        const bool isInAFolder = isBelow(location, texture.modelFolder) ||
                                 std::ranges::any_of(host.searchFolders(),
                                                     [&](const HvString& folder) { return isBelow(location, folder); });
        // Enough for the longest signature and for the 18 bytes of a Targa header; a shorter file
        // is judged by the bytes it has.
        std::array<char, 32> head{};
        const std::optional<std::size_t> got = readAt(*file, head.data(), head.size(), 0);
        if (isInAFolder && got && isImage({head.data(), *got})) return file;
    }
    const std::string message =
        "The texture " + found.utf8() +
        " is left out of the export: it is no image below the model's folder or a search folder";
    HvAssert(message.c_str(), __FILE_NAME__, __LINE__);
    return std::nullopt;
}

std::vector<Texture> findTextures(const HvMtlDbImpl& library, HvRxObject* drawing, HvDbBaseHostAppServices* host) {
    const MaterialStore& store = library.store();
    std::vector<Texture> textures;
    library.forEachMaterial([&](MaterialId material) {
        for (const auto& [code, map] : store.maps(material)) {
            const HvVariant file = store.option(map, kOptFileName);
            if (file.kind() != HvVariant::kString) continue;
            const FilePath source(host->findFile(file.getString(), drawing, HvDbBaseHostAppServices::kTextureFile));
            if (!hvrxSystemServices()->accessFile(source.full(), HvRxSystemServices::Access::kRead)) continue;
            // A file that two maps use is listed twice, because each map needs its own name set.
            if (const auto id = fileIdOf(source.full())) textures.push_back({map, source, *id, store.folder(material)});
        }
    });
    return textures;
}

bool copyFile(const OpenFile& from, const HvString& to) try {
    const HvStreamBufPtr target = hvrxSystemServices()->createFile(to);
    if (!target) return false;
    std::vector<char> bytes(std::size_t{1} << 16);
    for (off_t offset = 0;;) {
        const std::optional<std::size_t> got = readAt(from, bytes.data(), bytes.size(), offset);
        if (!got) return false;
        // Zero bytes mark the end of the file, whereas an empty result is a read error and fails
        // the copy.
        if (*got == 0) break;
        target->putBytes(bytes.data(), *got);
        offset += static_cast<off_t>(*got);
    }
    target->flush();
    return true;
} catch (const HvError&) {
    return false;
}

void copyTexture(MaterialStore& store, const Texture& texture, const HvString& folder, Contents& contents,
                 const HvDbBaseHostAppServices& host) {
    const HvString target = folder + texture.source.fileName;
    const std::optional<FileId> existing = fileIdOf(target);
    // When the target is a file in the table, nothing is copied. If a/wood.png was copied first,
    // b/wood.png finds its target taken by another texture and its map gets the full path. A
    // source that already lies in the folder finds itself, and just the file name is set.
    if (const auto held = existing ? contents.find(*existing) : contents.end(); held != contents.end()) {
        const bool isThisTexture = held->second == texture.id;
        store.setOptionFromText(texture.map, kOptFileName,
                                isThisTexture ? texture.source.fileName : texture.source.full());
    } else if (const std::optional<OpenFile> file = openChecked(texture, host); file && copyFile(*file, target)) {
        // The copy has an identity only once it exists, so it is entered here for the textures
        // that follow.
        if (const auto copy = fileIdOf(target)) contents[*copy] = texture.id;
        store.setOptionFromText(texture.map, kOptFileName, texture.source.fileName);
    }
}

}  // namespace

void copyMaterialTextures(const HvMtlDbImpl& library, HvRxObject* drawing, const HvString& folder, bool copy) {
    const HvSmartPtr<HvDbBaseDatabasePE> extension = HvDbBaseDatabasePE::cast(drawing);
    if (!extension) throw HvError_NotThatKindOfClass();
    HvDbBaseHostAppServices* host = extension->appServices(drawing);
    // Finding comes first because it reads the names that the loop below replaces.
    const std::vector<Texture> textures = findTextures(library, drawing, host);
    Contents contents;
    // Each source is entered as holding itself, so that no copy is written over a file that
    // another map still needs.
    for (const Texture& texture : textures) contents[texture.id] = texture.id;
    for (const Texture& texture : textures) {
        if (copy) {
            copyTexture(library.store(), texture, folder, contents, *host);
        } else {
            library.store().setOptionFromText(texture.map, kOptFileName, texture.source.full());
        }
    }
}

}  // namespace Facetry
