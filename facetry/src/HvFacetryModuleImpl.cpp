#include <facetry/HvFacetryModule.h>

#include "database/Iterators.h"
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

class HvFacetryModuleImpl : public HvFacetryModule {
public:
    void initApp() override {
        Interfaces::rxInit();
        Implementations::rxInit();
    }

    void uninitApp() override {
        Implementations::rxUninit();
        Interfaces::rxUninit();
    }

    HvObjImportPtr createObjImport() override { return HvObjImport::createObject(); }
    HvObjExportPtr createObjExport() override { return HvObjExport::createObject(); }
    HvMtlImportPtr createMtlImport() override { return HvMtlImport::createObject(); }
    HvMtlExportPtr createMtlExport() override { return HvMtlExport::createObject(); }

    void exportTextures(HvMtlDbPtr library, HvRxObject* drawing, const HvString& path,
                        const HvObjExportOptions* options) override {
        if (!library) return;
        const bool copy = !options || options->m_bCopyTextures;
        copyMaterialTextures(*HvMtlDbImplPtr(library), drawing, FilePath(path).folder, copy);
    }
};

}  // namespace
}  // namespace Facetry

HVRX_DEFINE_MODULE(Facetry::HvFacetryModuleImpl)
