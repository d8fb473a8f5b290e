/*
 * Writes a material library as MTL text, to a stream or to a file. Both ways end in exportStream;
 * for a file, prepareFile first checks the path and opens a pending file, which takes its place
 * only on commit. The library has to be set beforehand, as a missing one counts as having nothing
 * to write. Exceptions thrown while writing come back as eWriteFailed.
 */
#include "export/HvMtlExportImpl.h"

#include <root/HvRxSystemServices.h>

#include "material/MtlKeywords.h"
#include "text/FilePath.h"
#include "text/PendingFile.h"
#include "text/TextWriter.h"

namespace Facetry {
namespace {

// A property that the material does not have is left out, so that no default value is written as
// if it had been given.
void writeProperties(TextWriter& out, const HvMtl& material) {
    if (material.hasOpacity()) out.writeLine(keywordOf(kMtlDissolve), material.opacity());
    if (material.hasSpecularExponent()) out.writeLine(keywordOf(kMtlSpecularExponent), material.specularExponent());
    if (material.hasOpticalDensity()) out.writeLine(keywordOf(kMtlOpticalDensity), material.opticalDensity());
    if (material.hasSharpness()) out.writeLine(keywordOf(kMtlSharpness), material.sharpness());
    if (material.hasAntiAliasing()) out.writeLine(keywordOf(kMtlAntiAliasing), material.antiAliasing() ? "on" : "off");
    if (material.hasIllumination()) out.writeLine(keywordOf(kMtlIllumination), material.illumination());
}

void writeColor(TextWriter& out, std::string_view keyword, const MtlColor& color) {
    // The three components have a meaning for the RGB and XYZ kinds alone; a spectral colour uses
    // its file and factor instead.
    const auto [first, second, third] = color.components;
    switch (color.kind) {
        case kColorNotGiven: return;
        case kColorRgb: return out.writeLine(keyword, first, second, third);
        case kColorSpectral: return out.writeLine(keyword, "spectral", color.spectralFile, color.spectralFactor);
        case kColorXyz: return out.writeLine(keyword, "xyz", first, second, third);
    }
}

void writeMaterial(TextWriter& out, const HvMtlImpl& material) {
    const MaterialStore& store = material.store();
    out.writeHeading(keywordOf(kMtlNew), material.name());
    writeProperties(out, material);
    for (const HvMtlTokens code : {kMtlAmbient, kMtlDiffuse, kMtlSpecular, kMtlTransmissionFilter}) {
        writeColor(out, keywordOf(code), material.color(code));
    }
    for (const auto& [code, map] : store.maps(material.id())) {
        // The range test relies on the order of the token values: the codes of the maps written
        // here must lie together between these two.
        if (code < kMtlAmbientMap || code > kMtlReflectionMap) continue;
        out << keywordOf(code);
        const HvVariant file = store.option(map, kOptFileName);
        if (file.kind() == HvVariant::kString) out << ' ' << file.getString();
        out << kLineEnd;
    }
    out << kLineEnd;
}

}  // namespace

HVRX_DEFINE_MEMBERS(HvMtlExport, HvRxObject, HvMtlExportImpl);
HVRX_DEFINE_MEMBERS(HvMtlExportImpl, HvMtlExport, HvMtlExportImpl);

HvResult HvMtlExportImpl::exportStream(const HvStreamBufPtr& stream, const HvString& comment) try {
    if (!stream) return eNullObject;
    if (!hasMaterials()) return eNothingToWrite;
    TextWriter out(stream);
    out.writeHeading("#", comment);
    // Each material is an object only while it is written, and so only as the one that a client holds.
    m_library->forEachMaterial(
        [&](MaterialId material) { writeMaterial(out, *m_library->store().materialObject(material)); });
    // Flushing inside the try block turns an exception raised by the last buffered bytes into a
    // failure result too.
    out.flush();
    return eOk;
} catch (...) {
    return eWriteFailed;
}

HvResult HvMtlExportImpl::exportFile(const HvString& path, const HvString& comment) {
    std::unique_ptr<PendingFile> file;
    const HvResult result = prepareFile(path, comment, file);
    // A failed prepareFile leaves the pointer null, and the first test then keeps commit from
    // being called on it. After a success, the result stands only if the commit works as well.
    return result != eOk || file->commit() ? result : eWriteFailed;
}

HvResult HvMtlExportImpl::prepareFile(const HvString& path, const HvString& comment,
                                      std::unique_ptr<PendingFile>& file) try {
    if (path.empty()) return eNoFileName;
    if (!hasMaterials()) return eNothingToWrite;
    const FilePath target(path);
    // A path can be non-empty and still name just a folder.
    if (target.fileName.empty()) return eNoFileName;
    auto pending = std::make_unique<PendingFile>(target.full());
    if (!pending->stream()) return eFileNotAccessible;
    if (const HvResult result = exportStream(pending->stream(), comment); result != eOk) return result;
    // Handed over only once the text is whole. On the earlier returns the caller's pointer is
    // untouched, and the pending file goes away uncommitted.
    file = std::move(pending);
    return eOk;
} catch (...) {
    return eWriteFailed;
}

}  // namespace Facetry
