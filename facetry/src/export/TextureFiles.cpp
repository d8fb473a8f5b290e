#include "export/TextureFiles.h"

#include <db/HvDbBaseDatabasePE.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>
#include <sys/stat.h>

#include <optional>
#include <vector>

#include "text/FilePath.h"

namespace Facetry {
namespace {

// Tells one file under several paths from several files.
using FileId = std::pair<dev_t, ino_t>;

// The texture that each source and each copy holds.
using Contents = std::map<FileId, FileId>;

struct Texture {
    HvMtlOptionsImpl* map;
    FilePath source;
    FileId id;
};

std::optional<FileId> idOf(const HvString& path) {
    struct stat status;
    if (stat(path.utf8().c_str(), &status) != 0) return std::nullopt;
    return FileId(status.st_dev, status.st_ino);
}

std::vector<Texture> findTextures(const HvMtlDbImpl& library, HvRxObject* drawing) {
    const HvSmartPtr<HvDbBaseDatabasePE> extension = HvDbBaseDatabasePE::cast(drawing);
    if (!extension) throw HvError_NotThatKindOfClass();
    HvDbBaseHostAppServices* host = extension->appServices(drawing);

    std::vector<Texture> textures;
    for (const auto& [name, material] : library.materials()) {
        for (const auto& [code, map] : material->textureMaps()) {
            const HvVariant file = map->option(kOptFileName);
            if (file.kind() != HvVariant::kString) continue;
            const FilePath source(host->findFile(file.getString(), drawing, HvDbBaseHostAppServices::kTextureFile));
            if (!hvrxSystemServices()->accessFile(source.full(), HvRxSystemServices::Access::kRead)) continue;
            if (const auto id = idOf(source.full())) textures.push_back({map, source, *id});
        }
    }
    return textures;
}

bool copyFile(const HvString& from, const HvString& to) try {
    const HvStreamBufPtr source = hvrxSystemServices()->openFile(from);
    const HvStreamBufPtr target = source ? hvrxSystemServices()->createFile(to) : nullptr;
    if (!target) return false;
    source->copyDataTo(*target);
    target->flush();
    return true;
} catch (const HvError&) {
    return false;
}

void copyTexture(const Texture& texture, const HvString& folder, Contents& contents) {
    const HvString target = folder + texture.source.fileName;
    const std::optional<FileId> existing = idOf(target);
    if (const auto held = existing ? contents.find(*existing) : contents.end(); held != contents.end()) {
        const bool isThisTexture = held->second == texture.id;
        texture.map->setOptionFromText(kOptFileName, isThisTexture ? texture.source.fileName : texture.source.full());
    } else if (copyFile(texture.source.full(), target)) {
        if (const auto copy = idOf(target)) contents[*copy] = texture.id;
        texture.map->setOptionFromText(kOptFileName, texture.source.fileName);
    }
}

}  // namespace

void copyMaterialTextures(const HvMtlDbImpl& library, HvRxObject* drawing, const HvString& folder, bool copy) {
    const std::vector<Texture> textures = findTextures(library, drawing);
    Contents contents;
    for (const Texture& texture : textures) contents[texture.id] = texture.id;
    for (const Texture& texture : textures) {
        if (copy) {
            copyTexture(texture, folder, contents);
        } else {
            texture.map->setOptionFromText(kOptFileName, texture.source.full());
        }
    }
}

}  // namespace Facetry
