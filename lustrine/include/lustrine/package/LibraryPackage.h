#pragma once

#include <lustrine/package/HvRawAssetData.h>
#include <lustrine/package/RemoverTempFolder.h>
#include <root/HvStreamBuf.h>

// Both by the position of the section.
using DefinitionSections = std::map<int, DefinitionProperties>;
using InstanceSections = std::map<int, InstanceProperties>;

// Unpacks what it reads of a package into a new folder below `baseFolder`: its manifests, its two section files, their
// schemas and its table of contents. The folder goes to `extracted`, or with null is removed on return. `extraHead`
// says that the head of an instance section has three strings, not two. Element i of the result holds the i-th section
// of each file. Failures throw HvError.
LUSTRINE_EXPORT HvArray<HvRawAssetData> readLibraryPackage(const HvStreamBufPtr& package, const HvString& baseFolder,
                                                           DefinitionSections& definitions, InstanceSections& instances,
                                                           RemoverTempFolder* extracted, bool extraHead);
