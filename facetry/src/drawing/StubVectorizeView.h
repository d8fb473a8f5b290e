#pragma once

#include <gi/HvGiGeometrySimplifier.h>
#include <gs/HvGsBaseMaterialView.h>

#include "drawing/ExportJob.h"

namespace Facetry {

// A view that is the end of its own conveyor, and so receives the whole drawing, unclipped and in world coordinates.
class StubVectorizeView : public HvGsBaseMaterialView, public HvGiGeometrySimplifier {
public:
    // The job outlives the view.
    explicit StubVectorizeView(ExportJob& job) : m_job(job) {}

    void beginViewVectorization() override {
        HvGsBaseVectorizer::beginViewVectorization();
        setEyeToOutputTransform(getEyeToWorldTransform());
        setDrawContext(this);
        output().setDestGeometry(*this);
    }

protected:
    ExportJob& job() const { return m_job; }

    // What all views have gathered is saved once, at the end of this one.
    bool isLastView() const { return device()->viewAt(device()->numViews() - 1) == this; }

private:
    ExportJob& m_job;
};

}  // namespace Facetry
