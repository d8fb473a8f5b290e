#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

// The main colour, main texture and relief of an appearance, whatever its schema. eNotApplicable means that the schema
// has no such thing, or the asset lacks it. An asset of no material schema is searched for the suffixes "_color",
// "_bump_map" and "_bump_amount"; its colour is the property set's, with that set's rounding and results.
class LUSTRINE_EXPORT HvAppearanceSchemaHelper : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    virtual HvResult getColor(HvCmEntityColor& color) const;

    // Gives eNotApplicable also when it has written. Glass is switched to its custom colour; metal and water are not.
    virtual HvResult setColor(const HvCmEntityColor& color);

    virtual HvResult getTextureAsset(HvAssetPtr& texture) const;
    virtual HvResult setTextureAsset(HvAssetPtr texture);

    // Where a schema chooses among kinds of relief, the texture counts only when it is chosen; setting chooses it.
    virtual HvResult getReliefTextureAsset(HvAssetPtr& texture) const;
    virtual HvResult setReliefTextureAsset(HvAssetPtr texture);

    virtual HvResult getReliefBumpAmount(double& amount) const;
    virtual HvResult setReliefBumpAmount(double amount);

private:
    HvResult connect(Suffix suffix, const HvAssetPtr& texture);
};
