/*
 * Registers the library's classes with the runtime, and puts its exports, imports and texture
 * copying behind one module object. Both drawing exports first turn down a target that exists but
 * cannot be written, then hand the work to the drawing exporter, and turn whatever is thrown on
 * the way into eFileNotAccessible. The create calls go through the interface classes, so callers
 * name no implementation type.
 */
#include <facetry/HvFacetryModule.h>
#include <root/HvRxSystemServices.h>

#include "database/Iterators.h"
#include "drawing/DrawingExport.h"
#include "export/HvMtlExportImpl.h"
#include "export/HvObjExportImpl.h"
#include "export/TextureFiles.h"
#include "import/HvMtlImportImpl.h"
#include "import/HvObjImportImpl.h"

namespace Facetry {
namespace {

using Interfaces = HvRxClassList<HvMtlOptions, HvMtl, HvMtlDb, HvMtlIterator, HvObjEntityIterator, HvObjGroup,
                                 HvObjGroupIterator, HvObjDb, HvObjImport, HvObjExport, HvMtlImport, HvMtlExport>;
using Implementations = HvRxClassList<HvMtlOptionsImpl, HvMtlImpl, HvMtlDbImpl, HvMtlIteratorImpl,
                                      HvObjEntityIteratorImpl, HvObjGroupImpl, HvObjGroupIteratorImpl, HvObjDbImpl,
                                      HvObjImportImpl, HvObjExportImpl, HvMtlImportImpl, HvMtlExportImpl>;

// A path where nothing exists yet gives false, so that an export may make a new file there.
bool isReadOnlyFile(const HvString& path) {
    using Access = HvRxSystemServices::Access;
    const HvString file = FilePath(path).full();
    const HvRxSystemServices& system = *hvrxSystemServices();
    return system.accessFile(file, Access::kExists) && !system.accessFile(file, Access::kWrite);
}

class HvFacetryModuleImpl : public HvFacetryModule {
public:
    // Interfaces go first because the implementations derive from them; uninitApp takes the
    // reverse order.
    void initApp() override {
        Interfaces::rxInit();
        Implementations::rxInit();
    }

    void uninitApp() override {
        Implementations::rxUninit();
        Interfaces::rxUninit();
    }

    HvResult exportToObjFile(HvRxObject* drawing, const HvString& path, HvObjExportOptions* options) override try {
        return isReadOnlyFile(path) ? eFileNotAccessible : exportDrawingToObjFile(drawing, path, options);
    } catch (...) {
        return eFileNotAccessible;
    }

    HvResult exportToObjDb(HvRxObject* drawing, const HvGiDrawable* drawable, const HvString& path,
                           HvObjExportOptions* options) override try {
        // Without options there is no m_pObjDb to hand the database back in, which leaves the path
        // as the only place for the result.
        if (!options && path.empty()) return eNoFileName;
        return isReadOnlyFile(path) ? eFileNotAccessible : exportDrawingToObjDb(drawing, drawable, path, options);
    } catch (...) {
        return eFileNotAccessible;
    }

    HvObjImportPtr createObjImport() override { return HvObjImport::createObject(); }
    HvObjExportPtr createObjExport() override { return HvObjExport::createObject(); }
    HvMtlImportPtr createMtlImport() override { return HvMtlImport::createObject(); }
    HvMtlExportPtr createMtlExport() override { return HvMtlExport::createObject(); }

    void exportTextures(HvMtlDbPtr library, HvRxObject* drawing, const HvString& path,
                        const HvObjExportOptions* options) override {
        if (!library) return;
        // A null record means copying, while a fresh HvObjExportOptions, whose m_bCopyTextures is
        // false, means none.
        const bool copy = !options || options->m_bCopyTextures;
        copyMaterialTextures(*HvMtlDbImplPtr(library), drawing, FilePath(path).folder, copy);
    }
};

}  // namespace
}  // namespace Facetry

HVRX_DEFINE_MODULE(Facetry::HvFacetryModuleImpl)
