#pragma once

#include <facetry/HvMtlImport.h>

#include "material/HvMtlDbImpl.h"

namespace Facetry {

class HvMtlImportImpl : public HvMtlImport {
public:
    HVRX_DECLARE_MEMBERS(HvMtlImportImpl);

    HvMtlDbPtr mtlDb() const override { return m_library; }
    HvResult importStream(HvStreamBuf* stream) override;
    HvResult importFile(const HvString& path) override;

    // Adds what the reader reads to the store of that library, from which moveMaterialsFrom then takes it without a
    // copy. Only before the first import.
    void fillStoreOf(const HvMtlDbImpl& library);

    // Only after an import that succeeded.
    HvMtlDbImpl& library() const { return *m_library; }

private:
    HvMtlDbImplPtr m_library;
    HvString m_folder;
};

}  // namespace Facetry
