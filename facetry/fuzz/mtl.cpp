// Reads MTL text, reads back every material and map that the library hands out, and writes it again. Then moves the
// materials into another library, as the OBJ reader does, and checks both. No text is refused, and only an empty
// library is not written.
#include <facetry/HvMtlExport.h>
#include <root/HvRxDynamicLinker.h>

#include "import/HvMtlImportImpl.h"

using namespace Facetry;

namespace {

// Names come in the order of their code units, each once, and name the material that they are filed under; a name
// left empty by a move finds no material.
void walk(HvMtlDb& library) {
    HvString previous;
    std::uint32_t count = 0;
    for (const HvMtlIteratorPtr materials = library.newIterator(); !materials->done(); materials->step(), ++count) {
        const HvString name = materials->item();
        if (count > 0 && !(previous < name)) std::abort();
        previous = name;
        const HvMtlPtr material = materials->element();
        if (library.findMaterial(name) != material) std::abort();
        if (!material) continue;
        if (material->name() != name) std::abort();
        double r = 0, g = 0, b = 0, factor = 0;
        HvString file;
        material->diffuseColor(r, g, b, file, factor);
        static_cast<void>(material->opacity() + material->sharpness() + material->illumination());
        for (int code = kMtlAmbientMap; code <= kMtlUnknown; ++code) {
            const HvMtlOptionsPtr map = material->textureMap(static_cast<HvMtlTokens>(code));
            if (!map) continue;
            if (material->textureMap(static_cast<HvMtlTokens>(code)) != map) std::abort();
            for (int number = 0; number <= kOptFileName + 1; ++number) map->option(static_cast<HvMtlOptVal>(number));
        }
    }
    if (count != library.materialCount()) std::abort();
}

void write(const HvMtlDbPtr& library) {
    const HvMtlExportPtr writer = HvMtlExport::createObject();
    writer->setMtlDb(library);
    const HvResult expected = library->materialCount() == 0 ? eNothingToWrite : eOk;
    if (writer->exportStream(HvMemoryStream::createNew(), L"") != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool linked = (hvrxDynamicLinker()->addLinkedModule(L"Facetry", &hvrxCreateModuleObject), true);
    static_cast<void>(linked);
    hvrxDynamicLinker()->loadModule(L"Facetry");
    const HvSmartPtr<HvMtlDbImpl> target = HvMtlDbImpl::createObject();
    target->createMaterial(L"Default_Plain_White", {});
    const HvSmartPtr<HvMtlImportImpl> reader = HvMtlImportImpl::createObject();
    // Either as the OBJ reader fills its model's store, or from a store of the reader's own.
    if (size % 2 == 0) reader->fillStoreOf(*target);
    if (reader->importStream(HvMemoryStream::createNew({reinterpret_cast<const char*>(data), size})) != eOk)
        std::abort();
    walk(*reader->mtlDb());
    write(reader->mtlDb());

    const std::uint32_t count = reader->mtlDb()->materialCount();
    if (target->moveMaterialsFrom(&reader->library()) != count) std::abort();
    if (reader->mtlDb()->materialCount() != count || target->materialCount() < count) std::abort();
    for (const HvMtlIteratorPtr materials = reader->mtlDb()->newIterator(); !materials->done(); materials->step()) {
        if (materials->element() || !target->findMaterial(materials->item())) std::abort();
    }
    walk(*reader->mtlDb());
    walk(*target);
    write(reader->mtlDb());
    write(target);
    return 0;
}
