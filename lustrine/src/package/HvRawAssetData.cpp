#include <lustrine/package/HvRawAssetData.h>

#include <root/HvError.h>

#include "asset/VariantValue.h"

namespace {

bool copyInstanceValue(const HvRawAssetData& asset, const HvString& name, HvAProperty& property) {
    const auto entry = asset.instanceValues.find(name);
    if (entry == asset.instanceValues.end()) return false;
    property.setValue(entry->second.values);
    property.setUnits(entry->second.unit);
    property.setConnectedAssetsNames(entry->second.connectedAssets);
    return true;
}

template <class Value>
bool readInstanceValue(const HvRawAssetData& asset, const HvString& name, Value& value) {
    HvAPropertyImpl property;
    return copyInstanceValue(asset, name, property) && lustrine::readVariant(property.getValue(), value);
}

}  // namespace

bool HvRawAssetData::getAssetValueInternal(const HvString& name, HvAPropertyImpl* property) const {
    if (!property) return false;
    property->clear();
    const auto definition = definitionValues.find(name);
    if (definition == definitionValues.end()) return copyInstanceValue(*this, name, *property);
    property->setValue(definition->second.second);
    return true;
}

template <class Read>
bool HvRawAssetData::readFirstValue(const HvString& name, Read read) const {
    HvAPropertyImpl property;
    if (!getAssetValueInternal(name, &property) || property.getValues().empty()) return false;
    read(property.getValue());
    return true;
}

bool HvRawAssetData::getValueFor(const HvString& name, bool& value) const {
    return readFirstValue(name, [&](const HvVariant& first) { value = first.getBool(); });
}

bool HvRawAssetData::getValueFor(const HvString& name, double& value) const {
    return readFirstValue(name, [&](const HvVariant& first) { value = first.getDouble(); });
}

bool HvRawAssetData::getValueFor(const HvString& name, std::int32_t& value) const {
    return readFirstValue(name, [&](const HvVariant& first) { value = first.getInt32(); });
}

bool HvRawAssetData::getValueFor(const HvString& name, HvString& value) const {
    return readFirstValue(name, [&](const HvVariant& first) { value = first.getString(); });
}

bool HvRawAssetData::getValueFor(const HvString& name, HvArray<HvString>& value) const {
    return readFirstValue(name, [&](const HvVariant& first) { value = first.getStringArray(); });
}

bool HvRawAssetData::getValueFor(const HvString& name, double (&value)[4]) const {
    return readFirstValue(name, [&](const HvVariant& first) {
        if (!lustrine::readVariant(first, value)) throw HvError(eWrongValueKind);
    });
}

bool HvRawAssetData::getValueFor(const HvString& name, HvAPropertyImpl* property) const {
    HvAPropertyImpl found;
    if (!property || !getAssetValueInternal(name, &found)) return false;
    property->copyFrom(&found);
    return true;
}

HvRawAssetAccessor::HvRawAssetAccessor(HvSharedPtr<HvRawAssetData> asset) : m_asset(std::move(asset)) {
    if (!m_asset) throw HvError(eInvalidInput);
}

bool HvRawAssetAccessor::getValueFor(const HvString& name, double (&value)[4]) const {
    return readInstanceValue(*m_asset, name, value);
}

bool HvRawAssetAccessor::getValueFor(const HvString& name, HvString& value) const {
    return readInstanceValue(*m_asset, name, value);
}

bool HvRawAssetAccessor::getValueFor(const HvString& name, std::int32_t& value) const {
    return readInstanceValue(*m_asset, name, value);
}

bool HvRawAssetAccessor::getValueFor(const HvString& name, double& value) const {
    return readInstanceValue(*m_asset, name, value);
}

bool HvRawAssetAccessor::getValueFor(const HvString& name, bool& value) const {
    return readInstanceValue(*m_asset, name, value);
}

bool HvRawAssetAccessor::getValueFor(const HvString& name, HvRxObjectPtr& value) const {
    const HvAPropertyPtr property = HvAPropertyImpl::createObject();
    if (!copyInstanceValue(*m_asset, name, *property)) return false;
    value = property;
    return true;
}
