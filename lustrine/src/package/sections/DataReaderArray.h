#pragma once

#include "package/sections/DataReader.h"

namespace lustrine {

// Fills described properties, in the order of their names, from the rest of another reader's section.
class DataReaderArray : public DataReader {
public:
    DataReaderArray(InstanceValues described, const DataReader& source)
        : DataReader(section(source)), m_properties(std::move(described)), m_current(m_properties.begin()) {}

    // The first call reads. Throws HvError unless the properties take exactly the section's bytes.
    InstanceValues& getCommonObjectMap();

    // A double of a property with a unit follows the number of its unit.
    double rdDouble() override;
    bool isAllowMultipleValues() const override { return m_current->second.allowMultipleValues; }
    ConnectedAssetsEnum allowConnectedAssets() const override { return m_current->second.allowConnectedAssets; }
    UnitEnum unit() const override { return m_current->second.unit; }

protected:
    void rdValuesSort();
    bool done() const { return m_current == m_properties.end(); }
    void step() { ++m_current; }
    bool isReadOnly() const { return m_current->second.readOnly; }
    XmlVariableTypeEnum type() const { return m_current->second.type; }
    // A described property starts without values, and only read-only ones have any, which are never read: it takes the
    // array that was read.
    void valueAppend(const HvArray<HvVariant>& values) { m_current->second.values = values; }
    void setConnectedAssets(const HvArray<HvString>& names) { m_current->second.connectedAssets = names; }

private:
    InstanceValues m_properties;
    InstanceValues::iterator m_current;
};

}  // namespace lustrine
