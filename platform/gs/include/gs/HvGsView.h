#pragma once

#include <gi/HvGiDrawable.h>
#include <gs/HvGsDCRect.h>

#include <variant>

class HvGsDevice;

// What lies behind the drawables of a view: the device's own background, one colour, a gradient or an image.
struct HvGsGradient {
    HvCmEntityColor bottom, top;
};
using HvGsBackground = std::variant<std::monostate, HvCmEntityColor, HvGsGradient, HvGiRasterImagePtr>;

// A camera on some drawables, and the part of a device that shows them. Every change invalidates the device.
class HV_EXPORT HvGsView : public virtual HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGsView);

    enum Projection { kParallel = 0, kPerspective = 1 };

    ~HvGsView() override;

    // The device that made the view; null once that is gone.
    HvGsDevice* device() const { return m_device; }

    // For a change within a drawable, which the view cannot see.
    void invalidate();

    // The view keeps a reference. Later drawables paint over earlier ones.
    void add(const HvGiDrawable* drawable);
    void eraseAll();
    const HvArray<HvSmartPtr<const HvGiDrawable>>& drawables() const { return m_drawables; }

    // The field is what is seen at the target; it is stretched to fill the viewport. Throws eInvalidInput unless the
    // position is apart from the target, `up` is across the line of sight and the field has a size. At first the camera
    // looks down the z axis at a field of 1 by 1 about the origin.
    void setView(const HvGePoint3d& position, const HvGePoint3d& target, const HvGeVector3d& up, double fieldWidth,
                 double fieldHeight, Projection projection = kParallel);
    const HvGePoint3d& position() const { return m_position; }
    const HvGePoint3d& target() const { return m_target; }
    const HvGeVector3d& upVector() const { return m_up; }
    double fieldWidth() const { return m_fieldWidth; }
    double fieldHeight() const { return m_fieldHeight; }
    bool isPerspective() const { return m_projection == kPerspective; }
    double focalLength() const { return m_position.distanceTo(m_target); }

    // Moves the camera so that the drawables fill that share of the viewport, undistorted. It keeps its direction and,
    // in perspective, its vertical angle of view. The device must have its size. False when there is nothing to see.
    bool zoomExtents(double share = 0.9);

    HvGeMatrix3d eyeToWorldMatrix() const;
    HvGeMatrix3d worldToEyeMatrix() const;

    // With the perspective in it. Device z is 0 at the target, and on the scale of pixels.
    HvGeMatrix3d eyeToScreenMatrix() const;

    virtual void setMode(HvGiRenderMode mode) { change(m_mode, mode); }
    HvGiRenderMode mode() const { return m_mode; }

    // Planes of eye space: what is kept has back <= z <= front.
    void setFrontClip(std::optional<double> z) { change(m_frontClip, z); }
    void setBackClip(std::optional<double> z) { change(m_backClip, z); }
    bool isFrontClipped() const { return m_frontClip.has_value(); }
    bool isBackClipped() const { return m_backClip.has_value(); }
    double frontClip() const { return m_frontClip.value_or(0); }
    double backClip() const { return m_backClip.value_or(0); }

    // As fractions of the device, from its lower-left corner; at first all of it. Throws eInvalidInput unless finite.
    void setViewport(const HvGePoint2d& lowerLeft, const HvGePoint2d& upperRight);
    void getViewport(HvGePoint2d& lowerLeft, HvGePoint2d& upperRight) const;

    // In the sense of the device's output rectangle. Throws eOutOfRange beyond 32 bits.
    void getViewport(HvGsDCRect& rectangle) const;

    // A boundary within the viewport, in device coordinates: the count of points of each contour, and all the points.
    // Throws eInvalidInput when they do not agree. No contours is no boundary.
    void setViewportClipRegion(const HvArray<std::int32_t>& counts, const HvArray<HvGePoint2d>& points);
    void viewportClipRegion(HvArray<std::int32_t>& counts, HvArray<HvGePoint2d>& points) const;
    bool isNonRectClipped() const { return !m_contourCounts.empty(); }

    // A line around the viewport.
    void setFrameColor(std::optional<HvCmEntityColor> color) { change(m_frameColor, color); }
    std::optional<HvCmEntityColor> frameColor() const { return m_frameColor; }

    void setBackground(const HvGsBackground& background) { change(m_background, background); }
    const HvGsBackground& background() const { return m_background; }

    // Pixels for each hundredth of a millimetre of line weight; at first those of a screen of 96 dots per inch.
    void setLineweightToDcScale(double scale) { change(m_lineweightScale, scale); }
    double lineweightToDcScale() const { return m_lineweightScale; }

    // See the two options of HvGiContext.
    void setSmoothLines(bool smooth) { change(m_wantsSmoothLines, smooth); }
    bool wantsSmoothLines() const { return m_wantsSmoothLines; }
    void setPlotTransparency(bool shown) { change(m_isPlotTransparency, shown); }
    bool isPlotTransparency() const { return m_isPlotTransparency; }

    // The pixels of this view within a region of the device. Throws eNotImplemented where the device has none.
    virtual void getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region);

protected:
    // Draws the view once.
    virtual void vectorize() = 0;

private:
    friend class HvGsDevice;

    template <class T>
    void change(T& member, const T& value) {
        member = value;
        invalidate();
    }

    // Where a fraction of the device lies on it.
    HvGePoint2d onDevice(const HvGePoint2d& fraction) const;

    HvGsDevice* m_device = nullptr;
    HvArray<HvSmartPtr<const HvGiDrawable>> m_drawables;
    HvGePoint3d m_position{0, 0, 1};
    HvGePoint3d m_target;
    HvGeVector3d m_up = HvGeVector3d::kYAxis;
    double m_fieldWidth = 1;
    double m_fieldHeight = 1;
    Projection m_projection = kParallel;
    HvGiRenderMode m_mode = kWireframe2d;
    std::optional<double> m_frontClip;
    std::optional<double> m_backClip;
    HvGePoint2d m_lowerLeft;
    HvGePoint2d m_upperRight{1, 1};
    HvArray<std::int32_t> m_contourCounts;
    HvArray<HvGePoint2d> m_contourPoints;
    std::optional<HvCmEntityColor> m_frameColor;
    HvGsBackground m_background;
    double m_lineweightScale = 96.0 / 2540;
    bool m_wantsSmoothLines = false;
    bool m_isPlotTransparency = false;
};

using HvGsViewPtr = HvSmartPtr<HvGsView>;
