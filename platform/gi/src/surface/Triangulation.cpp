#include "surface/Triangulation.h"

#include <GL/glu.h>

#include <new>

namespace gi {

namespace {

// Twice the area of a loop, along its normal.
HvGeVector3d areaVector(HvGiPoints vertices, Indices corners) {
    HvGeVector3d area;
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const HvGePoint3d& apex = vertices[corners[0]];
        area += (vertices[corners[i - 1]] - apex).crossProduct(vertices[corners[i]] - apex);
    }
    return area;
}

// The lobes of a loop that crosses itself may cancel; then its largest triangle gives the plane.
HvGeVector3d planeNormal(HvGiPoints vertices, Indices corners) {
    HvGeVector3d largest;
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const HvGeVector3d triangle = areaVector(vertices, std::array{corners[0], corners[i - 1], corners[i]});
        if (triangle.lengthSqrd() > largest.lengthSqrd()) largest = triangle;
    }
    const HvGeVector3d area = areaVector(vertices, corners);
    return area.length() > 1e-6 * largest.length() ? area : largest;
}

// Drops the coordinate along which a face is thinnest. That rounds nothing, so corners in line stay in line.
std::array<GLdouble, 3> flatten(const HvGePoint3d& p, const HvGeVector3d& normal) {
    const double x = std::abs(normal.x), y = std::abs(normal.y), z = std::abs(normal.z);
    if (z >= x && z >= y) return {p.x, std::copysign(1.0, normal.z) * p.y, 0};
    if (x >= y) return {p.y, std::copysign(1.0, normal.x) * p.z, 0};
    return {p.z, std::copysign(1.0, normal.y) * p.x, 0};
}

// Feeds faces to the GLU tessellator, and its triangles to a shell.
class Tessellator {
public:
    explicit Tessellator(TriangleShell& target) : m_target(target), m_glu(gluNewTess(), &gluDeleteTess) {
        if (!m_glu) throw std::bad_alloc();
        setCallback(GLU_TESS_VERTEX_DATA, &onCorner);
        setCallback(GLU_TESS_COMBINE_DATA, &onCrossing);
        // Whoever asks for edge flags gets plain triangles, never fans or strips.
        setCallback(
            GLU_TESS_EDGE_FLAG, +[](GLboolean) {});
        gluTessNormal(m_glu.get(), 0, 0, 1);
    }

    void addFace(HvGiPoints vertices, std::span<const Indices> loops, std::size_t face) {
        const HvGeVector3d normal = planeNormal(vertices, loops.front());
        if (!(normal.length() > 0) || !isWithinReach(vertices, loops)) return;
        m_face = face;
        gluTessProperty(m_glu.get(), GLU_TESS_WINDING_RULE,
                        loops.size() == 1 ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
        gluTessBeginPolygon(m_glu.get(), this);
        for (const Indices corners : loops) {
            gluTessBeginContour(m_glu.get());
            for (const std::int32_t index : corners) {
                gluTessVertex(m_glu.get(), flatten(vertices[index], normal).data(), tagOf(index));
            }
            gluTessEndContour(m_glu.get());
        }
        gluTessEndPolygon(m_glu.get());
    }

private:
    // Beyond it the tessellator's products overflow.
    static constexpr double kReach = 1e30;

    static bool isWithinReach(HvGiPoints vertices, std::span<const Indices> loops) {
        return std::ranges::all_of(loops, [&](Indices corners) {
            return std::ranges::all_of(corners,
                                       [&](std::int32_t i) { return vertices[i].asVector().length() < kReach; });
        });
    }

    // A null tag means "no vertex".
    static void* tagOf(std::int32_t index) { return reinterpret_cast<void*>(std::intptr_t{index} + 1); }
    static std::int32_t indexOf(void* tag) {
        return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(tag) - 1);
    }

    template <class Function>
    void setCallback(GLenum event, Function* function) {
        gluTessCallback(m_glu.get(), event, reinterpret_cast<_GLUfuncptr>(function));
    }

    static void onCorner(void* tag, Tessellator* self) {
        std::array<std::int32_t, 3>& corners = self->m_corners;
        corners[self->m_cornerCount++ % 3] = indexOf(tag);
        if (self->m_cornerCount % 3 == 0) self->m_target.addTriangle(corners[0], corners[1], corners[2], self->m_face);
    }

    // Two tags are corners that coincide; four are the ends of edges that cross.
    static void onCrossing(GLdouble*, void** tags, GLfloat* weights, void** result, Tessellator* self) {
        *result = tags[0];
        if (!tags[2] || !tags[3]) return;
        std::array<TriangleShell::Share, 4> shares{};
        for (std::size_t i = 0; i < shares.size(); ++i) shares[i] = {indexOf(tags[i]), weights[i]};
        *result = tagOf(self->m_target.addVertex(shares));
    }

    TriangleShell& m_target;
    std::unique_ptr<GLUtesselator, decltype(&gluDeleteTess)> m_glu;
    std::size_t m_face = 0;
    std::array<std::int32_t, 3> m_corners{};
    std::size_t m_cornerCount = 0;
};

}  // namespace

bool isFan(HvGiPoints vertices, Indices corners) {
    if (corners.size() <= 3) return true;
    const auto spoke = [&](std::size_t i) { return vertices[corners[i]] - vertices[corners[0]]; };
    if (corners.size() == 4) return !(spoke(1).crossProduct(spoke(2)).dotProduct(spoke(2).crossProduct(spoke(3))) < 0);

    // Each spoke turns on from the one before it, and none is half a turn from the first.
    const HvGeVector3d normal = areaVector(vertices, corners);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const auto turnsFrom = [&](std::size_t j) { return spoke(j).crossProduct(spoke(i)).dotProduct(normal) > 0; };
        if (!turnsFrom(i - 1) || !turnsFrom(1)) return false;
    }
    return true;
}

TriangleShell triangulate(const HvGiShell& shell, const HvGiConveyorContext& context) {
    TriangleShell triangles(shell, context);
    Tessellator tessellator(triangles);
    std::vector<Indices> loops;
    std::size_t face = 0;
    const auto endFace = [&] {
        if (loops.empty()) return;
        if (loops.size() == 1 && isFan(shell.vertices, loops.front())) {
            triangles.addFan(loops.front(), face++);
        } else {
            tessellator.addFace(shell.vertices, loops, face++);
        }
        loops.clear();
    };
    forEachLoop(shell.faceList, [&](Indices corners, bool isHole) {
        if (!isHole) endFace();
        loops.push_back(corners);
    });
    endFace();
    return triangles;
}

TriangleShell triangulateOutline(const HvGiPlacedImage& placed, const HvGiConveyorContext& context) {
    std::vector<HvGePoint3d> corners;
    for (const HvGePoint2d& pixel : placed.outline()) corners.emplace_back(pixel.x, pixel.y, 0);
    std::vector<std::int32_t> faceList{0};
    return triangulate(polygonAsShell(corners, faceList), context);
}

}  // namespace gi
