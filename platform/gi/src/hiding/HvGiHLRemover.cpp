/*
 * Holds back strokes until all the faces that may hide them are known, then sends on only their
 * visible parts. While enabled, a store gathers strokes and triangles from the primitives;
 * process() puts a new store in its place and replays the old one into the next stage. Replay
 * builds the occluders from the triangles, cuts each stroke segment against them and joins or
 * separates the pieces that are left.
 */
#include <gi/HvGiGeometrySimplifier.h>
#include <gi/HvGiHLRemover.h>

#include "hiding/Occluders.h"
#include "surface/Faces.h"

// Takes primitives apart into strokes and triangles, and later replays the strokes that are in sight.
class HvGiHLRemover::Store final : public HvGiGeometrySimplifier {
public:
    // Each point is a stroke of its own, whose one segment of no length is tested like any other.
    void polypointProc(HvGiPoints points, std::int32_t pointSize) override {
        for (const HvGePoint3d& p : points) addStroke(std::array{p, p}, pointSize);
    }

    void shellProc(const HvGiShell& shell) override {
        addFaces(shell);
        generateShellWires(shell);
    }

    void meshProc(const HvGiMesh& mesh) override {
        // Must outlive the call below, which may read the face list from it. Mesh faces do not go
        // through addFaces, so they are not recorded as large faces.
        std::vector<std::int32_t> faceList;
        generateShellFaces({mesh.vertices, gi::meshAsShell(mesh, faceList).faceList});
        generateMeshWires(mesh);
    }

    void replay(HvGiConveyorGeometry& out, bool joinsPieces) {
        if (m_strokes.empty()) return;
        const gi::Occluders occluders(m_triangles, m_faces, stageDeviation()[kForCurve]);
        HvGiConveyorContext* context = drawContext();
        std::optional<HvGiSavedTraits> saved;
        if (context) saved.emplace(context->subEntityTraits());
        for (std::size_t i = 0; i < m_strokes.size(); ++i) {
            // Neighbouring strokes with equal traits share an index, so indices 0, 0, 1 set the
            // traits twice.
            if (context && (i == 0 || m_strokes[i].traits != m_strokes[i - 1].traits)) {
                context->subEntityTraits().set(m_traits[m_strokes[i].traits]);
                context->onTraitsModified();
            }
            replayStroke(m_strokes[i], occluders, out, joinsPieces);
        }
    }

private:
    // A polyline; or, with a point size, a point given twice.
    struct Stroke {
        // The first two are a range in m_points, the third an index into m_traits; indices stay
        // good while those vectors grow.
        std::size_t first, count, traits;
        std::optional<std::int32_t> pointSize;
    };

    void polylineOut(HvGiPoints points) override { addStroke(points, std::nullopt); }

    void triangleOut(std::span<const std::int32_t, 3> corners, const HvGeVector3d*) override {
        // Corners count in the vertex list of the shell at hand, which differs from call to call,
        // so the positions are copied.
        const HvGiPoints vertices = vertexDataList();
        m_triangles.push_back({vertices[corners[0]], vertices[corners[1]], vertices[corners[2]]});
    }

    // A face of many corners is triangulated alone, so that its triangles are known to be its own; the others go
    // together.
    void addFaces(const HvGiShell& shell) {
        const gi::Indices list = shell.faceList;
        std::vector<std::int32_t> others;
        bool isAnyLarge = false;
        for (std::size_t at = 0, end = 0; at < list.size(); at = end) {
            std::size_t corners = 0;
            // A face is a loop and the holes after it, which have negative counts. In 4 a b c d -3
            // e f g 3 ... the first face ends before the last 3 and has 7 corners.
            for (end = at; end < list.size() && (end == at || list[end] < 0); end += std::abs(list[end]) + 1) {
                corners += std::abs(list[end]);
            }
            if (corners < kManyCorners) {
                others.insert(others.end(), list.begin() + at, list.begin() + end);
                continue;
            }
            isAnyLarge = true;
            addLargeFace(shell.vertices, list.subspan(at, end - at));
        }
        if (!isAnyLarge) return generateShellFaces({shell.vertices, list});
        if (!others.empty()) generateShellFaces({shell.vertices, others});
    }

