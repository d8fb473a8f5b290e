#pragma once

#include <facetry/HvObjExportOptions.h>
#include <gi/HvGiRasterImage.h>
#include <root/HvResult.h>

#include <optional>

#include "material/HvMtlDbImpl.h"
#include "text/FilePath.h"
#include "text/TextWriter.h"

namespace Facetry {

constexpr const wchar_t* kObjHeader = L"HVN Platform OBJ exporter";
constexpr const wchar_t* kMtlHeader = L"HVN Platform MTL exporter";

// What the views of one export share: its arguments, its materials and texture files, the text streamed so far, and
// the first failure.
struct ExportJob {
    // Of the "v", "vt" and "vn" lines that were streamed.
    struct Counts {
        std::uint32_t vertices = 0;
        std::uint32_t textureVertices = 0;
        std::uint32_t normals = 0;
    };

    // The reference keeps another image from taking the address.
    using TextureNames = std::map<HvSmartPtr<const HvGiRasterImage>, HvString>;

    bool fillsDatabase() const { return options && options->m_bFillObjDb; }
    bool copiesTextures() const { return options && options->m_bCopyTextures; }
    HvString commentOr(const wchar_t* standard) const;

    // The name of the MTL file that goes with streamed text.
    HvString mtlFileName() const;

    // Creates the OBJ file as `stream`, and writes its head.
    HvResult obtainObjStream(const HvString& comment);

    // The export goes on, and ends with the first result that was no success.
    void note(HvResult stepResult) {
        if (result == eOk) result = stepResult;
    }

    HvRxObject* drawing = nullptr;
    FilePath path{};
    HvObjExportOptions* options = nullptr;

    HvMtlDbImplPtr library = HvMtlDbImpl::createObject();
    TextureNames textureNames{};
    std::optional<TextWriter> stream{};
    Counts counts{};
    HvResult result = eOk;
};

}  // namespace Facetry
