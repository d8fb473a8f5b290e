// The two roads from a drawing to OBJ. Both run the platform's vectorizer with a device and views of our own;
// HvFacetryModule states their contracts.
#pragma once

#include <facetry/HvObjExportOptions.h>

class HvGiDrawable;

namespace Facetry {

// Lets any exception pass but that of a failed write.
HvResult exportDrawingToObjFile(HvRxObject* drawing, const HvString& path, HvObjExportOptions* options);

// Turns an exception into a result.
HvResult exportDrawingToObjDb(HvRxObject* drawing, const HvGiDrawable* drawable, const HvString& path,
                              HvObjExportOptions* options);

}  // namespace Facetry
