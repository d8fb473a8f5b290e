#include "material/HvMtlImpl.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace Facetry {
namespace {

// The slot of a scalar property, or none.
std::optional<std::size_t> propertySlot(HvMtlTokens code) {
    switch (code) {
        case kMtlSpecularExponent:
        case kMtlOpticalDensity:
        case kMtlTransparency:
        case kMtlIllumination:
        case kMtlSharpness:
        case kMtlDissolve: return code - kMtlSpecularExponent;
        case kMtlDissolveHalo: return 6;
        case kMtlAntiAliasing: return 7;
        default: return std::nullopt;
    }
}

}  // namespace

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
    const auto found = std::ranges::find(m_textureMaps, code, &TextureMaps::value_type::first);
    return found == m_textureMaps.end() ? nullptr : found->second.get();
}

void HvMtlImpl::setTextureMap(HvMtlTokens code, HvMtlOptionsImpl& options) {
    const auto at = std::ranges::lower_bound(m_textureMaps, code, {}, &TextureMaps::value_type::first);
    if (at != m_textureMaps.end() && at->first == code) {
        at->second = HvSmartPtr(&options);
        return;
    }
    // Grown by one at a time: a material rarely has more than a few maps, and each slot counts for large files.
    TextureMaps grown;
    grown.reserve(m_textureMaps.size() + 1);
    grown.insert(grown.end(), std::make_move_iterator(m_textureMaps.begin()), std::make_move_iterator(at));
    grown.emplace_back(code, HvSmartPtr(&options));
    grown.insert(grown.end(), std::make_move_iterator(at), std::make_move_iterator(m_textureMaps.end()));
    m_textureMaps = std::move(grown);
}

void HvMtlImpl::setFolderAndName(const HvString& name, std::shared_ptr<const HvString> folder) {
    m_name = name;
    m_folder = std::move(folder);
}

void HvMtlImpl::setProperty(HvMtlTokens code, double value) {
    if (const std::optional<std::size_t> slot = propertySlot(code)) {
        m_properties[*slot] = value;
        m_givenProperties |= static_cast<std::uint8_t>(1u << *slot);
    }
}

bool HvMtlImpl::isGiven(HvMtlTokens code) const {
    const std::optional<std::size_t> slot = propertySlot(code);
    return slot && (m_givenProperties >> *slot & 1u) != 0;
}

double HvMtlImpl::property(HvMtlTokens code, double whenAbsent) const {
    return isGiven(code) ? m_properties[*propertySlot(code)] : whenAbsent;
}

MtlColor HvMtlImpl::color(HvMtlTokens code) const {
    const std::size_t at = code - kMtlAmbient;
    const ColorRecord& record = m_colors.at(at);
    return {record.kind, record.components, m_spectralFiles ? (*m_spectralFiles)[at] : HvString(),
            record.spectralFactor};
}

void HvMtlImpl::setColor(HvMtlTokens code, const MtlColor& color) {
    const std::size_t at = code - kMtlAmbient;
    m_colors.at(at) = {color.kind, color.components, color.spectralFactor};
    if (!color.spectralFile.empty() && !m_spectralFiles)
        m_spectralFiles = std::make_unique<std::array<HvString, kColors>>();
    if (m_spectralFiles) (*m_spectralFiles)[at] = color.spectralFile;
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
