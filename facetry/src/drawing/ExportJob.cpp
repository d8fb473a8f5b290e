/*
 * Settles what an export begins with: its comment, the name of its material file, and the OBJ
 * stream with both written at its head. The stream is set only once the file is open, so a failure
 * leaves it empty.
 */
#include "drawing/ExportJob.h"

#include <root/HvAssert.h>
#include <root/HvRxSystemServices.h>

namespace Facetry {

HvString ExportJob::commentOr(const wchar_t* standard) const {
    return m_pOptions && !m_pOptions->m_sComment.empty() ? m_pOptions->m_sComment : standard;
}

// Only an extension of three letters gives way, and not when the OBJ file itself would be named.
HvString ExportJob::mtlFileName() const {
    constexpr std::wstring_view kExtension = L".mtl";
    const HvString& name = m_sPathFile.fileName;
    const std::size_t dot = name.findLast(L'.');
    const HvString extension = name.mid(dot);
    // The length counts the dot: "house.obj" becomes "house.mtl", "plan.v2" becomes "plan.v2.mtl",
    // and "house.mtl" becomes "house.mtl.mtl".
    const bool givesWay = extension.length() == kExtension.size() && extension.view() != kExtension;
    return (givesWay ? name.left(dot) : name) + kExtension;
}

HvResult ExportJob::obtainObjStream(const HvString& comment) {
    if (m_sPathFile.full().empty()) {
        HvAssert("OBJ FileName is not provided to OBJ converter.", __FILE_NAME__, __LINE__);
        return eNoFileName;
    }
    const HvStreamBufPtr file = hvrxSystemServices()->createFile(m_sPathFile.full());
    if (!file) return eFileNotAccessible;
    m_pStream.emplace(file);
    m_pStream->writeHeading("#", comment);
    m_pStream->writeHeading("mtllib", mtlFileName());
    return eOk;
}

}  // namespace Facetry
