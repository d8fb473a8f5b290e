#pragma once

#include <facetry/HvMtl.h>

#include <memory>
#include <vector>

namespace Facetry {

class MaterialStore;

// Walks the materials that a library held when the iterator was made, in the order of their names' code units.
class FACETRY_EXPORT HvMtlIterator : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvMtlIterator);

    virtual void start() = 0;
    virtual bool done() const = 0;

    // The name; throws HvError_InvalidIndex when done.
    virtual const HvString& item() const = 0;

    // Does nothing when done.
    virtual void step() = 0;

    // The material, empty for a name whose material was moved to another library; throws HvError_InvalidIndex when
    // done.
    virtual HvMtlPtr element() const = 0;
};

using HvMtlIteratorPtr = HvSmartPtr<HvMtlIterator>;

// The entries of a library come first, as numbers of their store that become objects only when asked for; those
// appended follow. An entry that the library's materials were moved out of gives its name and an empty material.
class FACETRY_EXPORT HvMtlIteratorImpl : public HvMtlIterator {
public:
    HVRX_DECLARE_MEMBERS(HvMtlIteratorImpl);

    void append(const HvString& name, const HvMtlPtr& material) { m_snapshot.append({name, material}); }
    void setMaterials(std::shared_ptr<MaterialStore> store, std::vector<std::uint32_t> materials);

    void start() override;
    bool done() const override;
    const HvString& item() const override;
    void step() override;
    HvMtlPtr element() const override;

private:
    std::size_t size() const { return m_materials.size() + m_snapshot.size(); }

    std::shared_ptr<MaterialStore> m_store;
    std::vector<std::uint32_t> m_materials;
    HvArray<std::pair<HvString, HvMtlPtr>> m_snapshot;
    std::size_t m_position = 0;
    mutable HvString m_name;  // of the material at the position, when it is one of the store's
};

}  // namespace Facetry
