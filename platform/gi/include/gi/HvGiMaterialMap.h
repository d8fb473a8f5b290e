#pragma once

#include <ge/HvGeMatrix3d.h>
#include <root/HvString.h>

// How a texture lies on a surface.
struct HvGiMapper {
    enum Tiling : std::int32_t { kTile = 1, kCrop = 2 };

    Tiling uTiling = kTile;
    Tiling vTiling = kTile;
    HvGeMatrix3d transform;  // from the surface to the texture

    // The texture is mapped apart from the material's other maps. It is only stored.
    bool secondMapping = false;

    bool operator==(const HvGiMapper&) const = default;
};

// A texture of a material. At first it is a file map that names no file, which is no texture at all.
class HvGiMaterialMap {
public:
    enum Source : std::int32_t { kScene = 0, kFile = 1, kProcedural = 2 };

    Source source() const { return m_source; }
    void setSource(Source source) { m_source = source; }
    const HvString& sourceFileName() const { return m_sourceFileName; }
    void setSourceFileName(const HvString& name) { m_sourceFileName = name; }
    bool hasTexture() const { return m_source != kFile || !m_sourceFileName.empty(); }

    // The texture's share against the plain colour, from 0 to 1.
    double blendFactor() const { return m_blendFactor; }
    void setBlendFactor(double factor) { m_blendFactor = factor; }

    const HvGiMapper& mapper() const { return m_mapper; }
    HvGiMapper& mapper() { return m_mapper; }

    bool operator==(const HvGiMaterialMap&) const = default;

private:
    Source m_source = kFile;
    HvString m_sourceFileName;
    double m_blendFactor = 1;
    HvGiMapper m_mapper;
};
