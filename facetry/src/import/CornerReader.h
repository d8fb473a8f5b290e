#pragma once

#include <facetry/HvObjEntity.h>

#include <span>
#include <vector>

#include "database/VertexData.h"
#include "text/Tokens.h"

namespace Facetry {

// Turns the references of a statement, each of the form v, v/vt, v//vn or v/vt/vn, into index lists. The three lists
// are filled independently, and nothing is checked against the vertex data.
class CornerReader {
public:
    explicit CornerReader(const VertexData& data) : m_data(data) {}

    // The lists hold until the next read.
    void read(Tokens tokens);
    std::span<const std::int32_t> vertices() const { return m_vertices; }
    std::span<const std::int32_t> textures() const { return m_textures; }
    std::span<const std::int32_t> normals() const { return m_normals; }

    // Into the lists that the entity has.
    void read(Tokens tokens, HvObjGeomEntity& entity);

private:
    const VertexData& m_data;
    std::vector<std::int32_t> m_vertices;
    std::vector<std::int32_t> m_textures;
    std::vector<std::int32_t> m_normals;
};

}  // namespace Facetry
