#include "material/HvMtlImpl.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>

namespace Facetry {
namespace {

// The bit of a scalar property among the given ones, or none.
std::optional<unsigned> propertyBit(HvMtlTokens code) {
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

// Of Ns, Ni, Tr and d.
std::size_t realSlot(HvMtlTokens code) { return code == kMtlDissolve ? 3 : code - kMtlSpecularExponent; }

unsigned switchBit(HvMtlTokens code) { return code == kMtlDissolveHalo ? 1u : 2u; }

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
    const std::optional<unsigned> bit = propertyBit(code);
    if (!bit) return;
    m_givenProperties = static_cast<std::uint16_t>(m_givenProperties | 1u << *bit);
    switch (code) {
        case kMtlIllumination: m_illumination = static_cast<std::uint8_t>(value); break;
        case kMtlSharpness: m_sharpness = static_cast<std::uint16_t>(value); break;
        case kMtlDissolveHalo:
        case kMtlAntiAliasing:
            m_switches =
                static_cast<std::uint8_t>(value != 0 ? m_switches | switchBit(code) : m_switches & ~switchBit(code));
            break;
        default: m_reals[realSlot(code)] = value;
    }
}

bool HvMtlImpl::isGiven(HvMtlTokens code) const {
    const std::optional<unsigned> bit = propertyBit(code);
    return bit && (m_givenProperties >> *bit & 1u) != 0;
}

double HvMtlImpl::property(HvMtlTokens code, double whenAbsent) const {
    if (!isGiven(code)) return whenAbsent;
    switch (code) {
        case kMtlIllumination: return m_illumination;
        case kMtlSharpness: return m_sharpness;
        case kMtlDissolveHalo:
        case kMtlAntiAliasing: return (m_switches & switchBit(code)) != 0 ? 1 : 0;
        default: return m_reals[realSlot(code)];
    }
}

MtlColor HvMtlImpl::color(HvMtlTokens code) const {
    const std::size_t at = code - kMtlAmbient;
    return {m_colorKinds.at(at), m_colorComponents.at(at), m_spectra ? m_spectra->files[at] : HvString(),
            m_spectra ? m_spectra->factors[at] : 0.0};
}

void HvMtlImpl::setColor(HvMtlTokens code, const MtlColor& color) {
    const std::size_t at = code - kMtlAmbient;
    m_colorKinds.at(at) = color.kind;
    m_colorComponents.at(at) = color.components;
    const bool hasSpectrum = !color.spectralFile.empty() || std::bit_cast<std::uint64_t>(color.spectralFactor) != 0;
    if (hasSpectrum && !m_spectra) m_spectra = std::make_unique<Spectra>();
    if (m_spectra) {
        m_spectra->files[at] = color.spectralFile;
        m_spectra->factors[at] = color.spectralFactor;
    }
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
