#include "surface/Triangulation.h"

#include <GL/glu.h>

#include <new>

#include "surface/FaceGrid.h"

namespace gi {

namespace {

// Feeds faces to the GLU tessellator, and its triangles to a shell.
class Tessellator {
public:
    explicit Tessellator(TriangleShell& target) : m_target(target), m_glu(gluNewTess(), &gluDeleteTess) {
        if (!m_glu) throw std::bad_alloc();
        setCallback(GLU_TESS_VERTEX_DATA, &onCorner);
        setCallback(GLU_TESS_COMBINE_DATA, &onMeeting);
        // Whoever asks for edge flags gets plain triangles, never fans or strips.
        setCallback(
            GLU_TESS_EDGE_FLAG, +[](GLboolean) {});
        gluTessNormal(m_glu.get(), 0, 0, 1);
    }

    void addFace(FaceGrid grid, std::size_t face) {
        if (const auto& triangles = grid.simpleTriangles()) {
            const ClipperLib::Path& loop = grid.loops().front();
            for (const LoopTriangle& t : *triangles) {
                m_target.addTriangle(grid.vertexAt(loop[t[0]], m_target), grid.vertexAt(loop[t[1]], m_target),
                                     grid.vertexAt(loop[t[2]], m_target), face);
            }
            return;
        }
        m_grid = &grid;
        m_face = face;
        gluTessProperty(m_glu.get(), GLU_TESS_WINDING_RULE,
                        grid.fillsEveryWinding() ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
        gluTessBeginPolygon(m_glu.get(), this);
        for (const ClipperLib::Path& loop : grid.loops()) {
            gluTessBeginContour(m_glu.get());
            for (const ClipperLib::IntPoint& place : loop) {
                GLdouble coordinates[] = {static_cast<GLdouble>(place.X), static_cast<GLdouble>(place.Y), 0};
                gluTessVertex(m_glu.get(), coordinates, tagOf(grid.vertexAt(place, m_target)));
            }
            gluTessEndContour(m_glu.get());
        }
        gluTessEndPolygon(m_glu.get());
        m_grid = nullptr;
    }

private:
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

    static void onMeeting(GLdouble* place, void**, GLfloat*, void** result, Tessellator* self) {
        *result = tagOf(self->m_grid->vertexAt({std::llround(place[0]), std::llround(place[1])}, self->m_target));
    }

    TriangleShell& m_target;
    std::unique_ptr<GLUtesselator, decltype(&gluDeleteTess)> m_glu;
    FaceGrid* m_grid = nullptr;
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
            tessellator.addFace({shell.vertices, loops}, face++);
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
