/*
 * Reads definition sections against the common schema alone. init and nextSection both leave the
 * cursor on the first definition property, where readSection has to start.
 */
#include "package/sections/ReadDefinitionIteratorProperties.h"

#include <root/HvError.h>

#include "package/archive/PackageRead.h"

namespace lustrine {

HvResult ReadDefinitionIteratorProperties::init(PackageFiles& files) {
    if (!setupSchema(files.findPath(kCommonSchemaFile))) return eSchemaNotFound;
    const HvResult opened = DataReader::init(files.findPath(L"DefinitionIteratorProperties.bin"));
    if (opened != eOk) return opened;
    DataReader::nextSection();
    return step(true) ? eOk : eEndOfData;
}

DefinitionValues ReadDefinitionIteratorProperties::readSection() {
    DefinitionValues values;
    while (!isEndOfSecion()) {
        if (isEndOfScheme()) throw HvError(L"ERR section not ended");
        // insert keeps the first value when an id repeats.
        values.insert(rdValue(true));
    }
    LUSTRINE_ASSERT(isEndOfScheme());
    return values;
}

// Reading a section moves the schema cursor forward, so it is rewound for the next one.
bool ReadDefinitionIteratorProperties::nextSection() { return DataReader::nextSection() && rewind() && step(true); }

}  // namespace lustrine
