#pragma once

#include <facetry/HvMtlOptions.h>

#include <memory>

#include "material/MaterialStore.h"

namespace Facetry {

// A switch of an MTL file: anything that does not start with "on" is off.
bool isSwitchedOn(const HvString& word);

// A view of the options of one map of a store. One made by createObject has a store of its own until a material takes
// it, and from then on views the map that the material holds.
class HvMtlOptionsImpl : public HvMtlOptions {
public:
    HVRX_DECLARE_MEMBERS(HvMtlOptionsImpl);

    ~HvMtlOptionsImpl() override;

    HvVariant option(HvMtlOptVal number) const override { return store().option(m_map, number); }

    // Converts the token to the type of the option.
    void setOptionFromText(HvMtlOptVal number, const HvString& token) {
        store().setOptionFromText(m_map, number, token);
    }

    MaterialStore& store() const;
    MapId map() const { return m_map; }
    // Whether the store is the object's own, which no material shares.
    bool hasOwnStore() const { return !m_store || m_isOwnStore; }

    void bind(std::shared_ptr<MaterialStore> store, MapId map);

private:
    mutable std::shared_ptr<MaterialStore> m_store;
    mutable MapId m_map = 0;
    mutable bool m_isOwnStore = false;
};

}  // namespace Facetry
