// Reads MTL text and writes it again. No text is refused, and only an empty library is not written.
#include <facetry/HvMtlExport.h>
#include <facetry/HvMtlImport.h>
#include <root/HvRxDynamicLinker.h>

using namespace Facetry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hvrxDynamicLinker()->loadModule(L"Facetry");
    const HvMtlImportPtr reader = HvMtlImport::createObject();
    if (reader->importStream(HvMemoryStream::createNew({reinterpret_cast<const char*>(data), size})) != eOk)
        std::abort();

    const HvMtlExportPtr writer = HvMtlExport::createObject();
    writer->setMtlDb(reader->mtlDb());
    const HvResult expected = reader->mtlDb()->materialCount() == 0 ? eNothingToWrite : eOk;
    if (writer->exportStream(HvMemoryStream::createNew(), L"") != expected) std::abort();
    return 0;
}
