#pragma once

#include <gs/HvGsBaseVectorizer.h>

#include <unordered_map>

// Whatever a renderer keeps for a material.
class HV_EXPORT HvGiMaterialItem : public HvRxObject {};
using HvGiMaterialItemPtr = HvSmartPtr<HvGiMaterialItem>;

// Lays a material's diffuse map flat on the x and y of the output, through the transform of its mapper.
class HvGiMapperItemEntry {
public:
    explicit HvGiMapperItemEntry(const HvGiMapper& mapper) : m_transform(mapper.transform) {}

    // One coordinate for each vertex.
    HvArray<HvGePoint2d> mapCoords(HvGiPoints vertices) const {
        HvArray<HvGePoint2d> coords;
        coords.reserve(vertices.size());
        for (const HvGePoint3d& vertex : vertices) coords.append((m_transform * vertex).xy());
        return coords;
    }

private:
    HvGeMatrix3d m_transform;
};

// A view that is told of each material before the geometry that uses it.
class HV_EXPORT HvGsBaseMaterialView : public HvGsBaseVectorizeViewDef {
public:
    // Calls processMaterialNode when the traits' material has changed to one that the context knows.
    void onTraitsModified() override;

protected:
    // Calls fillMaterialCache with the item that it gave for this id before, if any.
    virtual void processMaterialNode(HvDbStub* id, const HvGiMaterialTraitsData& material);

    // The answer may be empty.
    virtual HvGiMaterialItemPtr fillMaterialCache(HvGiMaterialItemPtr previous, HvDbStub* id,
                                                  const HvGiMaterialTraitsData& material) = 0;

    // Null unless the current material has a diffuse map.
    const HvGiMapperItemEntry* currentMapper() const { return m_mapper ? &*m_mapper : nullptr; }

    void resetVectorizer(HvGiViewState state) override;

private:
    HvDbStub* m_materialId = nullptr;
    std::optional<HvGiMapperItemEntry> m_mapper;
    std::unordered_map<HvDbStub*, HvGiMaterialItemPtr> m_items;
};
