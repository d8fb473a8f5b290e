/*
 * Runs a drawing through the vectorizer with a device that draws nothing itself, while its views
 * write OBJ text or fill an object database. Both entry points go through run(), which sets up a
 * module with the job that the views share, opens the text stream if one is needed, and lets the
 * caller's function attach the views. A single update() then does the drawing. The first failure
 * noted in the job becomes the result, and the entry points differ in which exceptions they let
 * out.
 */
#include "drawing/DrawingExport.h"

#include <db/HvDbBaseDatabasePE.h>
#include <gs/HvGsBaseModule.h>
#include <root/HvError.h>

#include "drawing/HvObjDbFiller.h"
#include "drawing/HvObjFileExporter.h"

namespace Facetry {
namespace {

constexpr HvGsDCRect kDeviceRectangle{{0, 1000}, {1000, 0}};

// Pairs the two calls on every way out of run(), exceptions included. A copy would uninitialize
// twice, hence the deleted members.
struct GraphicsScope {
    GraphicsScope() { hvgsInitialize(); }
    ~GraphicsScope() { hvgsUninitialize(); }
    GraphicsScope(const GraphicsScope&) = delete;
    GraphicsScope& operator=(const GraphicsScope&) = delete;
};

class StubVectorizeDevice : public HvGsBaseVectorizeDevice {};

// Holds what the views of one export share.
class StubObjDeviceModule : public HvGsBaseModule {
public:
    void setPathFile(const HvString& path) { m_job.m_sPathFile = FilePath(path); }
    void setDatabase(HvRxObject* drawing) { m_job.m_pDb = drawing; }
    void setOptions(HvObjExportOptions* options) { m_job.m_pOptions = options; }

    ExportJob& job() { return m_job; }

private:
    HvGsDevicePtr makeDevice() override { return HvRxObjectImpl<StubVectorizeDevice>::createObject(); }

    // The choice rests on the options, so setOptions() has to come before the first view is made.
    // Without options the views stream text.
    HvGsViewPtr makeView() override {
        if (m_job.fillsDatabase()) return HvRxObjectImpl<HvObjDbFiller>::createObject(m_job);
        return HvRxObjectImpl<HvObjFileExporter>::createObject(m_job);
    }

    HvGsDevicePtr makeBitmapDevice() override { return {}; }
    HvGsViewPtr makeBitmapView() override { return {}; }

    ExportJob m_job;
};

// `setUp` gives the device its views, and returns the device to use. Streamed text is headed by `streamComment`, or
// by the comment of the options.
template <class SetUp>
HvResult run(HvRxObject* drawing, const HvString& path, HvObjExportOptions* options, const wchar_t* streamComment,
             SetUp setUp) {
    const HvDbBaseDatabasePEPtr extension = HvDbBaseDatabasePE::cast(drawing);
    if (!extension) throw HvError_NotThatKindOfClass();

    // Declared before the module and the device, so that it is destroyed after them and they are
    // released while the graphics system is still up.
    const GraphicsScope graphics;
    const auto module = HvRxPseudoStaticModule<StubObjDeviceModule>::createModule(L"StubObjDeviceModule");
    module->setPathFile(path);
    module->setDatabase(drawing);
    module->setOptions(options);
    ExportJob& job = module->job();
    // The stream must be open before any view writes to it. When a database is filled no file is
    // made here; HvObjDbFiller writes one after its last view if there is a path.
    if (!job.fillsDatabase()) job.note(job.obtainObjStream(streamComment ? streamComment : job.commentOr(kObjHeader)));
    // A file that cannot be opened ends the export before any view is set up.
    if (job.m_result != eOk) return job.m_result;

    const HvGsDevicePtr device = setUp(*extension, module->createDevice(), extension->createGiContext(drawing));
    // The heading is already in the stream by now, so it is flushed although no geometry follows.
    if (device->numViews() == 0) {
        if (job.m_pStream) job.m_pStream->flush();
        return eNothingToWrite;
    }
    device->onSize(kDeviceRectangle);
    device->update();
    return job.m_result;
}

}  // namespace

HvResult exportDrawingToObjFile(HvRxObject* drawing, const HvString& path, HvObjExportOptions* options) try {
    // The member function takes the extension, the device and the context, just what run() passes
    // to `setUp`. The null comment leaves the heading to the options, or to kObjHeader.
    return run(drawing, path, options, nullptr, std::mem_fn(&HvDbBaseDatabasePE::setupViews));
} catch (const HvError& error) {
    if (error.code() != eWriteFailed) throw;
    return eWriteFailed;
}

HvResult exportDrawingToObjDb(HvRxObject* drawing, const HvGiDrawable* drawable, const HvString& path,
                              HvObjExportOptions* options) try {
    return run(drawing, path, options, kObjHeader,
               [drawable](const HvDbBaseDatabasePE&, HvGsDevicePtr device, HvGiContext* context) {
                   const HvGsViewPtr view = device->createView();
                   view->setMode(kFlatShaded);
                   view->setView(HvGePoint3d::kOrigin, {0, 1, 0}, HvGeVector3d::kXAxis, 1, 1);
                   device->addView(view);
                   // Without a drawable the view is still there, so the check for views in run()
                   // passes and the device is updated.
                   if (drawable) view->add(drawable);
                   device->setUserGiContext(context);
                   return device;
               });
} catch (const HvError& error) {
    return error.code();
} catch (...) {
    // Whatever is not an HvError, such as std::bad_alloc, has no code to hand on.
    return eGeneralFailure;
}

}  // namespace Facetry
