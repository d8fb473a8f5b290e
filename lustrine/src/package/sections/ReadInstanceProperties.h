#pragma once

#include <lustrine/package/RemoverTempFolder.h>

#include "package/sections/DataReaderXML.h"
#include "package/sections/SharedTexts.h"

namespace lustrine {

// Reads "InstanceProperties.bin": in each section, a head that names a schema, then the instance properties of the
// common schema, of that schema and of its bases.
struct ReadInstanceProperties {
    // Loads the first section. Gives a result of DataReader::init, or eEndOfData when the common schema has no instance
    // property; throws HvError when that schema cannot be loaded.
    HvResult init(PackageFiles& files);

    // Throws HvError with eSchemaNotFound when the package lacks the section's schema, and with eEndOfData when the
    // read-only values of all instances so far outnumber the bytes of the package's files.
    HvResult read(InstanceValues& values, HvString& schemaFile, HvString& head, bool extraHead);

    bool hasSection() const { return m_reader.hasSection(); }
    bool nextSection() { return m_reader.nextSection() && m_hasCommonProperty; }
    std::int64_t posRation() const { return m_reader.posRation(); }

protected:
    // The schema's name and the head string.
    std::pair<HvString, HvString> readHead(bool extraHead);

private:
    struct Description {
        InstanceValues properties;
        std::uint64_t readOnlyCount = 0;
    };

    const Description& describe(const HvString& schemaFile);

    HvString m_commonSchema;
    PackageFiles* m_files = nullptr;
    DataReaderXML m_reader;
    bool m_hasCommonProperty = false;
    std::map<HvString, Description> m_described;  // by schema file

    // Every instance of a schema repeats its name: each is converted once, and given its file's name once.
    SharedTexts m_schemaNames;
    std::map<HvString, HvString> m_schemaFiles;

    // Every instance has the read-only values of its schema, which take none of its bytes: without a bound, a small
    // package could make each of many instances hold the many values of one schema.
    std::uint64_t m_readOnlyAllowance = 0;
};

}  // namespace lustrine
