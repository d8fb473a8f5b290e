#pragma once

#include <facetry/HvMtlExport.h>

#include "material/HvMtlDbImpl.h"
#include "text/PendingFile.h"

#include <memory>

namespace Facetry {

class HvMtlExportImpl : public HvMtlExport {
public:
    HVRX_DECLARE_MEMBERS(HvMtlExportImpl);

    void setMtlDb(HvMtlDbPtr library) override { m_library = library; }
    HvMtlDbPtr mtlDb() const override { return m_library; }
    HvResult exportStream(const HvStreamBufPtr& stream, const HvString& comment) override;
    HvResult exportFile(const HvString& path, const HvString& comment) override;

    // Writes the library as exportFile does, but leaves it to the caller to put the file in place.
    HvResult prepareFile(const HvString& path, const HvString& comment, std::unique_ptr<PendingFile>& file);

private:
    bool hasMaterials() const { return m_library && m_library->materialCount() != 0; }

    HvMtlDbImplPtr m_library;
};

}  // namespace Facetry
