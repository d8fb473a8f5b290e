/*
 * Splits the references of a statement into vertex, texture and normal index lists and can hand
 * them to a geometry entity.
 */
#include "import/CornerReader.h"

namespace Facetry {
void CornerReader::read(Tokens tokens) {
    m_vertices.clear();
    m_textures.clear();
    m_normals.clear();
    for (; !tokens.done(); tokens.nextToken()) {
        m_vertices.push_back(tokens.nextSlashField(m_data.vertices.size()));
        if (tokens.hasSlashField()) m_textures.push_back(tokens.nextSlashField(m_data.textureVertices.size()));
        if (tokens.hasSlashField()) m_normals.push_back(tokens.nextSlashField(m_data.normals.size()));
    }
}

void CornerReader::read(Tokens tokens, HvObjGeomEntity& entity) {
    read(tokens);
    entity.vertexIndices = listOf(m_vertices);
    // Each cast asks whether the entity has such a list, so a type without texture or normal
    // indices simply drops them.
    if (auto* textured = dynamic_cast<HvObjTextureEntity*>(&entity)) textured->textureIndices = listOf(m_textures);
    if (auto* normal = dynamic_cast<HvObjNormalEntity*>(&entity)) normal->normalIndices = listOf(m_normals);
}

}  // namespace Facetry
