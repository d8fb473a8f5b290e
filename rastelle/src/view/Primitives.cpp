// How the view hands points, lines and triangles to the rasterizers.
#include "view/HvGsBitmapVectorizeView.h"

#include "raster/RoundedLines.h"
#include "raster/ThinLines.h"
#include "raster/WidePolyline.h"
#include "view/Pixels.h"

using view::pixelOf;

// A size of 1 or more stands in for the line weight while the base class works on the points.
// polylineOut reads the same members for a single point, so a size of 5 gives a round dot of
// radius 2.5. A smaller size leaves the weight as it is.
void HvGsBitmapVectorizeView::polypointProc(HvGiPoints points, std::int32_t pointSize) {
    if (pointSize < 1) return HvGiGeometrySimplifier::polypointProc(points, pointSize);
    const auto saved = std::tuple(m_fixedLineWeight, m_pointLineWeight, m_lineWeight);
    m_fixedLineWeight = m_pointLineWeight = true;
    m_lineWeight = pointSize;
    // The three members outlive this call, so they are put back on both ways out. Otherwise a
    // throw would leave the point size as the weight of the lines that follow.
    try {
        HvGiGeometrySimplifier::polypointProc(points, pointSize);
    } catch (...) {
        std::tie(m_fixedLineWeight, m_pointLineWeight, m_lineWeight) = saved;
        throw;
    }
    std::tie(m_fixedLineWeight, m_pointLineWeight, m_lineWeight) = saved;
}

// A point is drawn as a dot or a pixel, thin or round lines go segment by segment, and the other
// wide lines become one outline, because caps and joins need the whole polyline.
void HvGsBitmapVectorizeView::polylineOut(HvGiPoints points) {
    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    raster::FrameBuffer& frame = device.frame();
    if (points.empty()) return;
    // Two points within gTol of each other have no usable direction, so they count as one point.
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
    // A closed outline needs at least three corners and the first one repeated, which makes four
    // points. The path A, B, A has only three and stays open, with caps at its ends.
    const bool isClosed = points.size() > 3 && points.front().distanceTo(points.back()) <= gTol;
    const raster::LineStyle style{m_lineWeight, static_cast<raster::LineCap>(m_lineCap),
                                  static_cast<raster::LineJoin>(m_lineJoin)};
    raster::drawLineweightOutline(frame, device.precision(), plane, isClosed, style, m_color);
}

// Each pair of neighbours is drawn on its own, and a segment that cannot be drawn is skipped
// without ending the rest.
void HvGsBitmapVectorizeView::drawSegments(HvGiPoints points) {
    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    raster::FrameBuffer& frame = device.frame();
    const raster::GuardBand band(frame);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const HvGePoint3d &from = points[i - 1], &to = points[i];
        // Smooth lines take the unrounded coordinates and pass by the cut below. A weight of 2 or
        // more never comes this way.
        if (m_lineWeight < 2 && m_smoothLines) {
            raster::drawSmoothLine(frame, from.x, from.y, to.x, to.y, m_color);
            continue;
        }
        // The cut works on doubles and comes before the rounding, because toPixel gives nothing
        // for a point that cannot be drawn, and the whole segment would then be lost.
        raster::CutCorner<0> start{from.x, from.y}, end{to.x, to.y};
        if (!band.cut(start, end)) continue;
        const auto a = raster::toPixel(start.x, start.y), b = raster::toPixel(end.x, end.y);
        if (!a || !b) continue;
        if (m_lineWeight < 2) {
            raster::drawLine(frame, *a, *b, m_color);
        } else {
            raster::drawThickLine(frame, device.precision(), *a, *b, m_lineWeight, m_color);
        }
    }
}

// The wires come after the faces because later geometry paints over earlier geometry. A mesh with
// a colour for each vertex gets none.
void HvGsBitmapVectorizeView::generateMeshFaces(const HvGiMesh& mesh) {
    HvGiGeometrySimplifier::generateMeshFaces(mesh);
    if (renderMode() == kWireframe2d && mesh.vertexData.trueColors.empty()) generateMeshWires(mesh);
}

// Depth and colour travel inside the corners, so that drawTriangle finds them there after the cut.
// Without vertex colours the three channels are only filler. The normal goes unused, as there is
// no lighting.
void HvGsBitmapVectorizeView::triangleOut(std::span<const std::int32_t, 3> corners, const HvGeVector3d*) {
    const HvGiPoints vertices = vertexDataList();
    const std::span<const HvCmEntityColor> colors = vertexData().trueColors;
    std::array<TriangleCorner, 3> triangle;
    for (int i = 0; i < 3; ++i) {
        const HvGePoint3d& p = vertices[corners[i]];
        const HvColorRef color = colors.empty() ? HvColorRef{} : colors[corners[i]].colorRef();
        triangle[i] = {p.x, p.y, {p.z, double(hvRed(color)), double(hvGreen(color)), double(hvBlue(color))}};
    }
    // A triangle that reaches far beyond the picture is cut first, and what is left drawn as a fan.
    std::vector<TriangleCorner> cut;
    const std::span<const TriangleCorner> polygon =
        raster::GuardBand(bitmapDevice().frame()).within(std::span<const TriangleCorner>(triangle), cut);
    // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4; fewer than three corners give none.
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        drawTriangle({polygon[0], polygon[i - 1], polygon[i]}, !colors.empty());
    }
}

// The first case that fits wins: clip mask, vertex colours, texture, flat colour. Vertex colours
// therefore hide a bound texture.
void HvGsBitmapVectorizeView::drawTriangle(const std::array<TriangleCorner, 3>& triangle, bool isShaded) {
    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    raster::FrameBuffer& frame = device.frame();
    std::array<raster::PixelPoint, 3> pixels;
    for (int i = 0; i < 3; ++i) {
        const auto pixel = raster::toPixel(triangle[i].x, triangle[i].y);
        if (!pixel) return;
        pixels[i] = *pixel;
    }
    if (m_drawingClipMask) return frame.fillTriangleMask(pixels[0], pixels[1], pixels[2]);

    const std::uint8_t alpha = raster::alphaOf(m_color);
    if (isShaded) {
        std::array<raster::ShadedCorner, 3> shaded;
        for (int i = 0; i < 3; ++i) {
            const auto channel = [&](int k) {
                // Clamping comes before the narrowing, where 256 would wrap to 0.
                return static_cast<std::uint8_t>(std::clamp(std::lround(triangle[i].values[k]), 0L, 255L));
            };
            // Value 0 is the depth, so the colour channels start at 1.
            shaded[i] = {pixels[i], m_colorCache.convert(hvRgba(channel(1), channel(2), channel(3)))};
        }
        return raster::fillGouraudTriangle(frame, device.precision(), shaded, alpha);
    }
    if (device.texture().hasTexture()) {
        const auto positionOf = [](const TriangleCorner& corner) {
            return HvGePoint3d(corner.x, corner.y, corner.values[0]);
        };
        return device.fillTexturedTriangle(
            pixels, {positionOf(triangle[0]), positionOf(triangle[1]), positionOf(triangle[2])}, alpha);
    }
    raster::fillFlatTriangle(frame, device.precision(), pixels, m_color);
}
