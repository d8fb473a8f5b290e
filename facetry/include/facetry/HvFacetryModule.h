#pragma once

#include <facetry/HvMtlExport.h>
#include <facetry/HvMtlImport.h>
#include <facetry/HvObjExport.h>
#include <facetry/HvObjExportOptions.h>
#include <facetry/HvObjImport.h>
#include <root/HvRxModule.h>

class HvGiDrawable;

namespace Facetry {

// The OBJ and MTL toolkit, as the dynamic linker loads it under the name "Facetry".
class FACETRY_EXPORT HvFacetryModule : public HvRxModule {
public:
    // Exports each saved view of a drawing, in world coordinates and with a group for each primitive. An image that has
    // no file is saved as a new textureN.jpg in the current folder.
    //
    // Gives the first failure: eNoFileName for streaming without a path, eNothingToWrite when there is no view or an
    // empty database is to be saved, eWriteFailed, and eFileNotAccessible for a file not created or any exception.
    virtual HvResult exportToObjFile(HvRxObject* drawing, const HvString& path,
                                     HvObjExportOptions* options = nullptr) = 0;

    // The same for one drawable, which may be null, with the materials of the drawing. Streamed text gets the standard
    // comment. An HvError gives its own code, and any other exception eGeneralFailure.
    virtual HvResult exportToObjDb(HvRxObject* drawing, const HvGiDrawable* drawable, const HvString& path,
                                   HvObjExportOptions* options = nullptr) = 0;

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
