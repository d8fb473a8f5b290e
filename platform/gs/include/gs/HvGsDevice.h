#pragma once

#include <gs/HvGsView.h>
#include <root/HvRxDictionary.h>

#include <vector>

// Geometry that a device has kept from earlier updates.
class HV_EXPORT HvGsModel : public HvRxObject {};

// Something that views are drawn on. It is used by one thread at a time.
//
// A class that is a device and also an image or a dictionary overrides isA and queryX to answer for each of its faces.
class HV_EXPORT HvGsDevice : public virtual HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGsDevice);

    ~HvGsDevice() override;

    // The device's settings; empty when it has none.
    virtual HvRxDictionaryPtr properties() { return {}; }

    // Draws every view, unless the device is valid. It is valid afterwards, unless something threw. `updated` receives
    // the rectangle that was drawn.
    virtual void update(HvGsDCRect* updated = nullptr) = 0;
    bool isValid() const { return m_isValid; }
    void invalidate() { m_isValid = false; }

    // The view knows its device at once, and is drawn once it has been added.
    HvGsViewPtr createView();

    // The device owns its views, and draws them in order. Throws eInvalidInput for a view that it did not create, or
    // that it has already.
    void addView(HvGsView* view);
    bool eraseView(HvGsView* view);
    int numViews() const { return static_cast<int>(m_views.size()); }
    HvGsView* viewAt(int index) const { return m_views[index]; }

    // Throws eOutOfRange when the width or the height does not fit 32 bits.
    void onSize(const HvGsDCRect& outputRect);
    const HvGsDCRect& outputRect() const { return m_outputRect; }
    std::int32_t width() const { return std::abs(m_outputRect.m_max.x - m_outputRect.m_min.x); }
    std::int32_t height() const { return std::abs(m_outputRect.m_max.y - m_outputRect.m_min.y); }

    // Opaque black at first.
    HvColorRef getBackgroundColor() const { return m_background; }
    void setBackgroundColor(HvColorRef color);

    // The colours of indices; at first the standard 256. It is never empty: an empty one throws eInvalidInput.
    const HvArray<HvColorRef>& logicalPalette() const { return m_palette; }
    void setLogicalPalette(const HvArray<HvColorRef>& palette);

    // Never null: a device that is given none has one with the default options.
    HvGiContext* userGiContext() const { return m_context; }
    void setUserGiContext(HvGiContext* context);

    // Empty when the device keeps no geometry.
    virtual HvSmartPtr<HvGsModel> createModel() { return {}; }

    // The pixels of a region. Throws eNotImplemented where the device has none.
    virtual void getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region);

protected:
    HvGsDevice();

    virtual HvGsViewPtr makeDeviceView() = 0;

    // Vectorizes each view, and then marks the device valid.
    void drawViews();

private:
    friend class HvGsView;

    std::vector<HvGsView*> m_createdViews;  // those that point back here, added or not
    HvArray<HvGsViewPtr> m_views;
    HvGsDCRect m_outputRect;
    HvColorRef m_background = hvRgba(0, 0, 0);
    HvArray<HvColorRef> m_palette;
    HvGiContextPtr m_context;
    bool m_isValid = false;
};

using HvGsDevicePtr = HvSmartPtr<HvGsDevice>;
