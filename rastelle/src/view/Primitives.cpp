// How the view hands points, lines and triangles to the rasterizers.
#include "view/HvGsBitmapVectorizeView.h"

#include "raster/RoundedLines.h"
#include "raster/ThinLines.h"
#include "raster/WidePolyline.h"
#include "view/Pixels.h"

using view::pixelOf;
using view::pixelsOf;

void HvGsBitmapVectorizeView::polypointProc(HvGiPoints points, std::int32_t pointSize) {
    if (pointSize < 1) return HvGiGeometrySimplifier::polypointProc(points, pointSize);
    const auto saved = std::tuple(m_fixedLineWeight, m_pointLineWeight, m_lineWeight);
    m_fixedLineWeight = m_pointLineWeight = true;
    m_lineWeight = pointSize;
    try {
        HvGiGeometrySimplifier::polypointProc(points, pointSize);
    } catch (...) {
        std::tie(m_fixedLineWeight, m_pointLineWeight, m_lineWeight) = saved;
        throw;
    }
    std::tie(m_fixedLineWeight, m_pointLineWeight, m_lineWeight) = saved;
}

void HvGsBitmapVectorizeView::polylineOut(HvGiPoints points) {
    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    raster::FrameBuffer& frame = device.frame();
    if (points.empty()) return;
    if (points.size() == 1 || (points.size() == 2 && points[0].distanceTo(points[1]) <= gTol)) {
        const auto at = pixelOf(points[0]);
        if (!at) return;
        if (m_pointLineWeight && m_lineWeight > 1) return raster::drawRoundDot(frame, *at, m_lineWeight * 0.5, m_color);
        return raster::drawPoint(frame, *at, m_color);
    }
    if (m_lineWeight < 2 || m_roundLines) return drawSegments(points);

    std::vector<raster::PlanePoint> plane;
    plane.reserve(points.size());
    for (const HvGePoint3d& p : points) plane.emplace_back(p.x, p.y);
    const bool isClosed = points.size() > 3 && points.front().distanceTo(points.back()) <= gTol;
    const raster::LineStyle style{m_lineWeight, static_cast<raster::LineCap>(m_lineCap),
                                  static_cast<raster::LineJoin>(m_lineJoin)};
    raster::drawLineweightOutline(frame, device.precision(), plane, isClosed, style, m_color);
}

void HvGsBitmapVectorizeView::drawSegments(HvGiPoints points) {
    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    raster::FrameBuffer& frame = device.frame();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const HvGePoint3d &from = points[i - 1], &to = points[i];
        if (m_lineWeight < 2 && m_smoothLines) {
            raster::drawSmoothLine(frame, from.x, from.y, to.x, to.y, m_color);
            continue;
        }
        const auto a = pixelOf(from), b = pixelOf(to);
        if (!a || !b) continue;
        if (m_lineWeight < 2) {
            raster::drawLine(frame, *a, *b, m_color);
        } else {
            raster::drawThickLine(frame, device.precision(), *a, *b, m_lineWeight, m_color);
        }
    }
}

void HvGsBitmapVectorizeView::generateMeshFaces(const HvGiMesh& mesh) {
    HvGiGeometrySimplifier::generateMeshFaces(mesh);
    if (renderMode() == kWireframe2d && mesh.vertexData.trueColors.empty()) generateMeshWires(mesh);
}

void HvGsBitmapVectorizeView::triangleOut(std::span<const std::int32_t, 3> corners, const HvGeVector3d*) {
    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    const HvGiPoints vertices = vertexDataList();
    const HvGePoint3d &a = vertices[corners[0]], &b = vertices[corners[1]], &c = vertices[corners[2]];
    const auto pixels = pixelsOf(a, b, c);
    if (!pixels) return;
    raster::FrameBuffer& frame = device.frame();
    if (m_drawingClipMask) return frame.fillTriangleMask((*pixels)[0], (*pixels)[1], (*pixels)[2]);

    const std::uint8_t alpha = raster::alphaOf(m_color);
    const std::span<const HvCmEntityColor> colors = vertexData().trueColors;
    if (!colors.empty()) {
        std::array<raster::ShadedCorner, 3> shaded;
        for (int i = 0; i < 3; ++i) {
            shaded[i] = {(*pixels)[i], m_colorCache.convert(colors[corners[i]].colorRef())};
        }
        return raster::fillGouraudTriangle(frame, device.precision(), shaded, alpha);
    }
    if (device.texture().hasTexture()) return device.fillTexturedTriangle(*pixels, {a, b, c}, alpha);
    raster::fillFlatTriangle(frame, device.precision(), *pixels, m_color);
}
