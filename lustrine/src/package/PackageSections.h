#pragma once

#include <lustrine/package/LibraryPackage.h>

#include <cstdint>
#include <optional>

namespace lustrine {

struct PackageSections {
    DefinitionSections definitions;
    InstanceSections instances;
};

// Sets up a uniquely named folder below `base`, or throws as a failed extraction does.
void setUpFolder(RemoverTempFolder& folder, const HvString& base);

// The size that the budget of a package's read is tied to; none without a package.
std::optional<std::uint64_t> sizeOf(const HvStreamBufPtr& package);

// readLibraryPackage, without the copy of every section that its result is. The caller holds the read of the package
// (PackageRead) over it and over whatever it makes of the sections.
PackageSections readSections(const HvStreamBufPtr& package, const HvString& baseFolder, RemoverTempFolder& extracted,
                             bool extraHead);

}  // namespace lustrine
