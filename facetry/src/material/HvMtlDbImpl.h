#pragma once

#include <facetry/HvMtlDb.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "material/HvMtlImpl.h"
#include "material/MaterialStore.h"

class HvDbStub;

namespace Facetry {

// The materials of a library are those of its store that its index files under their names. Libraries may share a
// store: a material then moves from one to the other by its number alone.
//
// A library whose materials were moved to another keeps their names as empty entries: each is counted and iterated
// over, with an empty material, and finds no material by its name. An entry is the number of its material, with
// kMovedOut set in an empty one, whose name is that of the material.
class HvMtlDbImpl : public HvMtlDb {
public:
    HVRX_DECLARE_MEMBERS(HvMtlDbImpl);

    using Entry = std::uint32_t;
    static constexpr Entry kMovedOut = Entry{1} << 31;
    static_assert(MaterialStore::kMostMaterials < kMovedOut);
    static bool isEmpty(Entry entry) { return (entry & kMovedOut) != 0; }
    static MaterialId materialOf(Entry entry) { return entry & ~kMovedOut; }

    // Empty entries included.
    std::uint32_t materialCount() const override { return static_cast<std::uint32_t>(m_names.size()); }
    HvMtlPtr findMaterial(const HvString& name, bool createWhenMissing = false) override;
    HvMtlIteratorPtr newIterator() const override;

    MaterialStore& store() const { return *m_store; }
    const std::shared_ptr<MaterialStore>& sharedStore() const { return m_store; }
    // Fills the library from materials that are added to this store, as a reader for another library does. Only
    // while the library is empty.
    void shareStore(const HvMtlDbImpl& other);

    // In the order of their names.
    const std::vector<Entry>& sortedEntries() const;
    // The materials in the order of their names, without the empty entries.
    template <class Visit>
    void forEachMaterial(Visit visit) const {
        for (const Entry entry : sortedEntries()) {
            if (!isEmpty(entry)) visit(MaterialId{entry});
        }
    }

    // Empty when there is none, or the entry is.
    HvMtlImplPtr material(const HvString& name) const;
    std::optional<MaterialId> materialId(const HvString& name) const;

    // Both replace a material or an empty entry of the same name. Only createMaterial makes the new one current.
    MaterialId createMaterial(const HvString& name, const HvString& folder);
    HvMtlImplPtr addMaterial(const HvString& name);

    // Files each material of another library here, in place of one of the same name, and leaves its entry there
    // empty; gives the number of materials moved. An empty entry moves nothing, so it replaces no material here.
    std::uint32_t moveMaterialsFrom(HvMtlDbImpl* other);

    // What the next statements or faces apply to; it may be empty.
    std::optional<MaterialId> currentId() const { return m_current; }
    HvMtlImplPtr currentMaterial() const;
    void setCurrentMaterial(HvMtlImplPtr material);
    void setCurrentMaterial(MaterialId material);

    // What a material of a drawing was exported as; empty when it was not.
    HvMtlImplPtr cachedMaterial(HvDbStub* id) const;
    void cacheMaterial(HvDbStub* id, HvMtlImplPtr material) { m_cache[id] = std::move(material); }

private:
    void file(MaterialId material);
    std::string_view keyOf(Entry entry) const { return m_store->nameKey(materialOf(entry)); }

    std::shared_ptr<MaterialStore> m_store = std::make_shared<MaterialStore>();
    HashIndex m_names;
    mutable std::vector<Entry> m_sorted;
    mutable bool m_isSorted = true;
    std::optional<MaterialId> m_current;   // of this store
    mutable HvMtlImplPtr m_currentObject;  // made when asked for, or of another store
    std::map<HvDbStub*, HvMtlImplPtr> m_cache;
};

using HvMtlDbImplPtr = HvSmartPtr<HvMtlDbImpl>;

}  // namespace Facetry
