#pragma once

#include <lustrine/package/RemoverTempFolder.h>

namespace lustrine {

// Whether a name has a component "..", between separators of either kind.
bool climbsOut(std::wstring_view name);

// Creates one folder that only the user can enter. False also when it exists.
bool createPrivateFolder(const HvString& path);

}  // namespace lustrine
