/*
 * Follows the material of the current traits while a view is drawn, keeping the mapper of its
 * diffuse texture and one cached item for each material id.
 */
#include <gs/HvGsBaseMaterialView.h>

void HvGsBaseMaterialView::resetVectorizer(HvGiViewState state) {
    HvGsBaseVectorizer::resetVectorizer(std::move(state));
    // The items stay, but with the id forgotten the next pass opens its first material again.
    m_materialId = nullptr;
    m_mapper.reset();
}

void HvGsBaseMaterialView::onTraitsModified() {
    HvGsBaseVectorizer::onTraitsModified();
    if (effectiveTraits().material == m_materialId) return;
    m_materialId = effectiveTraits().material;
    // Dropped before the lookup, so a material that cannot be opened does not leave the mapper of
    // the previous one.
    m_mapper.reset();
    const HvGiMaterialTraitsData* material = m_materialId ? giContext().openMaterial(m_materialId) : nullptr;
    if (!material) return;

    HvGiMaterialColor color;
    HvGiMaterialMap map;
    material->diffuse(color, map);
    if (map.hasTexture()) m_mapper.emplace(map.mapper());
    processMaterialNode(m_materialId, *material);
}

void HvGsBaseMaterialView::processMaterialNode(HvDbStub* id, const HvGiMaterialTraitsData& material) {
    m_items[id] = fillMaterialCache(m_items[id], id, material);
}
