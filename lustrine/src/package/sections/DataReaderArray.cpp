/*
 * Walks the described properties with m_current, which the overridden virtual methods also
 * consult, so that the base class decodes each value by the rules of the property being filled.
 */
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
        // A read-only value came from the schema and takes no bytes in the section.
        if (isReadOnly()) continue;
        if (isEndOfSecion()) throw HvError(L"section is end before");
        HvArray<HvString> connected;
        valueAppend(rdValues(type(), connected));
        setConnectedAssets(connected);
    }
    if (!isEndOfSecion()) throw HvError(L"ERR section not ended");
}

}  // namespace lustrine
