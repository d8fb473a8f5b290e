// Reads MTL text, reads back every material and map that the library hands out, and writes it again. No text is
// refused, and only an empty library is not written.
#include <facetry/HvMtlExport.h>
#include <facetry/HvMtlImport.h>
#include <root/HvRxDynamicLinker.h>

using namespace Facetry;

namespace {

// Names come in the order of their code units, each once, and name the material that they are filed under.
void walk(HvMtlDb& library) {
    HvString previous;
    std::uint32_t count = 0;
    for (const HvMtlIteratorPtr materials = library.newIterator(); !materials->done(); materials->step(), ++count) {
        const HvString name = materials->item();
        if (count > 0 && !(previous < name)) std::abort();
        const HvMtlPtr material = materials->element();
        if (library.findMaterial(name) != material || material->name() != name) std::abort();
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
        previous = name;
    }
    if (count != library.materialCount()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hvrxDynamicLinker()->loadModule(L"Facetry");
    const HvMtlImportPtr reader = HvMtlImport::createObject();
    if (reader->importStream(HvMemoryStream::createNew({reinterpret_cast<const char*>(data), size})) != eOk)
        std::abort();
    walk(*reader->mtlDb());

    const HvMtlExportPtr writer = HvMtlExport::createObject();
    writer->setMtlDb(reader->mtlDb());
    const HvResult expected = reader->mtlDb()->materialCount() == 0 ? eNothingToWrite : eOk;
    if (writer->exportStream(HvMemoryStream::createNew(), L"") != expected) std::abort();
    return 0;
}
