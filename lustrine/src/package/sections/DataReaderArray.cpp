#include "package/sections/DataReaderArray.h"

#include <root/HvError.h>

namespace lustrine {

InstanceValues& DataReaderArray::getCommonObjectMap() {
    rdValuesSort();
    return m_properties;
}

double DataReaderArray::rdDouble() {
    if (unit() != UnitEnum::eNone) m_current->second.unit = static_cast<UnitEnum>(rdInteger32());
    return DataReader::rdDouble();
}

void DataReaderArray::rdValuesSort() {
    for (; !done(); step()) {
        if (isReadOnly()) continue;
        if (isEndOfSecion()) throw HvError(L"section is end before");
        m_current->second.values = rdValues(type(), m_current->second.connectedAssets);
    }
    if (!isEndOfSecion()) throw HvError(L"ERR section not ended");
}

}  // namespace lustrine
