/*
 * Checks shells and meshes, rewrites polygons and meshes as shells, and hands visible edges to a
 * sink as polylines. isSound has to come first, since the other functions index the lists without
 * testing them. Tracing a shell asks an EdgeSet whether an edge was met before, as faces may share
 * edges; a mesh's lines name each edge once and need no set. In both, a Run joins successive
 * edges.
 */
#include "surface/Faces.h"

#include <bit>
#include <memory_resource>

namespace gi {

namespace {

// Room on the stack for the lists of a small primitive.
class Scratch : public std::pmr::monotonic_buffer_resource {
public:
    // The resource turns to the default one when m_bytes is full, and frees nothing before it
    // dies. So a Scratch must be declared ahead of the lists that draw on it.
    Scratch() : monotonic_buffer_resource(m_bytes, sizeof m_bytes) {}

private:
    alignas(std::max_align_t) std::byte m_bytes[4096];
};

// The edges met so far, in a table with open addressing.
class EdgeSet {
public:
    // A capacity of 10 gives 17, rounded up to 32 slots. Some slot must stay free, or the search
    // in insert may not end. The 2 extra rule out a table of one slot, for which insert would
    // shift by 64.
    EdgeSet(std::size_t capacity, Scratch& scratch)
        : m_slots(std::bit_ceil(capacity + capacity / 2 + 2), kFree, &scratch) {}

    bool insert(std::uint64_t from, std::uint64_t to) {
        constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15;
        // Both directions of an edge give one key: 7 to 3 and 3 to 7 are 3 << 32 | 7.
        const std::uint64_t key = std::min(from, to) << 32 | std::max(from, to);
        std::size_t slot = key * kGoldenRatio >> (64 - std::countr_zero(m_slots.size()));
        while (m_slots[slot] != kFree && m_slots[slot] != key) slot = (slot + 1) & (m_slots.size() - 1);
        return std::exchange(m_slots[slot], key) == kFree;
    }

private:
    static constexpr std::uint64_t kFree = UINT64_MAX;

    std::pmr::vector<std::uint64_t> m_slots;
};

// Gathers edges that follow on from each other into polylines.
class Run {
public:
    Run(const PolylineSink& sink, Scratch& scratch) : m_sink(sink), m_points(&scratch) {}

    // Each edge must start where the last drawn one ended, as `from` is stored only at the start
    // of a run.
    void step(const HvGePoint3d& from, const HvGePoint3d& to, bool isDrawn) {
        if (!isDrawn) return end();
        if (m_points.empty()) m_points.push_back(from);
        m_points.push_back(to);
    }

