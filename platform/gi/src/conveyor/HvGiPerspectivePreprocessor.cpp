#include <gi/HvGiPerspectivePreprocessor.h>

#include "surface/Triangulation.h"

namespace {

constexpr int kMaxSplits = 12;

// A device prepares an image anew for each triangle, so whatever work that takes is done here, once. A 1-bit image
// keeps its style, for only the device knows its two colours.
HvGiRasterImagePtr preparedCopy(HvGiPlacedImage& placed, HvColorRef background) {
    const HvGiRasterImage& image = *placed.image;
    if (image.colorDepth() != 1 && (placed.style.changesColors() || image.colorDepth() == 16)) {
        const HvGiImageStyle style = std::exchange(placed.style, {.transparency = placed.style.transparency});
        return image.convert({.colorDepth = style.transparency ? 32u : 24u}, style, background);
    }
    return image.scanLines() ? nullptr : HvGiRasterImagePtr(image.clone());
}

}  // namespace

void HvGiPerspectivePreprocessor::nurbsProc(const HvGeNurbCurve3d& curve) {
    m_isEnabled ? next().polylineProc(curve.flattened(eyeDeviation())) : next().nurbsProc(curve);
}

void HvGiPerspectivePreprocessor::rasterImageProc(const HvGiPlacedImage& placed) {
    if (!m_isEnabled) return next().rasterImageProc(placed);
    if (!placed.image) return;
    HvGiPlacedImage piece = placed;
    const HvGiRasterImagePtr copy = preparedCopy(piece, conveyorContext().paletteColor(0));
    if (copy) piece.image = copy;

    const gi::TriangleShell triangles = gi::triangulateOutline(piece, conveyorContext());
    gi::forEachLoop(triangles.shell().faceList, [&](gi::Indices corners, bool) {
        const auto pixel = [&](int i) { return triangles.vertex(corners[i]).xy(); };
        subdivide(piece, {pixel(0), pixel(1), pixel(2)}, kMaxSplits);
    });
}

// Halves the edge whose middle a flat mapping would misplace most. Whether an edge is halved depends on that edge
// alone, so neighbours agree and leave no cracks.
void HvGiPerspectivePreprocessor::subdivide(HvGiPlacedImage placed, std::array<HvGePoint2d, 3> corners,
                                            int splitsLeft) {
    const auto onDevice = [&](const HvGePoint2d& pixel) {
        return (conveyorContext().getEyeToDeviceTransform() * placed.pointAt(pixel)).xy();
    };
    const auto middleOf = [](const HvGePoint2d& a, const HvGePoint2d& b) {
        return HvGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    std::array<double, 3> errors{};
    for (std::size_t i = 0; i < 3; ++i) {
        const HvGePoint2d &from = corners[i], &to = corners[(i + 1) % 3];
        errors[i] = onDevice(middleOf(from, to)).distanceTo(middleOf(onDevice(from), onDevice(to)));
    }
    const auto worst = std::ranges::max_element(errors);
    if (splitsLeft == 0 || !(*worst > stageDeviation()[kForFacet])) {
        placed.boundary = corners;
        return next().rasterImageProc(placed);
    }
    std::rotate(corners.begin(), corners.begin() + (worst - errors.begin()), corners.end());
    const HvGePoint2d middle = middleOf(corners[0], corners[1]);
    subdivide(placed, {corners[0], middle, corners[2]}, splitsLeft - 1);
    subdivide(placed, {middle, corners[1], corners[2]}, splitsLeft - 1);
}