    // With only its own corners, numbered in the same order.
    void addLargeFace(HvGiPoints vertices, gi::Indices face) {
        // A face 3 10 40 20 uses the vertices 10, 20 and 40, and becomes 3 0 2 1 over those three
        // points.
        std::vector<std::int32_t> list(face.begin(), face.end()), used;
        gi::forEachLoop(face,
                        [&](gi::Indices corners, bool) { used.insert(used.end(), corners.begin(), corners.end()); });
        std::ranges::sort(used);
        used.erase(std::unique(used.begin(), used.end()), used.end());
        std::vector<HvGePoint3d> points;
        points.reserve(used.size());
        for (const std::int32_t index : used) points.push_back(vertices[index]);
        // Steps from count to count, so that the counts and the signs that mark holes stay
        // untouched.
        for (std::size_t at = 0; at < list.size(); at += std::abs(list[at]) + 1) {
            for (std::size_t i = at + 1; i <= at + std::abs(list[at]); ++i) {
                list[i] = static_cast<std::int32_t>(std::ranges::lower_bound(used, list[i]) - used.begin());
            }
        }
        // The triangles arrive through triangleOut during the call, so the growth of m_triangles
        // is the face's range. The ranges ascend, as Occluders needs: it skips one that starts
        // before the end of the last it took.
        const auto first = static_cast<std::uint32_t>(m_triangles.size());
        generateShellFaces({points, list});
        m_faces.push_back({first, static_cast<std::uint32_t>(m_triangles.size()) - first});
    }

    void addStroke(HvGiPoints points, std::optional<std::int32_t> pointSize) {
        const HvGiSubEntityTraitsData& traits = conveyorContext().effectiveTraits();
        // Only the latest entry is compared, so traits that alternate A, B, A take three entries.
        if (m_traits.empty() || m_traits.back() != traits) m_traits.push_back(traits);
        m_strokes.push_back({m_points.size(), points.size(), m_traits.size() - 1, pointSize});
        m_points.insert(m_points.end(), points.begin(), points.end());
    }

    void replayStroke(const Stroke& stroke, const gi::Occluders& occluders, HvGiConveyorGeometry& out,
                      bool joinsPieces) {
        const auto endRun = [&] {
            if (m_run.empty()) return;
            // A point's run holds the same position twice, and only the first is sent.
            stroke.pointSize ? out.polypointProc({m_run.data(), 1}, *stroke.pointSize) : out.polylineProc(m_run);
            m_run.clear();
        };
        for (std::size_t i = stroke.first + 1; i < stroke.first + stroke.count; ++i) {
            const HvGePoint3d &from = m_points[i - 1], &to = m_points[i];
            if (!from.isFinite() || !to.isFinite()) continue;
            occluders.findVisible(from, to, m_visible);
            for (const gi::Interval& piece : m_visible) {
                // An end at 1 is the vertex itself: a computed one might differ in its last bits
                // from the start of the next segment, and break the run.
                const HvGePoint3d start = from.towards(to, piece.from),
                                  end = piece.to == 1 ? to : from.towards(to, piece.to);
                // Whole segments are kept however short they are, or each point would be lost as a
                // speck.
                if (piece != gi::Interval{0, 1} && isSpeck(start, end)) continue;
                // Pieces 0 to 0.4 and 0.6 to 1 do not touch and give two polylines; a bend in
                // plain sight stays within one.
                if (!joinsPieces || (!m_run.empty() && m_run.back() != start)) endRun();
                if (m_run.empty()) m_run.push_back(start);
                m_run.push_back(end);
            }
        }
        endRun();
    }

    // What the depth bias leaves of a hidden edge where it meets a visible corner.
    bool isSpeck(const HvGePoint3d& start, const HvGePoint3d& end) const {
        // Depth is left out, as only the length in the picture counts: with a deviation of 0.5,
        // pieces up to about 0.25 go.
        return start.xy().isEqualTo(end.xy(), stageDeviation()[kForCurve] / 2);
    }

    // Fewer corners give triangles few enough to be taken one at a time.
    static constexpr std::size_t kManyCorners = 64;

    std::vector<gi::Triangle> m_triangles;
    std::vector<gi::FaceTriangles> m_faces;
    std::vector<HvGePoint3d> m_points;
    std::vector<HvGiSubEntityTraitsData> m_traits;
    std::vector<Stroke> m_strokes;
    std::vector<gi::Interval> m_visible;
    std::vector<HvGePoint3d> m_run;
};

// Defined here, where Store is complete, as deleting it requires.
HvGiHLRemover::HvGiHLRemover() = default;
HvGiHLRemover::~HvGiHLRemover() = default;

// Enabling again starts afresh and drops whatever was gathered but not yet processed.
void HvGiHLRemover::enable(bool enabled) { m_store = enabled ? std::make_unique<Store>() : nullptr; }

// Needs an enabled remover. The context and deviation are handed over on each call, since a new
// store has neither and replay relies on them.
HvGiConveyorGeometry& HvGiHLRemover::store() {
    m_store->setDrawContext(drawContext());
    m_store->setDeviation(stageDeviation());
    return *m_store;
}

void HvGiHLRemover::rasterImageProc(const HvGiPlacedImage& placed) {
    // A transparent image hides nothing, so it is not gathered. Either way the image itself goes
    // on at once, ahead of the strokes.
    if (m_store && !placed.style.transparency) store().rasterImageProc(placed);
    next().rasterImageProc(placed);
}

void HvGiHLRemover::process() {
    // The new store is in place before the replay begins, and the old one lives until it ends.
    if (m_store) std::exchange(m_store, std::make_unique<Store>())->replay(next(), m_joinsPieces);
}
