#include "database/Shell.h"

#include <root/HvAssert.h>

#include <unordered_map>

namespace Facetry {
namespace {

struct Corner {
    std::int32_t vertex;
    std::int32_t texture;
    std::int32_t normal;

    bool operator==(const Corner&) const = default;
};

struct CornerHash {
    std::size_t operator()(const Corner& corner) const noexcept {
        constexpr std::size_t kMultiplier = 0x9E3779B97F4A7C15;
        return (corner.normal * kMultiplier + corner.texture) * kMultiplier + corner.vertex;
    }
};

Corner cornerOf(const HvObjFace& face, std::size_t k) {
    const auto indexOrDummy = [k](const HvObjIndices& list) { return list.empty() ? 0 : list[k]; };
    return {face.vertexIndices[k], indexOrDummy(face.textureIndices), indexOrDummy(face.normalIndices)};
}

bool anyHas(std::span<HvObjFace* const> faces, HvObjIndices HvObjFace::*list) {
    return std::ranges::any_of(faces, [list](const HvObjFace* face) { return !(face->*list).empty(); });
}

// Outputs that the caller passes in with different lengths cannot be parallel afterwards. That is reported once.
void expectInStep(std::size_t ind, std::size_t indCheck) {
    static std::atomic_flag reported;
    if (ind != indCheck && !reported.test_and_set()) HV_ASSERT(ind == indCheck);
}

}  // namespace

void appendShell(std::span<HvObjFace* const> faces, const VertexData& data, const ShellOutput& shell) {
    const bool hasTexture = anyHas(faces, &HvObjFace::textureIndices);
    const bool hasNormals = anyHas(faces, &HvObjFace::normalIndices);
    if (hasTexture) expectInStep(shell.vertices.size(), shell.textureCoordinates.size());
    if (hasNormals) expectInStep(shell.vertices.size(), shell.normals.size());

    std::unordered_map<Corner, std::int32_t, CornerHash> shellIndices(faces.size());
    for (const HvObjFace* face : faces) {
        shell.faceList.append(static_cast<std::int32_t>(face->vertexIndices.size()));
        for (std::size_t k = 0; k < face->vertexIndices.size(); ++k) {
            const Corner corner = cornerOf(*face, k);
            const auto [entry, isNew] = shellIndices.try_emplace(corner);
            if (isNew) {
                entry->second = appendTo(shell.vertices, data.vertices[corner.vertex].point);
                if (hasNormals) shell.normals.append(data.normals[corner.normal]);
                if (hasTexture) shell.textureCoordinates.append(data.textureVertices[corner.texture]);
            }
            shell.faceList.append(entry->second);
        }
    }
}

void appendFaceMaterials(std::span<HvObjFace* const> faces, HvArray<HvMtlPtr>& materials) {
    const auto hasFirstMaterial = [&](const HvObjFace* face) { return face->material.get() == faces[0]->material; };
    if (!faces.empty() && std::ranges::all_of(faces, hasFirstMaterial)) {
        materials = {faces[0]->material};
    } else {
        for (const HvObjFace* face : faces) materials.append(face->material);
    }
}

}  // namespace Facetry
