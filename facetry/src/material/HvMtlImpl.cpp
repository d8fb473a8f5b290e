#include "material/HvMtlImpl.h"

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvMtl, HvRxObject, HvMtlImpl);
HVRX_DEFINE_MEMBERS(HvMtlImpl, HvMtl, HvMtlImpl);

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
    const auto found = m_textureMaps.find(code);
    return found == m_textureMaps.end() ? nullptr : found->second.get();
}

void HvMtlImpl::setFolderAndName(const HvString& name, const HvString& folder) {
    m_name = name;
    m_folder = folder;
}

double HvMtlImpl::property(HvMtlTokens code, double whenAbsent) const {
    const auto found = m_properties.find(code);
    return found == m_properties.end() ? whenAbsent : found->second;
}

HvMtlColorKind HvMtlImpl::getColor(HvMtlTokens code, double& r, double& g, double& b, HvString& file,
                                   double& factor) const {
    const MtlColor& record = color(code);
    r = record.components[0];
    g = record.components[1];
    b = record.components[2];
    file = m_folder + record.spectralFile;
    factor = record.spectralFactor;
    return record.kind;
}

}  // namespace Facetry
