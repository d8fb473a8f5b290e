#pragma once

#include <gi/HvGiConveyorGeometry.h>

// Draws straight onto a device, in its coordinates and past the conveyor. Only the operations that the flags name are
// called.
class HV_EXPORT HvGsPropertiesDirectRenderOutput {
public:
    using Colors = std::span<const HvCmEntityColor>;  // one for each corner

    enum Operation : std::uint32_t {
        kDirectPoint = 1 << 0,
        kDirectLine = 1 << 1,
        kDirectPolyline = 1 << 2,
        kDirectTriangle = 1 << 3,
        kDirectShadedTriangle = 1 << 4,
        kDirectPolygon = 1 << 5,
        kDirectShadedPolygon = 1 << 6,
        kDirectImage = 1 << 7,
    };

    virtual ~HvGsPropertiesDirectRenderOutput() = default;

    virtual std::uint32_t directRenderOutputFlags() const = 0;

    virtual void directRenderOutputPoint(const HvGePoint3d& point, HvCmEntityColor color) = 0;
    virtual void directRenderOutputLine(const HvGePoint3d& from, const HvGePoint3d& to, HvCmEntityColor color) = 0;
    virtual void directRenderOutputPolyline(HvGiPoints points, HvCmEntityColor color) = 0;
    virtual void directRenderOutputTriangle(HvGiPoints corners, HvCmEntityColor color) = 0;
    virtual void directRenderOutputShadedTriangle(HvGiPoints corners, Colors colors) = 0;

    // Both are convex.
    virtual void directRenderOutputPolygon(HvGiPoints corners, HvCmEntityColor color) = 0;
    virtual void directRenderOutputShadedPolygon(HvGiPoints corners, Colors colors) = 0;

    // Four corners, counter-clockwise from the lower left. Without texture coordinates the image fills them once.
    virtual void directRenderOutputImage(const HvGiRasterImage* image, HvGiPoints corners,
                                         std::span<const HvGePoint2d> textureCoords) = 0;
};
