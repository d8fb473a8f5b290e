#pragma once

#include <facetry/HvMtlDb.h>

#include <map>

#include "material/HvMtlImpl.h"

class HvDbStub;

namespace Facetry {

class HvMtlDbImpl : public HvMtlDb {
public:
    HVRX_DECLARE_MEMBERS(HvMtlDbImpl);

    using Materials = std::map<HvString, HvMtlImplPtr>;

    std::uint32_t materialCount() const override { return static_cast<std::uint32_t>(m_materials.size()); }
    HvMtlPtr findMaterial(const HvString& name, bool createWhenMissing = false) override;
    HvMtlIteratorPtr newIterator() const override;

    const Materials& materials() const { return m_materials; }

    // Empty when there is none.
    HvMtlImplPtr material(const HvString& name) const;

    // Both replace a material of the same name. Only createMaterial makes the new one current.
    HvMtlImplPtr createMaterial(const HvString& name, const HvString& folder);
    HvMtlImplPtr addMaterial(const HvString& name);

    // Replaces materials of the same names, and leaves another library empty.
    void moveMaterialsFrom(HvMtlDbImpl& other);

    // What the next statements or faces apply to; it may be empty.
    const HvMtlImplPtr& currentMaterial() const { return m_current; }
    void setCurrentMaterial(HvMtlImplPtr material) { m_current = std::move(material); }

    // What a material of a drawing was exported as; empty when it was not.
    HvMtlImplPtr cachedMaterial(HvDbStub* id) const;
    void cacheMaterial(HvDbStub* id, HvMtlImplPtr material) { m_cache[id] = std::move(material); }

private:
    Materials m_materials;
    HvMtlImplPtr m_current;
    std::map<HvDbStub*, HvMtlImplPtr> m_cache;
    std::shared_ptr<const HvString> m_folder;  // that of the last material created, for the next ones to share
};

using HvMtlDbImplPtr = HvSmartPtr<HvMtlDbImpl>;

}  // namespace Facetry
