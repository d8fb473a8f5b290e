#include "view/HvGsBitmapVectorizeView.h"

#include <gi/HvGiBitonalRasterTransformer.h>
#include <root/HvAssert.h>
#include <root/HvError.h>

#include "raster/RoundedLines.h"
#include "raster/ThinLines.h"
#include "raster/WidePolyline.h"
#include "view/ClipPolygon.h"

namespace {

using raster::PixelPoint;

std::optional<PixelPoint> pixelOf(const HvGePoint3d& p) { return raster::toPixel(p.x, p.y); }

std::optional<std::array<PixelPoint, 3>> pixelsOf(const HvGePoint3d& a, const HvGePoint3d& b, const HvGePoint3d& c) {
    const auto pa = pixelOf(a), pb = pixelOf(b), pc = pixelOf(c);
    if (!pa || !pb || !pc) return std::nullopt;
    return std::array{*pa, *pb, *pc};
}

// Halves away from zero. Throws eOutOfRange beyond 32 bits.
std::int32_t roundedCoordinate(double value) {
    if (!(std::abs(value) <= INT32_MAX)) throw HvError(eOutOfRange);
    return static_cast<std::int32_t>(std::lround(value));
}

raster::Color colorOf(HvColorRef color, std::uint8_t alpha) { return hvWithAlpha(color, alpha); }

}  // namespace

HvGsBitmapVectorizeView::HvGsBitmapVectorizeView()
    : m_pPerspPrep(HvRxObjectImpl<HvGiPerspectivePreprocessor>::createObject()),
      m_pClipper(HvRxObjectImpl<HvGiOrthoClipper>::createObject()),
      m_pXform(HvRxObjectImpl<HvGiXform>::createObject()),
      m_pHLRemover(HvRxObjectImpl<HvGiHLRemover>::createObject()) {
    setDeviation({0.5, 0.5, 0.5, 0.5, 0.5});
    output().setDestGeometry(*m_pClipper);
    m_pClipper->output().setDestGeometry(*m_pPerspPrep);
    m_pPerspPrep->output().setDestGeometry(*m_pXform);
    m_pXform->output().setDestGeometry(*m_pHLRemover);
    m_pHLRemover->output().setDestGeometry(static_cast<HvGiGeometrySimplifier&>(*this));
}

HvGsBitmapVectorizeDevice& HvGsBitmapVectorizeView::bitmapDevice() const {
    // A type test for each primitive would cost more than many a small triangle does.
    if (m_pDevice && m_pDevice == device()) return *m_pDevice;
    m_pDevice = dynamic_cast<HvGsBitmapVectorizeDevice*>(device());
    if (!m_pDevice) throw HvError(eNotInitialized);
    return *m_pDevice;
}

void HvGsBitmapVectorizeView::setMode(HvGiRenderMode mode) {
    const auto* own = dynamic_cast<HvGsBitmapVectorizeDevice*>(device());
    const bool removesHiddenLines = own && own->softwareHLR();
    if ((mode == kHiddenLine && !removesHiddenLines) || mode > kHiddenLine) mode = kWireframe3d;
    HvGsView::setMode(mode);
}

void HvGsBitmapVectorizeView::getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region) {
    bitmapDevice().getSnapShot(image, region, this);
}

void HvGsBitmapVectorizeView::updateLineweightOverride(const HvGiLineweightOverride& lineweights) {
    HvGsBaseVectorizer::updateLineweightOverride(lineweights);
    if (lineweights.hasLineStyles()) {
        m_objectLineCap = lineweights.endStyle;
        m_objectLineJoin = lineweights.joinStyle;
    } else {
        const HvGiLineWeightConfiguration& configuration = giContext().lineWeightConfiguration();
        m_pointLineWeight = configuration.pointLineWeight;
        m_objectLineCap = configuration.cap;
        m_objectLineJoin = configuration.join;
    }
    m_objectRoundLines = m_objectLineCap == kRoundCap && m_objectLineJoin == kRoundJoin;
}

