#pragma once

#include <vector>

#include "database/HvObjDbImpl.h"
#include "text/TextWriter.h"

namespace Facetry {

// Writes the groups of a database, each with the vertex data that no earlier one used. An index that names nothing
// throws HvError_InvalidIndex.
class GroupWriter {
public:
    GroupWriter(const HvObjDbImpl& database, TextWriter& out);

    // The group at that position of the database's list.
    void write(std::size_t group);

private:
    // The numbers that the elements of one list have in the file, from 1; 0 while one is not written.
    struct Numbering {
        std::vector<std::uint32_t> numbers;
        std::uint32_t count = 0;
    };

    using Indices = std::span<const std::int32_t>;

    static void numberNew(Indices indices, Numbering& numbering, std::vector<std::int32_t>& met);

    void writeVertexData(const EntityRange& entities);
    void writeEntity(const EntityView& entity);
    void writeCorners(Indices vertices, Indices textures = {}, Indices normals = {});
    void writeFace(const EntityView& face);
    void writeCurve(const HvObjCurve& curve);
    void writeCurve2d(const HvObjCurve2D& curve);
    void writeSurface(const HvObjSurface& surface);

    const HvObjDbImpl& m_database;
    TextWriter& m_out;
    Numbering m_vertices;
    Numbering m_textureVertices;
    Numbering m_normals;
    std::uint32_t m_curve2dCount = 0;
    FaceMaterial m_material;
};

}  // namespace Facetry
