#pragma once

#include <lustrine/package/LibraryPackage.h>

namespace lustrine {

struct PackageSections {
    DefinitionSections definitions;
    InstanceSections instances;
};

// Sets up a uniquely named folder below `base`, or throws as a failed extraction does.
void setUpFolder(RemoverTempFolder& folder, const HvString& base);

// readLibraryPackage, without the copy of every section that its result is.
PackageSections readSections(const HvStreamBufPtr& package, const HvString& baseFolder, RemoverTempFolder& extracted,
                             bool extraHead);

}  // namespace lustrine