void HvGsBitmapVectorizeView::beginViewVectorization() {
    HvGsBaseVectorizer::beginViewVectorization();
    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    updateLineweightOverride({});
    m_smoothLines = giContext().allowsSmoothLines() && wantsSmoothLines() && mode() == kWireframe2d;
    m_applyTransparency = isPlotTransparency() || !giContext().isPlotGeneration();
    m_colorCache.setConverter(device.findColorConverter());

    HvGiDeviation deviation{};
    for (int type = 0; type < kHvGiDeviationTypes; ++type) {
        deviation[type] = handleDeviationMultiplier(static_cast<HvGiDeviationType>(type), 0.5);
    }
    setDeviation(deviation);
    m_pHLRemover->setDeviation(deviation);
    setDrawContext(this);
    m_pClipper->setDrawContext(this);
    m_pPerspPrep->setDrawContext(this);
    m_pXform->setDrawContext(this);
    m_pHLRemover->setDrawContext(this);

    bool clipsFront = isFrontClipped();
    double front = frontClip();
    if (isPerspective()) {
        // Nothing may reach the camera, where the projection divides by zero.
        front = clipsFront ? std::min(front, 0.9 * focalLength()) : 0.9 * focalLength();
        clipsFront = true;
    }
    m_pPerspPrep->enable(isPerspective());
    m_pClipper->setClipPlanes(isBackClipped(), backClip(), clipsFront, front);

    if (clipsFront || isBackClipped()) {
        setEyeToOutputTransform(HvGeMatrix3d::kIdentity);
        m_pXform->setTransform(eyeToScreenMatrix());
    } else {
        setEyeToOutputTransform(eyeToScreenMatrix());
        m_pXform->setTransform(HvGeMatrix3d::kIdentity);
    }

    const bool removesHiddenLines = getRenderMode() == kHiddenLine && device.softwareHLR();
    m_pHLRemover->enable(removesHiddenLines);
    if (removesHiddenLines) m_pHLRemover->setJoinsPieces(true);
}

void HvGsBitmapVectorizeView::endViewVectorization() {
    if (getRenderMode() == kHiddenLine && bitmapDevice().softwareHLR() && m_pHLRemover->enabled()) {
        m_pHLRemover->process();
    }
    m_smoothLines = false;
    m_bound = {};
    HvGsBaseVectorizer::endViewVectorization();
}

void HvGsBitmapVectorizeView::onTraitsModified() {
    HvGsBaseVectorizer::onTraitsModified();
    const HvGiSubEntityTraitsData& traits = effectiveTraits();
    const std::optional<HvGiPlotStyle>& plotStyle = effectivePlotStyle();

    const HvColorRef source = resolveColor(plotStyle ? plotStyle->color : traits.trueColor);
    const std::uint8_t alpha = m_applyTransparency ? traits.alpha : raster::kOpaque;
    m_color = colorOf(source, alpha);

    if (!m_fixedLineWeight) {
        m_lineWeight = plotStyle ? lineweightToPixels(static_cast<std::int32_t>(
                                       std::clamp(std::round(plotStyle->lineWeight), 0.0, double{INT32_MAX})))
                                 : lineweightToPixels(traits.lineWeight);
    }

    if (plotStyle) {
        m_lineCap = plotStyle->endStyle == kObjectCap ? m_objectLineCap : plotStyle->endStyle;
        m_lineJoin = plotStyle->joinStyle == kObjectJoin ? m_objectLineJoin : plotStyle->joinStyle;
        m_roundLines = m_lineCap == kRoundCap && m_lineJoin == kRoundJoin;
    } else {
        m_lineCap = m_objectLineCap;
        m_lineJoin = m_objectLineJoin;
        m_roundLines = m_objectRoundLines;
    }

    const HvGiColorConverter* converter = m_colorCache.converter();
    const bool isBackground = (traits.drawFlags & HvGiSubEntityTraitsData::kDrawAsBackground) != 0;
    if (converter && !(isBackground && !converter->convertsBackground())) m_color = m_colorCache.convert(m_color);
}

