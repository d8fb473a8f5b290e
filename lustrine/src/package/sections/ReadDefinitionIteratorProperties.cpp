#include "package/sections/ReadDefinitionIteratorProperties.h"

#include <root/HvAssert.h>
#include <root/HvError.h>

#include "package/archive/PackagePaths.h"

namespace lustrine {

HvResult ReadDefinitionIteratorProperties::init(const HvString& root, const ExtractedFiles& files) {
    if (!setupSchema(findSchemeFile(root, files, kCommonSchemaFile))) return eSchemaNotFound;
    const HvResult opened = DataReader::init(findSchemeFile(root, files, L"DefinitionIteratorProperties.bin"));
    if (opened != eOk) return opened;
    DataReader::nextSection();
    return step(true) ? eOk : eEndOfData;
}

DefinitionValues ReadDefinitionIteratorProperties::readSection() {
    DefinitionValues values;
    while (!isEndOfSecion()) {
        if (isEndOfScheme()) throw HvError(L"ERR section not ended");
        values.insert(rdValue(true));
    }
    HV_ASSERT(isEndOfScheme());
    return values;
}

bool ReadDefinitionIteratorProperties::nextSection() { return DataReader::nextSection() && rewind() && step(true); }

}  // namespace lustrine
