#include "drawing/DrawingExport.h"

#include <db/HvDbBaseDatabasePE.h>
#include <gs/HvGsBaseModule.h>
#include <root/HvError.h>

#include "drawing/HvObjDbFiller.h"
#include "drawing/HvObjFileExporter.h"

namespace Facetry {
namespace {

constexpr HvGsDCRect kDeviceRectangle{{0, 1000}, {1000, 0}};

struct GraphicsScope {
    GraphicsScope() { hvgsInitialize(); }
    ~GraphicsScope() { hvgsUninitialize(); }
    GraphicsScope(const GraphicsScope&) = delete;
    GraphicsScope& operator=(const GraphicsScope&) = delete;
};

class StubVectorizeDevice : public HvGsBaseVectorizeDevice {};

class StubObjDeviceModule : public HvGsBaseModule {
public:
    void setJob(ExportJob& job) { m_job = &job; }

private:
    HvGsDevicePtr makeDevice() override { return HvRxObjectImpl<StubVectorizeDevice>::createObject(); }

    HvGsViewPtr makeView() override {
        if (m_job->fillsDatabase()) return HvRxObjectImpl<HvObjDbFiller>::createObject(*m_job);
        return HvRxObjectImpl<HvObjFileExporter>::createObject(*m_job);
    }

    HvGsDevicePtr makeBitmapDevice() override { return {}; }
    HvGsViewPtr makeBitmapView() override { return {}; }

    ExportJob* m_job = nullptr;
};

// `setUp` gives the device its views, and returns the device to use.
template <class SetUp>
HvResult run(ExportJob& job, const HvString& streamHeader, SetUp setUp) {
    const HvDbBaseDatabasePEPtr extension = HvDbBaseDatabasePE::cast(job.drawing);
    if (!extension) throw HvError_NotThatKindOfClass();
    if (!job.fillsDatabase()) job.note(job.obtainObjStream(streamHeader));
    if (job.result != eOk) return job.result;

    const GraphicsScope graphics;
    const auto factory = HvRxPseudoStaticModule<StubObjDeviceModule>::createModule(L"StubObjDeviceModule");
    factory->setJob(job);
    const HvGsDevicePtr device = setUp(*extension, factory->createDevice(), extension->createGiContext(job.drawing));
    if (device->numViews() == 0) {
        if (job.stream) job.stream->flush();
        return eNothingToWrite;
    }
    device->onSize(kDeviceRectangle);
    device->update();
    return job.result;
}

}  // namespace

HvResult exportDrawingToObjFile(HvRxObject* drawing, const HvString& path, HvObjExportOptions* options) try {
    ExportJob job{drawing, FilePath(path), options};
    return run(job, job.commentOr(kObjHeader), std::mem_fn(&HvDbBaseDatabasePE::setupViews));
} catch (const HvError& error) {
    if (error.code() != eWriteFailed) throw;
    return eWriteFailed;
}

HvResult exportDrawingToObjDb(HvRxObject* drawing, const HvGiDrawable* drawable, const HvString& path,
                              HvObjExportOptions* options) try {
    ExportJob job{drawing, FilePath(path), options};
    return run(job, kObjHeader, [drawable](const HvDbBaseDatabasePE&, HvGsDevicePtr device, HvGiContext* context) {
        const HvGsViewPtr view = device->createView();
        view->setMode(kFlatShaded);
        view->setView(HvGePoint3d::kOrigin, {0, 1, 0}, HvGeVector3d::kXAxis, 1, 1);
        device->addView(view);
        if (drawable) view->add(drawable);
        device->setUserGiContext(context);
        return device;
    });
} catch (const HvError& error) {
    return error.code();
} catch (...) {
    return eGeneralFailure;
}

}  // namespace Facetry