HvGsDCRect HvGsBitmapVectorizeView::viewRectangle() const {
    const HvGsDCRect output = bitmapDevice().outputRect();
    const double w = std::abs(static_cast<double>(output.m_max.x) - output.m_min.x);
    const double h = std::abs(static_cast<double>(output.m_min.y) - output.m_max.y);
    const bool isDown = output.m_max.y < output.m_min.y;
    HvGePoint2d lowerLeft, upperRight;
    getViewport(lowerLeft, upperRight);
    const auto corner = [&](const HvGePoint2d& fraction) {
        const std::int32_t y = roundedCoordinate(h * fraction.y);
        return HvGsDCPoint{roundedCoordinate(w * fraction.x), isDown ? roundedCoordinate(h - y) : y};
    };
    HvGsDCRect own;
    getViewport(own);
    return HvGsDCRect{corner(lowerLeft), corner(upperRight)}.normalized().intersectedWith(own.normalized());
}

void HvGsBitmapVectorizeView::loadViewport() {
    raster::FrameBuffer& frame = bitmapDevice().frame();
    if (bitmapDevice().numViews() <= 1) return frame.clearClipMask();
    const HvGsDCRect rectangle = viewRectangle();
    frame.setClipRegion(rectangle.m_min.x, rectangle.m_min.y, rectangle.m_max.x, rectangle.m_max.y);
    if (isNonRectClipped()) buildClipMask();
}

// The mask opens where an odd number of the boundary's contours cover a pixel.
void HvGsBitmapVectorizeView::buildClipMask() {
    raster::FrameBuffer& frame = bitmapDevice().frame();
    frame.setClipMask();
    HvArray<std::int32_t> counts;
    HvArray<HvGePoint2d> points;
    viewportClipRegion(counts, points);
    {
        ClipPolygon polygon;
        buildClipPolygon(counts, points, polygon);
        polygonToContours(*polygon.get(), counts, points);
    }

    struct Drawing {
        bool& flag;
        explicit Drawing(bool& drawing) : flag(drawing) { flag = true; }
        ~Drawing() { flag = false; }
    } const drawing(m_drawingClipMask);
    std::size_t first = 0;
    std::vector<HvGePoint3d> contour;
    for (const std::int32_t count : counts) {
        contour.clear();
        for (std::int32_t i = 0; i < count; ++i) contour.emplace_back(points[first + i].x, points[first + i].y, 1.0);
        first += count;
        if (contour.size() >= 3) polygonOut(contour);
        frame.closeMaskContour();
    }
}

void HvGsBitmapVectorizeView::display(bool update) {
    updateViewportProperties(kAllViewportProperties);
    if (getRenderMode() != kWireframe2d) {
        const HvGiSavedTraits saved(subEntityTraits());
        subEntityTraits().setDrawFlags(effectiveTraits().drawFlags | HvGiSubEntityTraitsData::kDrawAsBackground);
        displayViewportProperties(*this, kAllViewportProperties);
    }
    HvGsBaseVectorizer::display(update);
}

void HvGsBitmapVectorizeView::drawViewportFrame() {
    if (getRenderMode() == kHiddenLine && bitmapDevice().softwareHLR() && m_pHLRemover->enabled()) {
        m_pHLRemover->process();
        m_pHLRemover->enable(false);
    }
    raster::FrameBuffer& frame = bitmapDevice().frame();
    frame.setClipRegion(0, 0, frame.width(), frame.height());
    const bool smooth = std::exchange(m_smoothLines, false);
    HvGsBaseVectorizer::drawViewportFrame();
    m_smoothLines = smooth;
}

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
    for (const HvGePoint3d& p : points) {
        if (!raster::isDrawable(p.x, p.y)) return;
        plane.emplace_back(p.x, p.y);
    }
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

