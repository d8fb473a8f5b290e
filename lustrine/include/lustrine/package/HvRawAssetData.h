#pragma once

#include <assetxml/HvAssetAccessor.h>
#include <lustrine/asset/HvAsset.h>
#include <lustrine/package/RawValues.h>

// One record of a package's table of contents, joined with its two sections.
struct LUSTRINE_EXPORT HvRawAssetData {
    InstanceValues instanceValues;
    DefinitionProperties definitionValues;
    HvString schemaFile;
    HvString head;
    HvString className;
    HvString thirdString;
    HvString identifier;
    AssetType type = kUnsetAsset;

    // The first value of that name: a definition value, else an instance value. False, with the output unchanged, when
    // there is none. A value of another type throws HvError with eWrongValueKind.
    bool getValueFor(const HvString& name, bool& value) const;
    bool getValueFor(const HvString& name, double& value) const;
    bool getValueFor(const HvString& name, std::int32_t& value) const;
    bool getValueFor(const HvString& name, HvString& value) const;
    bool getValueFor(const HvString& name, HvArray<HvString>& value) const;
    bool getValueFor(const HvString& name, double (&value)[4]) const;

    // All values of that name, with their unit and connected names.
    bool getValueFor(const HvString& name, HvAPropertyImpl* property) const;

protected:
    bool getAssetValueInternal(const HvString& name, HvAPropertyImpl* property) const;

private:
    template <class Read>
    bool readFirstValue(const HvString& name, Read read) const;
};

// Reads the instance values of a raw asset for the platform. A value of another type gives false.
class LUSTRINE_EXPORT HvRawAssetAccessor : public HvAssetAccessor {
public:
    // Throws HvError with eInvalidInput for null.
    explicit HvRawAssetAccessor(HvSharedPtr<HvRawAssetData> asset);

    bool getValueFor(const HvString& name, double (&value)[4]) const override;
    bool getValueFor(const HvString& name, HvString& value) const override;
    bool getValueFor(const HvString& name, std::int32_t& value) const override;
    bool getValueFor(const HvString& name, double& value) const override;
    bool getValueFor(const HvString& name, bool& value) const override;

    // Gives a new, nameless HvAPropertyImpl.
    bool getValueFor(const HvString& name, HvRxObjectPtr& value) const override;

private:
    HvSharedPtr<HvRawAssetData> m_asset;
};
