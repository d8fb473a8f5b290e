#include "import/CornerReader.h"

namespace Facetry {
namespace {

// Index lists take most of a model's memory, and many repeat a neighbour: "1/1/1" its vertex list, "1//1" the zeros of
// the face before. Copies of an array share its storage.
template <class... Candidates>
HvObjIndices listOf(std::span<const std::int32_t> indices, const Candidates&... candidates) {
    const std::array<const HvObjIndices*, sizeof...(Candidates)> lists = {&candidates...};
    for (const HvObjIndices* list : lists) {
        if (std::ranges::equal(indices, *list)) return *list;
    }
    return {indices.data(), indices.data() + indices.size()};
}

}  // namespace

void CornerReader::read(Tokens tokens, HvObjGeomEntity& entity) {
    m_vertices.clear();
    m_textures.clear();
    m_normals.clear();
    for (; !tokens.done(); tokens.nextToken()) {
        m_vertices.push_back(tokens.nextSlashField(m_data.vertices.size()));
        if (tokens.hasSlashField()) m_textures.push_back(tokens.nextSlashField(m_data.textureVertices.size()));
        if (tokens.hasSlashField()) m_normals.push_back(tokens.nextSlashField(m_data.normals.size()));
    }
    entity.vertexIndices = listOf(m_vertices);
}

void CornerReader::read(Tokens tokens, HvObjTextureEntity& entity) {
    read(tokens, static_cast<HvObjGeomEntity&>(entity));
    entity.textureIndices = listOf(m_textures, entity.vertexIndices, m_lastTextureIndices);
    if (entity.textureIndices.data() != entity.vertexIndices.data()) m_lastTextureIndices = entity.textureIndices;
}

void CornerReader::read(Tokens tokens, HvObjNormalEntity& entity) {
    read(tokens, static_cast<HvObjTextureEntity&>(entity));
    entity.normalIndices = listOf(m_normals, entity.vertexIndices, entity.textureIndices);
}

}  // namespace Facetry