HvSmartPtr<const HvGiRasterImage> HvGsBitmapVectorizeView::bindableImage(const HvGiRasterImage* image,
                                                                         const HvGiImageStyle& style,
                                                                         bool keepsTransparency) const {
    if (TextureBinding::isSupportedTextureDepth(*image) && !style.changesColors()) return image;
    HvGiRasterImageDesc form = image->description();
    form.colorDepth = keepsTransparency ? 32 : 24;
    form.pixelFormat = keepsTransparency ? HvGiPixelFormat::bgra() : HvGiPixelFormat::bgr();
    form.palette.clear();
    HvGiImageStyle converting = style;
    converting.transparency = keepsTransparency;
    return image->convert(form, converting, device()->logicalPalette()[0]);
}

void HvGsBitmapVectorizeView::initTexture(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                                          const HvGiRasterImage* image, const HvGiImageStyle& style) {
    HV_ASSERT(image != nullptr);
    if (!image) return;
    bool indexedTransparency = false, alphaTransparency = false;
    HvColorRef foreground = 0, background = 0;
    if (image->colorDepth() == 1) {
        indexedTransparency = style.transparency;
        const HvGiSubEntityTraitsData& traits = effectiveTraits();
        const bool showsSecondary = !style.transparency && (traits.drawFlags & traits.kDrawSecondaryColor) != 0;
        foreground = hvWithAlpha(m_color, kHvOpaque);
        background = showsSecondary ? hvWithAlpha(resolveColor(traits.secondaryColor), kHvOpaque)
                                    : device()->logicalPalette()[0];
    } else if (image->colorDepth() < 9 && style.transparency &&
               image->transparentColor() != HvGiRasterImage::kNoTransparentColor) {
        indexedTransparency = true;
    } else if (image->colorDepth() == 32 && style.transparency) {
        alphaTransparency = true;
    }
    const bool transparent = indexedTransparency || alphaTransparency;

    // An image cut into many triangles, as under a perspective, is wrapped and converted once for all of them.
    const BoundImage wanted{image,      style.transparency, style.brightness, style.contrast,
                            style.fade, foreground,         background};
    if (!m_bound.bindable || !(m_bound.key == wanted)) {
        HvSmartPtr<const HvGiRasterImage> source = image;
        if (image->colorDepth() == 1) {
            const auto bitonal = HvRxObjectImpl<HvGiBitonalRasterTransformer>::createObject();
            bitonal->setOriginal(image, foreground, background, style.transparency);
            source = bitonal;
        }
        m_bound = {wanted, image, bindableImage(source.get(), style, transparent)};
    }
    bitmapDevice().texture().setupTexture(m_bound.bindable.get(), transparent, origin, u, v);
}

void HvGsBitmapVectorizeView::uninitTexture() { bitmapDevice().texture().releaseTexture(); }

raster::Color HvGsBitmapVectorizeView::directColor(HvCmEntityColor color) {
    const raster::Color opaque = colorOf(color.colorRef(), raster::kOpaque);
    const HvGiColorConverter* converter = m_colorCache.converter();
    return converter && converter->convertsBackground() ? m_colorCache.convert(opaque) : opaque;
}

std::uint32_t HvGsBitmapVectorizeView::directRenderOutputFlags() const {
    return kDirectPoint | kDirectLine | kDirectTriangle | kDirectShadedTriangle | kDirectPolygon |
           kDirectShadedPolygon | kDirectImage;
}

void HvGsBitmapVectorizeView::directRenderOutputPoint(const HvGePoint3d& point, HvCmEntityColor color) {
    if (const auto at = pixelOf(point)) raster::drawPoint(bitmapDevice().frame(), *at, directColor(color));
}

