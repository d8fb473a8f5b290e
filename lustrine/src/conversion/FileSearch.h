// Where the files lie that a package names but does not hold.
#pragma once

#include <db/HvDbBaseHostAppServices.h>

namespace lustrine {

// Through the host's search: the name alone, then in the folder HV_FBM_FOLDER_PATH, then in HV_TEXTURE_FOLDER_PATH.
// Empty when it is nowhere.
HvString findTexture(const HvString& name, const HvDbBaseHostAppServices& host, HvRxObject* database);

// In the folder HV_FBM_FOLDER_PATH: through the host's search, else directly. Empty when it is not there.
HvString findImplementationFile(const HvString& name, const HvDbBaseHostAppServices& host, HvRxObject* database);

}  // namespace lustrine
