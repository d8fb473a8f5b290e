// The values of an asset as a package stores them, before they become properties.
#pragma once

#include <lustrine/Export.h>
#include <lustrine/asset/UnitEnum.h>
#include <root/HvVariant.h>

#include <map>

// The value types of a schema, each named as its tag.
enum class XmlVariableTypeEnum : std::int32_t {
    eNone = 0,
    eString = 1,
    eURL = 2,
    eReference = 3,
    eBoolean = 4,
    eInteger = 5,
    eTextureURI = 6,
    eFloat = 7,
    eChoice = 8,
    eUuid = 9,
    eColor = 10,
    eDistance = 11,
    eVector3 = 12,
};

// How many assets a schema lets a property be connected to.
enum class ConnectedAssetsEnum : std::int32_t { eNone = 0, eSingle = 1, eMultiple = 2 };

// One property of an instance: what its schema says of it, and what its section holds.
struct LUSTRINE_EXPORT CommonObject {
    HvArray<HvVariant> values;
    HvArray<HvString> connectedAssets;
    XmlVariableTypeEnum type = XmlVariableTypeEnum::eNone;
    ConnectedAssetsEnum allowConnectedAssets = ConnectedAssetsEnum::eNone;
    UnitEnum unit = UnitEnum::eNone;
    bool allowMultipleValues = false;
    bool readOnly = false;
};

// A section stores instance values in the order of this map.
using InstanceValues = std::map<HvString, CommonObject, HvString::lesscase>;

struct InstanceProperties {
    InstanceValues values;
    HvString schemaFile;
    HvString head;
};

using DefinitionValue = std::pair<XmlVariableTypeEnum, HvArray<HvVariant>>;
using DefinitionValues = std::map<HvString, DefinitionValue>;

// The definition values of an asset. Their names are case-sensitive.
struct LUSTRINE_EXPORT DefinitionProperties {
    DefinitionProperties& operator=(DefinitionValues values);
    void insert(std::initializer_list<DefinitionValues::value_type> entries) { m_values.insert(entries); }

    std::size_t size() const { return m_values.size(); }
    DefinitionValues::const_iterator begin() const { return m_values.begin(); }
    DefinitionValues::const_iterator end() const { return m_values.end(); }
    DefinitionValues::const_iterator find(const HvString& name) const { return m_values.find(name); }

    // False and empty when the value is missing or of another type.
    bool isHidden() const;
    HvString UIName() const;

private:
    DefinitionValues m_values;
};
