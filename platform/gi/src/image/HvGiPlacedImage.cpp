/*
 * Outlines a placed image in pixel coordinates, where whole numbers are pixel centres, and maps
 * such coordinates into space.
 */
#include <gi/HvGiConveyorGeometry.h>

HvArray<HvGePoint2d> HvGiPlacedImage::outline() const {
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0 || boundary.size() == 1) return {};
    if (boundary.size() > 2) return {boundary.data(), boundary.data() + boundary.size()};
    const HvGePoint2d a = boundary.empty() ? HvGePoint2d(-0.5, -0.5) : boundary[0];
    const HvGePoint2d b = boundary.empty() ? a + HvGeVector2d(image->pixelWidth(), image->pixelHeight()) : boundary[1];
    return {a, {a.x, b.y}, b, {b.x, a.y}};
}

HvGePoint3d HvGiPlacedImage::pointAt(const HvGePoint2d& pixel) const {
    // Pixel y runs against `v`: (-0.5, height - 0.5) lands on `origin`.
    return origin + (u * (pixel.x + 0.5) + v * (image->pixelHeight() - 0.5 - pixel.y));
}