void HvGsBitmapVectorizeView::directRenderOutputLine(const HvGePoint3d& from, const HvGePoint3d& to,
                                                     HvCmEntityColor color) {
    const auto a = pixelOf(from), b = pixelOf(to);
    if (a && b) raster::drawLine(bitmapDevice().frame(), *a, *b, directColor(color));
}

void HvGsBitmapVectorizeView::directRenderOutputTriangle(HvGiPoints corners, HvCmEntityColor color) {
    if (corners.size() < 3) return;
    if (const auto pixels = pixelsOf(corners[0], corners[1], corners[2])) {
        raster::fillFlatTriangle(bitmapDevice().frame(), bitmapDevice().precision(), *pixels, directColor(color));
    }
}

void HvGsBitmapVectorizeView::directRenderOutputShadedTriangle(HvGiPoints corners, Colors colors) {
    if (corners.size() < 3 || colors.size() < 3) return;
    const auto pixels = pixelsOf(corners[0], corners[1], corners[2]);
    if (!pixels) return;
    std::array<raster::ShadedCorner, 3> shaded;
    for (int i = 0; i < 3; ++i) shaded[i] = {(*pixels)[i], directColor(colors[i])};
    raster::fillGouraudTriangle(bitmapDevice().frame(), bitmapDevice().precision(), shaded, raster::kOpaque);
}

void HvGsBitmapVectorizeView::directRenderOutputPolygon(HvGiPoints corners, HvCmEntityColor color) {
    for (std::size_t i = 2; i < corners.size(); ++i) {
        directRenderOutputTriangle(std::array{corners[0], corners[i - 1], corners[i]}, color);
    }
}

void HvGsBitmapVectorizeView::directRenderOutputShadedPolygon(HvGiPoints corners, Colors colors) {
    for (std::size_t i = 2; i < corners.size() && i < colors.size(); ++i) {
        directRenderOutputShadedTriangle(std::array{corners[0], corners[i - 1], corners[i]},
                                         std::array{colors[0], colors[i - 1], colors[i]});
    }
}

void HvGsBitmapVectorizeView::directRenderOutputImage(const HvGiRasterImage* image, HvGiPoints corners,
                                                      std::span<const HvGePoint2d> textureCoords) {
    HV_ASSERT(image != nullptr && corners.size() >= 4);
    if (!image || corners.size() < 4) return;
    static constexpr HvGePoint2d kWhole[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (textureCoords.size() < 4) textureCoords = kWhole;

    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    HvSmartPtr<const HvGiRasterImage> bound = image;
    if (!TextureBinding::isSupportedTextureDepth(*image)) {
        HvGiRasterImageDesc form = image->description();
        form.colorDepth = 24;
        form.pixelFormat = HvGiPixelFormat::bgr();
        form.palette.clear();
        bound = image->convert(form);
    }
    TextureBinding& texture = device.texture();
    texture.loadTexturePixels(bound.get(), false);

    // Repeating the image within 0 to 1 would show its first row and column along the far edges.
    const bool isWithin = std::ranges::all_of(
        textureCoords.first(4), [](const HvGePoint2d& t) { return t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1; });
    const raster::TexelAddressMode addressing = isWithin ? raster::clampTexel : raster::repeatTexel;
    std::array<std::optional<raster::TexturedCorner>, 4> textured;
    for (int i = 0; i < 4; ++i) {
        if (const auto at = pixelOf(corners[i]);
            at && std::isfinite(textureCoords[i].x) && std::isfinite(textureCoords[i].y)) {
            textured[i] = raster::TexturedCorner{*at, textureCoords[i].x, textureCoords[i].y};
        }
    }
    for (const auto& [a, b, c] : {std::tuple(0, 1, 2), std::tuple(0, 2, 3)}) {
        if (!textured[a] || !textured[b] || !textured[c]) continue;
        raster::fillImageTriangle(device.frame(), device.precision(), {*textured[a], *textured[b], *textured[c]},
                                  texture.texture(), addressing, raster::kOpaque);
    }
    uninitTexture();
}
