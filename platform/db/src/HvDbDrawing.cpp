/*
 * Keeps a drawing's contents and connects them to the graphics system. The protocol extension,
 * attached to the drawing's class while static objects are built, makes a context that holds the
 * drawing, and then fills a device with views from it. Materials are looked up later, through the
 * context, by the ids that addMaterial gave out.
 */
#include <db/HvDbDrawing.h>
#include <root/HvError.h>

HVRX_DEFINE_MEMBERS(HvDbBaseDatabasePE, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvDbDrawing, HvRxObject, HvDbDrawing);

namespace {

// Refuses null, and returns a counted pointer, which is how DrawingContext comes to keep the
// drawing alive.
HvDbDrawingPtr drawingOf(HvRxObject* database) {
    if (!database) throw HvError(eInvalidInput);
    return HvDbDrawingPtr(HvRxObjectPtr(database));
}

class DrawingContext : public HvGiContext {
public:
    explicit DrawingContext(HvDbDrawingPtr drawing) : m_drawing(std::move(drawing)) {}

    HvRxObject* database() const override { return m_drawing; }
    const HvGiMaterialTraitsData* openMaterial(HvDbStub* id) const override { return m_drawing->material(id); }

private:
    HvDbDrawingPtr m_drawing;
};

class DrawingPE : public HvDbBaseDatabasePE {
public:
    HvDbBaseHostAppServices* appServices(HvRxObject* database) const override {
        return drawingOf(database)->appServices();
    }

    HvGiContextPtr createGiContext(HvRxObject* database) const override {
        return HvRxObjectImpl<DrawingContext>::createObject(drawingOf(database));
    }

    HvGsDevicePtr setupViews(HvGsDevice* device, HvGiContext* context) const override {
        if (!device || !context) throw HvError(eInvalidInput);
        // The drawing is taken from the context, so the views and the materials come from the same
        // one.
        const HvDbDrawingPtr drawing = drawingOf(context->database());
        device->setUserGiContext(context);
        for (const HvDbSavedView& saved : drawing->savedViews()) {
            const HvGsViewPtr view = device->createView();
            device->addView(view);
            view->setView(saved.position, saved.target, saved.up, saved.fieldWidth, saved.fieldHeight,
                          saved.projection);
            view->setMode(saved.mode);
            view->setViewport(saved.lowerLeft, saved.upperRight);
            // Hands over the drawables present now. A later HvDbDrawing::add reaches only the
            // drawing's own list, not these views.
            for (const HvGiDrawablePtr& drawable : drawing->drawables()) view->add(drawable);
        }
        return device;
    }
};

// The base is constructed first, with both classes, before the body uses their descriptors.
const struct Classes : HvRxPermanentClasses<HvDbBaseDatabasePE, HvDbDrawing> {
    Classes() { HvDbDrawing::desc()->addX(HvDbBaseDatabasePE::desc(), HvRxObjectImpl<DrawingPE>::createObject()); }
} kClasses;

}  // namespace

void HvDbDrawing::add(HvGiDrawablePtr drawable) {
    if (!drawable) throw HvError(eInvalidInput);
    m_drawables.append(std::move(drawable));
}

HvDbStub* HvDbDrawing::addMaterial(const HvGiMaterialTraitsData& material) {
    // One counter serves all drawings, and is atomic because they may be on different threads. The
    // first id is 1, so none is null. An id is a number in the form of a pointer and must never be
    // dereferenced.
    static std::atomic<std::uintptr_t> lastId = 0;
    return m_materials.emplace(reinterpret_cast<HvDbStub*>(++lastId), material).first->first;
}

const HvGiMaterialTraitsData* HvDbDrawing::material(HvDbStub* id) const {
    const auto found = m_materials.find(id);
    // Later insertions do not move the elements of an unordered_map, and nothing here erases one,
    // so the pointer holds as long as the drawing.
    return found == m_materials.end() ? nullptr : &found->second;
}
