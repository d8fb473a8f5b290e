/*
 * Pairs statement codes with their MTL spellings and searches that one table in both directions,
 * so an entry added to it serves both lookups. No two spellings differ only in case, so the order
 * of the entries does not decide which one matches.
 */
#pragma once

#include <common/Ascii.h>
#include <facetry/HvMtl.h>

namespace Facetry {

// As they are written. They are read without regard to case.
constexpr std::pair<HvMtlTokens, std::string_view> kMtlKeywords[] = {
    {kMtlNew, "newmtl"},
    {kMtlSpecularExponent, "Ns"},
    {kMtlOpticalDensity, "Ni"},
    {kMtlTransparency, "Tr"},
    {kMtlIllumination, "illum"},
    {kMtlSharpness, "sharpness"},
    {kMtlDissolve, "d"},
    {kMtlAmbient, "Ka"},
    {kMtlDiffuse, "Kd"},
    {kMtlSpecular, "Ks"},
    {kMtlTransmissionFilter, "Tf"},
    {kMtlAmbientMap, "map_Ka"},
    {kMtlDiffuseMap, "map_Kd"},
    {kMtlSpecularMap, "map_Ks"},
    {kMtlDissolveMap, "map_d"},
    {kMtlSpecularExponentMap, "map_ns"},
    {kMtlDecalMap, "decal"},
    {kMtlDisplacementMap, "disp"},
    {kMtlBumpMap, "bump"},
    {kMtlReflectionMap, "refl"},
    {kMtlAntiAliasing, "map_aat"},
};

// The whole word has to match: "KD" gives kMtlDiffuse, which keywordOf turns back into "Kd", while
// "Kdx" gives kMtlUnknown.
constexpr HvMtlTokens lookMtlKeyword(std::string_view word) {
    for (const auto& [code, keyword] : kMtlKeywords) {
        if (common::equalsNoCase(word, keyword)) return code;
    }
    return kMtlUnknown;
}

// Empty for a code that has none.
constexpr std::string_view keywordOf(HvMtlTokens wanted) {
    for (const auto& [code, keyword] : kMtlKeywords) {
        if (code == wanted) return keyword;
    }
    return {};
}

}  // namespace Facetry
