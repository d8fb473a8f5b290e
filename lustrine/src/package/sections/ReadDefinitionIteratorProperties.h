#pragma once

#include <lustrine/package/RemoverTempFolder.h>

#include "package/sections/DataReaderXML.h"

namespace lustrine {

// Reads "DefinitionIteratorProperties.bin": in each section, the definition properties of the common schema.
class ReadDefinitionIteratorProperties : public DataReaderXML {
public:
    // Loads the first section. Gives eSchemaNotFound, a result of DataReader::init, or eEndOfData when the schema has
    // no definition property.
    HvResult init(PackageFiles& files);

    // A section may end before the schema does; the other way round throws HvError.
    DefinitionValues readSection();
    bool nextSection();
};

}  // namespace lustrine
