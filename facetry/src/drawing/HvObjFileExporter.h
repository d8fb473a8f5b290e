#pragma once

#include "drawing/HvObjVectorizer.h"

namespace Facetry {

// Writes OBJ text into the job's open stream as the geometry arrives, and the MTL file at the end.
class HvObjFileExporter : public HvObjVectorizer {
public:
    using HvObjVectorizer::HvObjVectorizer;

    void endViewVectorization() override;

private:
    int nextObjectNumber() override { return ++m_nObjects; }
    void emitMaterialUse(HvMtlImplPtr material) override;
    void emitGroup(const HvString& name) override { out().writeHeading("g", name); }
    void emitPolyline(HvGiPoints points) override;
    void emitShellFaces(const CapturedShell& shell) override;
    void emitNurbsCurve(const HvGeNurbCurve3d& curve) override;
    void emitPolygon(HvGiPoints points, std::span<const HvGePoint2d> textureCoordinates) override;

    TextWriter& out() const { return *job().m_pStream; }
    HvResult saveMaterials() const;

    int m_nObjects = 0;
};

}  // namespace Facetry
