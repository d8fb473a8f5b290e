// Devices of the module as a host makes them, and what their pictures hold.
#pragma once

#include <db/HvDbEntity.h>
#include <gi/HvGiColorConverter.h>
#include <root/HvRxDynamicLinker.h>
#include <root/HvVariant.h>

#include "device/ExBitmapDevice.h"
#include "raster/Color.h"

namespace rendering {

inline HvDbEntityPtr filled(const HvArray<HvGePoint3d>& corners, HvCmEntityColor color = {255, 255, 255},
                            std::uint8_t alpha = kHvOpaque) {
    return HvDbEntity::polygon(corners, {.trueColor = color, .alpha = alpha, .fillType = kHvGiFillAlways});
}

inline HvGsBaseModulePtr rastelle() {
    static const bool linked = (hvrxDynamicLinker()->addLinkedModule(L"Rastelle", &hvrxCreateModuleObject), true);
    static_cast<void>(linked);
    return HvGsBaseModule::cast(hvrxDynamicLinker()->loadModule(L"Rastelle").get());
}

inline void setProperty(HvGsDevice& device, const wchar_t* name, HvVariant value) {
    device.properties()->putAt(name, HvRxVariant::box(std::move(value)));
}

inline HvVariant property(HvGsDevice& device, const wchar_t* name) {
    return HvRxVariant::unbox(device.properties()->getAt(name).get());
}

// A converter that trades red for blue, in backgrounds too when it is made so.
class SwapRedAndBlue : public HvGiColorConverter {
public:
    explicit SwapRedAndBlue(bool backgrounds) : m_backgrounds(backgrounds) {}
    HvColorRef convert(HvColorRef c) const override { return hvRgba(hvBlue(c), hvGreen(c), hvRed(c), hvAlpha(c)); }
    bool convertsBackground() const override { return m_backgrounds; }

private:
    bool m_backgrounds;
};

// An offscreen device of that size with one view, whose field is the device in pixels seen from above.
struct Scene {
    explicit Scene(std::int32_t width, std::int32_t height, HvColorRef background = hvRgba(0, 0, 0))
        : device(rastelle()->createBitmapDevice()), view(device->createView()) {
        device->onSize({{0, height}, {width, 0}});
        device->setBackgroundColor(background);
        device->addView(view.get());
        view->setView({width / 2.0, height / 2.0, 100}, {width / 2.0, height / 2.0, 0}, {0, 1, 0}, width, height);
    }

    // The point that falls on pixel (x, yDown) of a triangle.
    HvGePoint3d point(double x, double yDown, double z = 0) const { return {x, device->height() - yDown, z}; }

    // The corners of the pixels from (left, top) to (right, bottom), both included, as a face fills them.
    HvArray<HvGePoint3d> box(double left, double top, double right, double bottom) const {
        return {point(left, top), point(right, top), point(right, bottom), point(left, bottom)};
    }

    ExBitmapDevice& bitmap() const { return dynamic_cast<ExBitmapDevice&>(*device); }

    void add(const HvDbEntityPtr& drawable) const { view->add(drawable.get()); }

    // Row 0 is the top of the picture.
    raster::Color at(std::int32_t x, std::int32_t yDown) const {
        const raster::FrameBuffer& frame = bitmap().frame();
        const std::uint8_t* pixel =
            frame.scanLines() + (frame.height() - 1 - yDown) * frame.scanLineSize() + std::size_t(x) * 3;
        return raster::makeColor(pixel[2], pixel[1], pixel[0]);
    }

    int count(raster::Color color) const {
        int found = 0;
        for (std::int32_t y = 0; y < bitmap().frame().height(); ++y) {
            for (std::int32_t x = 0; x < bitmap().frame().width(); ++x) found += at(x, y) == color;
        }
        return found;
    }

    HvGsDevicePtr device;
    HvGsViewPtr view;
};

}  // namespace rendering
