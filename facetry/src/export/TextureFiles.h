#pragma once

#include "material/HvMtlDbImpl.h"

namespace Facetry {

// Finds the file of every map through the host services of `drawing`. With `copy` the file is copied into `folder`,
// which is empty or ends in '/', and the map gets its bare name. Otherwise, and when that name is another texture's,
// the map gets the full path. A map whose file cannot be found or copied stays as it is.
//
// A model from a stranger must not ship the user's files out with it: only an image file below the folder of the
// material's own file or below one of the host's search folders is copied. Any other file is left out, with an
// assertion message that names it, and is not read beyond its first bytes.
//
// Throws HvError_NotThatKindOfClass when `drawing` is no drawing.
void copyMaterialTextures(const HvMtlDbImpl& library, HvRxObject* drawing, const HvString& folder, bool copy);

}  // namespace Facetry
