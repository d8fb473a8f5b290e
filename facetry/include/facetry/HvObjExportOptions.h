#pragma once

#include <facetry/HvObjDb.h>

namespace Facetry {

// How a drawing is exported. The caller owns the record.
struct HvObjExportOptions {
    // Heads the OBJ and MTL files; when empty, they get a standard one.
    HvString m_sComment;

    // Copies the texture files beside the OBJ file. Otherwise the MTL file names them by their full paths.
    bool m_bCopyTextures = false;

    std::int32_t m_nReserved = 0;

    // Fills m_pObjDb, which is made when it is empty, and saves that when there is a path. Otherwise the text is
    // written as the geometry arrives.
    bool m_bFillObjDb = false;
    HvObjDbPtr m_pObjDb;
};

}  // namespace Facetry
