/*
 * Joins a range of faces into one indexed shell and gathers the materials that go with it. Corners
 * that agree in vertex, texture and normal index share one output point, so the output lists stay
 * parallel and one position serves for all of them. Both functions walk the faces up to twice: a
 * first pass learns what the faces have in common, and a second one appends.
 */
#include "database/Shell.h"

#include <optional>

#include <root/HvAssert.h>
#include <root/HvError.h>

#include <unordered_map>

namespace Facetry {
namespace {

// The three source indices that make a corner what it is. Two faces that meet at a vertex but
// differ in normal there get two output points.
struct Corner {
    std::int32_t vertex;
    std::int32_t texture;
    std::int32_t normal;

    bool operator==(const Corner&) const = default;
};

// Each index weighs differently, so exchanging two of them gives another hash. A corner with
// vertex 5 and zeros otherwise hashes to 5.
struct CornerHash {
    std::size_t operator()(const Corner& corner) const noexcept {
        constexpr std::size_t kMultiplier = 0x9E3779B97F4A7C15;
        return (corner.normal * kMultiplier + corner.texture) * kMultiplier + corner.vertex;
    }
};

// A list that is shorter than the corners throws.
Corner cornerOf(const EntityView& face, std::size_t k) {
    const auto indexOrDummy = [k](std::span<const std::int32_t> list) {
        // Position 0 holds the dummy of each list in VertexData, so a face without texture or
        // normals still has an element to append beside its point.
        if (list.empty()) return 0;
        if (k >= list.size()) throw HvError_InvalidIndex();
        return list[k];
    };
    return {face.vertices[k], indexOrDummy(face.textures), indexOrDummy(face.normals)};
}

// Outputs that the caller passes in with different lengths cannot be parallel afterwards. That is reported once.
void expectInStep(std::size_t ind, std::size_t indCheck) {
    static std::atomic_flag reported;
    // The flag is touched only on a mismatch; otherwise the first good call would use up the
    // single report.
    if (ind != indCheck && !reported.test_and_set()) HV_ASSERT(ind == indCheck);
}

}  // namespace

void appendShell(const EntityRange& faces, const VertexData& data, const ShellOutput& shell) {
    bool hasTexture = false;
    bool hasNormals = false;
    std::size_t faceCount = 0;
    // One face with texture or normals obliges all corners to supply them, so this has to be known
    // before the first point is appended.
    faces.forEachFace([&](const EntityView& face, std::size_t) {
        hasTexture = hasTexture || !face.textures.empty();
        hasNormals = hasNormals || !face.normals.empty();
        ++faceCount;
    });
    if (hasTexture) expectInStep(shell.vertices.size(), shell.textureCoordinates.size());
    if (hasNormals) expectInStep(shell.vertices.size(), shell.normals.size());

    // The map lasts for one call, so points that were in the output before are not shared. The
    // face count is only a first guess at the number of buckets.
    std::unordered_map<Corner, std::int32_t, CornerHash> shellIndices(faceCount);
    faces.forEachFace([&](const EntityView& face, std::size_t) {
        // Into empty outputs, a quad and a triangle on one of its edges give 4, 0, 1, 2, 3, 3, 2,
        // 1, 4 when they agree in the indices of the two shared corners.
        shell.faceList.append(static_cast<std::int32_t>(face.vertices.size()));
        for (std::size_t k = 0; k < face.vertices.size(); ++k) {
            const Corner corner = cornerOf(face, k);
            const auto [entry, isNew] = shellIndices.try_emplace(corner);
            if (isNew) {
                entry->second = appendTo(shell.vertices, data.vertices[corner.vertex].point);
                if (hasNormals) shell.normals.append(data.normals[corner.normal]);
                if (hasTexture) shell.textureCoordinates.append(data.textureVertices[corner.texture]);
            }
            shell.faceList.append(entry->second);
        }
    });
}

void appendFaceMaterials(const EntityRange& faces, HvArray<HvMtlPtr>& materials) {
    std::optional<FaceMaterial> first;
    bool areAllFirst = true;
    faces.forEachFace([&](const EntityView& face, std::size_t) {
        if (!first) first = face.material;
        areAllFirst = areAllFirst && face.material == *first;
    });
    // Three faces of one material yield a single entry, while materials A, A, B yield three, in
    // the order of the faces. Without faces the second pass has nothing to add.
    if (first && areAllFirst) {
        materials = {first->object()};
    } else {
        faces.forEachFace([&](const EntityView& face, std::size_t) { materials.append(face.material.object()); });
    }
}

}  // namespace Facetry
