#pragma once

#include "drawing/StubVectorizeView.h"

namespace Facetry {

// The material side of a view: turns the drawing's materials and images into materials of the job's library.
class HvMtlDbExporter : public StubVectorizeView {
public:
    using StubVectorizeView::StubVectorizeView;

protected:
    HvMtlDbImpl& library() const { return *job().m_pMtlDb; }

    // Makes the material, which may be empty, the current one.
    virtual void emitMaterialUse(HvMtlImplPtr material) { library().setCurrentMaterial(std::move(material)); }

    // The same for a material of the drawing, unless it is current. It may change the traits. A null or unknown id
    // gives no material.
    void useMaterial(HvDbStub* id);

    // Makes a material that shows the image current. An image without a file is first saved in the current folder; when
    // that fails there is no material.
    void saveEmbeddedTexture(const HvGiRasterImage& image);

    HvGiMaterialItemPtr fillMaterialCache(HvGiMaterialItemPtr previous, HvDbStub* id,
                                          const HvGiMaterialTraitsData& traits) override;

private:
    HvString textureFileOf(const HvGiRasterImage& image);
    void createTextureMaterial(const HvString& path);
    HvString freeMaterialName(const HvString& suffix) const;
};

}  // namespace Facetry