    void end() {
        if (!m_points.empty()) m_sink(m_points);
        m_points.clear();
    }

private:
    const PolylineSink& m_sink;
    std::pmr::vector<HvGePoint3d> m_points;
};

bool isVisible(const HvGiEdgeData& edges, std::size_t edge) {
    return edges.visibility.empty() || edges.visibility[edge];
}

template <class Surface>
bool hasSoundData(const Surface& surface, std::size_t edges, std::size_t faces) {
    const auto fits = [](auto list, std::size_t count) { return list.empty() || list.size() == count; };
    const std::size_t vertices = surface.vertices.size();
    return fits(surface.edgeData.visibility, edges) && fits(surface.faceData.normals, faces) &&
           fits(surface.faceData.materials, faces) && fits(surface.vertexData.normals, vertices) &&
           fits(surface.vertexData.trueColors, vertices) && fits(surface.vertexData.mappingCoords, vertices);
}

}  // namespace

bool isSound(const HvGiShell& shell) {
    const Indices list = shell.faceList;
    std::size_t edges = 0, faces = 0;
    for (std::size_t at = 0; at < list.size();) {
        // Widened first, since the absolute value of INT32_MIN does not fit 32 bits.
        const std::size_t count = std::abs(std::int64_t{list[at]});
        faces += list[at] >= 0;
        // A hole needs a face before it, and the count must leave room for its corners: {3, 0, 1}
        // fails with 3 >= 3.
        if (faces == 0 || count >= list.size() - at) return false;
        for (const std::int32_t index : list.subspan(at + 1, count)) {
            // A negative index turns into a huge one here and fails too.
            if (static_cast<std::size_t>(index) >= shell.vertices.size()) return false;
        }
        edges += count;
        at += count + 1;
    }
    return hasSoundData(shell, edges, faces);
}

bool isSound(const HvGiMesh& mesh) {
    if (mesh.rows < 1 || mesh.columns < 1) return false;
    const std::size_t rows = mesh.rows, columns = mesh.columns;
    // The limit lets meshAsShell number the vertices in 32 bits. With 3 rows of 4 there are 3 * 3
    // + 4 * 2 = 17 edges and 2 * 3 = 6 faces.
    return mesh.vertices.size() == rows * columns && rows * columns <= INT32_MAX &&
           hasSoundData(mesh, rows * (columns - 1) + columns * (rows - 1), (rows - 1) * (columns - 1));
}

bool hasHoles(const HvGiShell& shell) {
    return std::ranges::any_of(shell.faceList, [](std::int32_t entry) { return entry < 0; });
}

HvGiShell polygonAsShell(HvGiPoints corners, std::vector<std::int32_t>& storage) {
    while (storage.size() <= corners.size()) storage.push_back(static_cast<std::int32_t>(storage.size() - 1));
    storage.front() = static_cast<std::int32_t>(corners.size());
    return {corners, Indices(storage).first(corners.size() + 1)};
}

HvGiShell meshAsShell(const HvGiMesh& mesh, std::vector<std::int32_t>& faceList) {
    for (std::int32_t row = 0; row + 1 < mesh.rows; ++row) {
        for (std::int32_t column = 0; column + 1 < mesh.columns; ++column) {
            const std::int32_t first = row * mesh.columns + column, above = first + mesh.columns;
            // Along one row and back along the next: 3 columns give {4, 0, 1, 4, 3} first.
            faceList.insert(faceList.end(), {4, first, first + 1, above + 1, above});
        }
    }
    return {mesh.vertices, faceList, {}, mesh.faceData, mesh.vertexData};
}

void traceEdges(const HvGiShell& shell, const PolylineSink& sink) {
    Scratch scratch;
    EdgeSet seen(shell.faceList.size(), scratch);
    Run run(sink, scratch);
    std::size_t edge = 0;
    forEachLoop(shell.faceList, [&](Indices corners, bool) {
        for (std::size_t i = 0; i < corners.size(); ++i, ++edge) {
            const std::int32_t from = corners[i], to = corners[i + 1 < corners.size() ? i + 1 : 0];
            // Visibility is tested first, so that an edge hidden in one face can still be drawn
            // for another.
            run.step(shell.vertices[from], shell.vertices[to],
                     isVisible(shell.edgeData, edge) && seen.insert(from, to));
        }
        run.end();
    });
}

void traceEdges(const HvGiMesh& mesh, const PolylineSink& sink) {
    Scratch scratch;
    Run run(sink, scratch);
    std::size_t edge = 0;
    const auto traceLines = [&](std::size_t lines, std::size_t lineStride, std::size_t length, std::size_t stride) {
        for (std::size_t line = 0; line < lines; ++line) {
            for (std::size_t i = 1; i < length; ++i, ++edge) {
                const std::size_t to = line * lineStride + i * stride;
                run.step(mesh.vertices[to - stride], mesh.vertices[to], isVisible(mesh.edgeData, edge));
            }
            run.end();
        }
    };
    // The edge numbers run on from rows to columns: with 3 rows of 4, 0 to 8 and then 9 to 16.
    traceLines(mesh.rows, mesh.columns, mesh.columns, 1);
    traceLines(mesh.columns, 1, mesh.rows, mesh.columns);
}

}  // namespace gi
