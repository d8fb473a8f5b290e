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
    // The reference keeps another image from taking the address.
    using TextureNames = std::map<HvSmartPtr<const HvGiRasterImage>, HvString>;

    bool fillsDatabase() const { return m_pOptions && m_pOptions->m_bFillObjDb; }
    bool copiesTextures() const { return m_pOptions && m_pOptions->m_bCopyTextures; }
    HvString commentOr(const wchar_t* standard) const;

    // The name of the MTL file that goes with streamed text.
    HvString mtlFileName() const;

    // Creates the OBJ file as `m_pStream`, and writes its head.
    HvResult obtainObjStream(const HvString& comment);

    // The export goes on, and ends with the first result that was no success.
    void note(HvResult stepResult) {
        if (m_result == eOk) m_result = stepResult;
    }

    HvRxObject* m_pDb = nullptr;  // the drawing
    FilePath m_sPathFile{};
    HvObjExportOptions* m_pOptions = nullptr;

    HvMtlDbImplPtr m_pMtlDb = HvMtlDbImpl::createObject();
    TextureNames m_textureNames{};
    std::optional<TextWriter> m_pStream{};

    // Of the "v", "vt" and "vn" lines that were streamed.
    std::uint32_t m_nVertices = 0;
    std::uint32_t m_nTexVertices = 0;
    std::uint32_t m_nNormals = 0;

    HvResult m_result = eOk;
};

}  // namespace Facetry
