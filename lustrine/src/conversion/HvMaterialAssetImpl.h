#pragma once

#include <assetxml/HvAssetXMLParser.h>
#include <db/HvDbBaseHostAppServices.h>

#include <mutex>
#include <optional>

#include "appearance/SchemaNames.h"
#include "conversion/Channels.h"

namespace lustrine {

// Translates one appearance asset into material traits. `material` is only handed on to the host's file search.
class HvMaterialAssetImpl {
public:
    using ParserPtr = HvSharedPtr<HvAssetXMLParser>;

    // An empty `parser` is made when it is needed, from the asset's implementation file.
    HvMaterialAssetImpl(HvAssetPtr asset, ParserPtr parser, const HvDbBaseHostAppServices& host)
        : m_asset(std::move(asset)), m_parser(std::move(parser)), m_host(host) {}

    // The material schema of exactly the asset's schema name, or kNone.
    SchemaType schemaType();

    HvResult applyToTraits(HvRxObject* material, Traits& traits);

    // What all schemas share: the tint, the diffuse texture and the relief. Without an implementation file it sets
    // nothing, and gives eNothingToApply.
    HvResult applyTint(HvRxObject* material, Traits& traits);

    // For a schema without a converter: the values that it names as "Generic" does. eNotApplicable when it has none.
    HvResult applyGenericByName(HvRxObject* material, Traits& traits);

private:
    HvResult applyCeramic(HvRxObject* material, Traits& traits);
    HvResult applyGeneric(HvRxObject* material, Traits& traits);
    HvResult applyGlazing(HvRxObject* material, Traits& traits);
    HvResult applyMetal(HvRxObject* material, Traits& traits);
    HvResult applyMetallicPaint(HvRxObject* material, Traits& traits);
    HvResult applyMirror(HvRxObject* material, Traits& traits);
    HvResult applyPlastic(HvRxObject* material, Traits& traits);
    HvResult applySolidGlass(HvRxObject* material, Traits& traits);
    HvResult applyWallPaint(HvRxObject* material, Traits& traits);
    HvResult applyWater(HvRxObject* material, Traits& traits);

    // Each tells whether the asset had any of its values.
    bool applyGenericTransparency(HvRxObject* material, Traits& traits);
    bool applyValuesByName(const HvAssetXMLParser& values, HvRxObject* material, Traits& traits);

    std::optional<HvCmEntityColor> tintColor(const HvAssetXMLParser& values) const;
    void applyRelief(HvRxObject* material, Traits& traits);

    // Each replaces the map by a new one of a texture, or leaves it as it is.
    HvResult mapOf(const HvAssetPtr& texture, HvRxObject* material, HvGiMaterialMap& map) const;
    HvResult mapOfProperty(const HvString& name, HvRxObject* material, HvGiMaterialMap& map);

    // The parser for values and the one for textures differ in where their file is sought. Null without that file.
    ParserPtr parser(HvRxObject* material);
    ParserPtr textureParser(HvRxObject* material);
    HvString implementationName() const;
    ParserPtr parserOver(const HvString& path) const;

    HvAssetPtr m_asset;
    std::recursive_mutex m_lock;  // guards the three members that are filled on first use
    SchemaType m_schemaType = SchemaType::kNone;
    ParserPtr m_parser;
    ParserPtr m_textureParser;
    const HvDbBaseHostAppServices& m_host;
};

}  // namespace lustrine
