#pragma once

#include <lustrine/package/Manifests.h>

#include "package/archive/PackageFiles.h"

namespace lustrine {

// readMeterialTree over the files of a package that may still be packed.
HvResult readManifests(FolderInfoNode& tree, ContentTypeXML& contentTypes, PackageFiles& files);

}  // namespace lustrine
