/*
 * Turns the raw values of one asset into named, typed properties of an HvAsset. Each name and its
 * array of values pass through addRawProperty, where typedProperty picks the property class for
 * the type and several values are wrapped in a list. Properties that point to other assets are
 * also appended to `links` with the names of those assets, so the caller has both together.
 */
#include <lustrine/package/TypedProperties.h>

#include <lustrine/asset/HvAPropertyTypes.h>
#include <root/HvError.h>

namespace {

// `stored` is the package's array when it holds nothing but this value, unconverted: the property then shares it.
template <class Property>
HvAPropertyPtr holding(const HvVariant& value, const HvArray<HvVariant>* stored = nullptr) {
    HvAPropertyPtr property = Property::createObject();
    if (stored) {
        property->setValue(*stored);
    } else {
        property->setValue(value);
    }
    return property;
}

void recordLink(const HvAPropertyPtr& property, const HvArray<HvString>& names, HvArray<ConnectedAssetStore>& links) {
    if (names.empty()) return;
    property->setConnectedAssetsNames(names);
    links.append({property, names});
}

// `alone` is the package's array when it holds only this value. The getters of strings and doubles throw for a value of
// another kind, so what they give is the value itself; those of integers convert.
HvAPropertyPtr typedProperty(XmlVariableTypeEnum type, const HvVariant& value, HvArray<ConnectedAssetStore>& links,
                             const HvArray<HvVariant>* alone = nullptr) {
    using enum XmlVariableTypeEnum;
    switch (type) {
        case eString:
        case eURL:
        case eUuid: return holding<HvAPropertyString>(value.getString(), alone);
        case eBoolean: return holding<HvAPropertyBoolean>(value, alone);
        case eInteger:
        case eChoice:
            // getInt32 converts, so only an array that already holds an int32 may be shared; a
            // value of another kind would otherwise sit unconverted in an integer property.
            return holding<HvAPropertyInteger>(value.getInt32(), value.kind() == HvVariant::kInt32 ? alone : nullptr);
        case eFloat: return holding<HvAPropertyDouble1>(value.getDouble(), alone);
        case eDistance: return holding<HvAPropertyDistance>(value.getDouble(), alone);
        case eColor: return holding<HvAPropertyDouble4>(value, alone);
        case eVector3: return holding<HvAPropertyDouble3>(value, alone);
        case eTextureURI: {
            // Only the first file is kept, and an empty array gives an empty string. The package's
            // array is not shared, since it holds an array of strings and not the string stored
            // here.
            const HvArray<HvString>& files = value.getStringArray();
            return holding<HvAPropertyString>(files.empty() ? HvString() : files.front());
        }
        case eReference: {
            HvAPropertyPtr reference = HvAPropertyReference::createObject();
            recordLink(reference, value.getStringArray(), links);
            return reference;
        }
        default: throw HvError(L"Unknown type");
    }
}

}  // namespace

void addRawProperty(const HvString& name, const HvArray<HvVariant>& values, XmlVariableTypeEnum type,
                    HvArray<ConnectedAssetStore>& links, HvSmartPtr<HvAssetImpl>& asset) {
    if (values.empty()) return;
    const auto named = [&](HvAPropertyPtr property) {
        property->setName(name);
        return property;
    };
    // A single value is stored bare, so its array can be passed on for sharing. Two or more, say
    // three colors, become a list of three properties that all carry the name of the list.
    if (values.size() == 1) {
        asset->addAProperty(named(typedProperty(type, values.front(), links, &values)));
        return;
    }
    HvArray<HvRxObjectPtr> items;
    for (const HvVariant& value : values) items.append(named(typedProperty(type, value, links)));
    asset->addAProperty(named(holding<HvAPropertyList>(items)));
}

HvAssetPtr setProps2HvAsset(const HvRawAssetData* raw, HvArray<ConnectedAssetStore>& links) {
    if (!raw) return {};
    HvSmartPtr<HvAssetImpl> asset = HvAssetImpl::createObject();
    asset->setAssetType(raw->type);
    HvArray<HvAPropertyPtr>& properties = (*asset)->properties();
    properties.reserve(raw->instanceValues.size() + raw->definitionValues.size());
    for (const auto& [name, instance] : raw->instanceValues) {
        addRawProperty(name, instance.values, instance.type, links, asset);
        // Nothing was added for empty values, and back() would then be the property of an earlier
        // name or reach into an empty array. Otherwise it is the property just added, the list
        // itself when there are several values.
        if (!instance.values.empty()) recordLink(properties.back(), instance.connectedAssets, links);
    }
    for (const auto& [name, definition] : raw->definitionValues) {
        addRawProperty(name, definition.second, definition.first, links, asset);
    }
    return asset;
}
