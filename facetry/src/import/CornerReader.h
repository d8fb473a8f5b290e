#pragma once

#include <facetry/HvObjEntity.h>

#include <vector>

#include "database/VertexData.h"
#include "text/Tokens.h"

namespace Facetry {

// Turns the references of a statement, each of the form v, v/vt, v//vn or v/vt/vn, into index lists. The three lists
// are filled independently, and nothing is checked against the vertex data.
class CornerReader {
public:
    explicit CornerReader(const VertexData& data) : m_data(data) {}

    void read(Tokens tokens, HvObjGeomEntity& entity);
    void read(Tokens tokens, HvObjTextureEntity& entity);
    void read(Tokens tokens, HvObjNormalEntity& entity);

private:
    const VertexData& m_data;
    std::vector<std::int32_t> m_vertices;
    std::vector<std::int32_t> m_textures;
    std::vector<std::int32_t> m_normals;
    HvObjIndices m_lastTextureIndices;
};

}  // namespace Facetry
