#pragma once

#include <db/HvDbBaseDatabasePE.h>
#include <gs/HvGsDevice.h>

#include <unordered_map>

// A camera that a drawing remembers; see HvGsView.
struct HvDbSavedView {
    HvGePoint3d position{0, 0, 1};
    HvGePoint3d target{};
    HvGeVector3d up = HvGeVector3d::kYAxis;
    double fieldWidth = 1;
    double fieldHeight = 1;
    HvGsView::Projection projection = HvGsView::kParallel;
    HvGiRenderMode mode = kFlatShaded;
    HvGePoint2d lowerLeft{};
    HvGePoint2d upperRight{1, 1};
};

// A drawing database in memory. Its class has the protocol extension HvDbBaseDatabasePE.
class HV_EXPORT HvDbDrawing : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvDbDrawing);

    // Throws eInvalidInput for an empty pointer.
    void add(HvGiDrawablePtr drawable);
    const HvArray<HvGiDrawablePtr>& drawables() const { return m_drawables; }

    // No other material of the process ever has the same id, so a cache may outlive the drawing.
    HvDbStub* addMaterial(const HvGiMaterialTraitsData& material);

    // Null for an id that is not this drawing's.
    const HvGiMaterialTraitsData* material(HvDbStub* id) const;

    // At first there is one. Each shows all the drawables.
    const HvArray<HvDbSavedView>& savedViews() const { return m_savedViews; }
    void setSavedViews(const HvArray<HvDbSavedView>& views) { m_savedViews = views; }

    // The drawing's own, unless the host lends others that outlive it.
    HvDbBaseHostAppServices* appServices() { return m_lentServices ? m_lentServices : &m_ownServices; }
    void setAppServices(HvDbBaseHostAppServices* services) { m_lentServices = services; }

private:
    HvArray<HvGiDrawablePtr> m_drawables;
    std::unordered_map<HvDbStub*, HvGiMaterialTraitsData> m_materials;
    HvArray<HvDbSavedView> m_savedViews{HvDbSavedView()};
    HvDbBaseHostAppServices m_ownServices;
    HvDbBaseHostAppServices* m_lentServices = nullptr;
};

using HvDbDrawingPtr = HvSmartPtr<HvDbDrawing>;
