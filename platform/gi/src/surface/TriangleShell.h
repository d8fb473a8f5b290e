#pragma once

#include <gi/HvGiConveyorContext.h>

#include "surface/Faces.h"

namespace gi {

// A shell of triangles that is being made from another shell, and owns its lists.
class TriangleShell {
public:
    // Has the source's vertices, their colours resolved, and no face yet. The source's face data must outlive it.
    TriangleShell(const HvGiShell& source, const HvGiConveyorContext& context);

    const HvGePoint3d& vertex(std::int32_t index) const { return m_vertices[index]; }

    // A vertex that fraction of the way between two others, in its data too. Returns its index.
    std::int32_t addVertex(std::int32_t from, std::int32_t to, double fraction);

    // With the data of that face of the source.
    void addTriangle(std::int32_t a, std::int32_t b, std::int32_t c, std::size_t face);
    void addFan(Indices corners, std::size_t face);

    // Holds until the next change. All edges are invisible.
    HvGiShell shell() const;

private:
    HvGiFaceData m_sourceFaces;
    HvGiVertexData::Orientation m_orientation;
    std::vector<HvGePoint3d> m_vertices;
    std::vector<HvGeVector3d> m_normals;
    std::vector<HvCmEntityColor> m_colors;
    std::vector<HvGePoint3d> m_mappingCoords;
    std::vector<std::int32_t> m_faceList;
    std::vector<std::uint8_t> m_visibility;
    std::vector<HvGeVector3d> m_faceNormals;
    std::vector<HvDbStub*> m_materials;
};

}  // namespace gi
