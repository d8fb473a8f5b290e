#pragma once

#include <facetry/HvMtlExport.h>
#include <facetry/HvMtlImport.h>
#include <facetry/HvObjExport.h>
#include <facetry/HvObjExportOptions.h>
#include <facetry/HvObjImport.h>
#include <root/HvRxModule.h>

namespace Facetry {

// The OBJ and MTL toolkit, as the dynamic linker loads it under the name "Facetry".
class FACETRY_EXPORT HvFacetryModule : public HvRxModule {
public:
    virtual HvObjImportPtr createObjImport() = 0;
    virtual HvObjExportPtr createObjExport() = 0;
    virtual HvMtlImportPtr createMtlImport() = 0;
    virtual HvMtlExportPtr createMtlExport() = 0;

    // Finds each map's file through the drawing's host services, which do not know the materials' folders, and makes
    // the map name it: as a copy beside `path`, or by its full path when the options say not to copy or another
    // texture has that name there. Throws HvError_NotThatKindOfClass when `drawing` is no drawing.
    virtual void exportTextures(HvMtlDbPtr library, HvRxObject* drawing, const HvString& path,
                                const HvObjExportOptions* options = nullptr) = 0;
};

using HvFacetryModulePtr = HvSmartPtr<HvFacetryModule>;

}  // namespace Facetry
