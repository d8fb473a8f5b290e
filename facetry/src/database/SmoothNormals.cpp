#include "database/SmoothNormals.h"

namespace Facetry {
namespace {

struct Corner {
    std::int32_t vertex;
    std::uint32_t face;
    std::uint32_t place;  // in its face

    auto operator<=>(const Corner&) const = default;
};

// What is left of a degenerate face, or of normals that cancel, has no direction to keep.
HvGeVector3d normalized(const HvGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

using Indices = std::span<const std::int32_t>;

// Of the first three distinct corners; zero when there are fewer.
HvGeVector3d threePointNormal(Indices face, const VertexData& data) {
    HvGePoint3d p[3];
    std::size_t count = 0;
    for (const std::int32_t index : face) {
        const HvGePoint3d point = data.vertices[index].point;
        if (std::none_of(p, p + count, [&](const HvGePoint3d& seen) { return seen.isEqualTo(point); })) {
            p[count++] = point;
        }
        if (count == std::size(p)) return (p[0] - p[1]).crossProduct(p[1] - p[2]);
    }
    return {};
}

// Twice the vector area of the polygon (Newell's method), summed about its first corner to keep digits far from 0.
HvGeVector3d areaNormal(Indices face, const VertexData& data) {
    const auto corner = [&](std::size_t k) { return data.vertices[face[k]].point; };
    HvGeVector3d sum{};
    for (std::size_t k = 2; k < face.size(); ++k) {
        sum += (corner(k - 1) - corner(0)).crossProduct(corner(k) - corner(0));
    }
    return sum;
}

// Three corners mislead when they are collinear, or turn against the polygon.
HvGeVector3d faceNormal(Indices face, const VertexData& data) {
    HvGeVector3d normal = threePointNormal(face, data);
    const HvGeVector3d area = areaNormal(face, data);
    if (normal.isZeroLength() || normal.dotProduct(area) < 0) normal = area;
    return normalized(normal);
}

std::vector<Corner> cornersByVertex(const std::vector<Indices>& faces) {
    std::vector<Corner> corners;
    for (std::uint32_t face = 0; face < faces.size(); ++face) {
        std::uint32_t place = 0;
        for (const std::int32_t vertex : faces[face]) corners.push_back({vertex, face, place++});
    }
    std::ranges::sort(corners);
    return corners;
}

// Calls `visit` with each run of corners that agree in `key`.
template <class Key, class Visit>
void forEachRun(std::span<const Corner> corners, Key Corner::*key, Visit visit) {
    for (auto first = corners.begin(); first != corners.end();) {
        const auto last = std::find_if(first, corners.end(), [&](const Corner& c) { return c.*key != (*first).*key; });
        visit(std::span<const Corner>(first, last));
        first = last;
    }
}

}  // namespace

void addSmoothNormals(EntityStore& store, std::size_t first, std::size_t end, VertexData& data) {
    std::vector<std::size_t> changing;
    std::vector<Indices> faces;
    bool isFirst = true;
    bool isLeftAlone = false;
    EntityRange{store, first, end}.forEachFace([&](const EntityView& face, std::size_t index) {
        const bool hasAll = face.normals.size() == face.vertices.size();
        if (isFirst && hasAll) isLeftAlone = true;
        isFirst = false;
        if (!hasAll && areInRange(face.vertices, data.vertices)) {
            changing.push_back(index);
            faces.push_back(face.vertices);
        }
    });
    if (isLeftAlone) return;

    // The normal indices of every corner of the faces, one face after the other.
    std::vector<std::size_t> starts;
    std::vector<std::int32_t> normalIndices;
    std::vector<HvGeVector3d> faceNormals;
    for (const Indices face : faces) {
        faceNormals.push_back(faceNormal(face, data));
        starts.push_back(normalIndices.size());
        normalIndices.resize(normalIndices.size() + face.size());
    }

    forEachRun(cornersByVertex(faces), &Corner::vertex, [&](std::span<const Corner> around) {
        HvGeVector3d sum{};
        for (const Corner& corner : around) sum += faceNormals[corner.face];
        const HvGeVector3d mean = normalized(sum / static_cast<double>(around.size()));
        forEachRun(around, &Corner::face, [&](std::span<const Corner> ofFace) {
            data.normals.resize(data.normals.size() + ofFace.size(), mean);
            const auto last = static_cast<std::int32_t>(data.normals.size() - 1);
            for (const Corner& corner : ofFace) normalIndices[starts[corner.face] + corner.place] = last;
        });
    });

    for (std::size_t k = 0; k < changing.size(); ++k) {
        store.setNormals(changing[k], std::span(normalIndices).subspan(starts[k], faces[k].size()));
    }
}

}  // namespace Facetry
