#pragma once

#include "database/HvObjDbImpl.h"
#include "drawing/HvObjVectorizer.h"

namespace Facetry {

// Adds the drawing to the database of the job's options, and saves that when the job has a path.
class HvObjDbFiller : public HvObjVectorizer {
public:
    using HvObjVectorizer::HvObjVectorizer;

    void beginViewVectorization() override;
    void endViewVectorization() override;

private:
    int nextObjectNumber() override { return static_cast<int>(m_database->groups().size()); }
    void emitGroup(const HvString& name) override { m_database->addGroup(name); }
    void emitPolyline(HvGiPoints points) override;
    void emitShellFaces(const CapturedShell& shell) override;
    void emitNurbsCurve(const HvGeNurbCurve3d& curve) override;
    void emitPolygon(HvGiPoints points, std::span<const HvGePoint2d> textureCoordinates) override;

    HvResult save() const;

    HvObjDbImplPtr m_database;
};

}  // namespace Facetry
