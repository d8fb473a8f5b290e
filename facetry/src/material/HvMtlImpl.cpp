/*
 * Reads and changes one material through its number in a MaterialStore, keeping no values in the
 * object itself. The store is either bound by materialObject or made on first use, and access goes
 * through store() so that both cases work alike.
 */
#include "material/HvMtlImpl.h"

#include <algorithm>

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvMtl, HvRxObject, HvMtlImpl);
HVRX_DEFINE_MEMBERS(HvMtlImpl, HvMtl, HvMtlImpl);

HvMtlImpl::~HvMtlImpl() {
    // The store's table of live objects does not keep this one alive, so the entry must go with
    // it, or materialObject would hand out a destroyed object.
    if (m_store) m_store->forgetMaterial(m_id);
}

MaterialStore& HvMtlImpl::store() const {
    if (!m_store) {
        // Held locally until the material exists: if adding it throws, m_store is still null and
        // the next call starts afresh.
        auto own = std::make_shared<MaterialStore>();
        m_id = own->addMaterial({}, {});
        m_store = std::move(own);
    }
    return *m_store;
}

void HvMtlImpl::bind(std::shared_ptr<MaterialStore> store, MaterialId material) {
    m_store = std::move(store);
    m_id = material;
}

HvMtlColorKind HvMtlImpl::ambientColor(double& r, double& g, double& b, HvString& file, double& factor) const {
    return getColor(kMtlAmbient, r, g, b, file, factor);
}

HvMtlColorKind HvMtlImpl::diffuseColor(double& r, double& g, double& b, HvString& file, double& factor) const {
    return getColor(kMtlDiffuse, r, g, b, file, factor);
}

HvMtlColorKind HvMtlImpl::specularColor(double& r, double& g, double& b, HvString& file, double& factor) const {
    return getColor(kMtlSpecular, r, g, b, file, factor);
}

HvMtlColorKind HvMtlImpl::transmissionFilter(double& r, double& g, double& b, HvString& file, double& factor) const {
    return getColor(kMtlTransmissionFilter, r, g, b, file, factor);
}

HvMtlOptionsPtr HvMtlImpl::textureMap(HvMtlTokens code) const {
    const std::span<const MapEntry> maps = store().maps(m_id);
    const auto found = std::ranges::find(maps, code, &MapEntry::code);
    // The call of store() above has made sure that m_store is set.
    return found == maps.end() ? nullptr : m_store->mapObject(found->map);
}

void HvMtlImpl::setTextureMap(HvMtlTokens code, HvMtlOptionsImpl& options) {
    MaterialStore& own = store();
    // Within one store just the number is entered, so the same map can stand under several codes
    // or materials.
    if (&options.store() == &own) return own.setMap(m_id, code, options.map());
    const bool isLoose = options.hasOwnStore();
    const MapId copy = own.copyMap(options.store(), options.map());
    own.setMap(m_id, code, copy);
    // Comes last, because it binds the options to this store, while the copy above still reads
    // them from their old one.
    if (isLoose) own.adoptMap(copy, options);
}

HvMtlColorKind HvMtlImpl::getColor(HvMtlTokens code, double& r, double& g, double& b, HvString& file,
                                   double& factor) const {
    const MtlColor record = color(code);
    r = record.components[0];
    g = record.components[1];
    b = record.components[2];
    file = folder() + record.spectralFile;
    factor = record.spectralFactor;
    return record.kind;
}

}  // namespace Facetry
