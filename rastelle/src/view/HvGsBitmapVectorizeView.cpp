/*
 * Runs a view's geometry through a fixed conveyor and keeps the drawing state that the rasterizer
 * reads. The stages are linked once, in the constructor, and beginViewVectorization configures
 * them for each pass, choosing which of them carries the screen transform. During the pass
 * onTraitsModified turns traits into colour, line weight and line ends, while loadViewport limits
 * drawing to the view's rectangle and mask. Hidden lines are settled before the viewport's frame
 * is drawn, or at the end of the pass if that has not happened.
 */
#include "view/HvGsBitmapVectorizeView.h"

#include <root/HvError.h>

#include "view/ClipPolygon.h"
#include "view/Pixels.h"

// The order is clipper, perspective, transform, hidden line remover, and last the view itself as
// simplifier. Clipping must come before the perspective division, which needs points in front of
// the camera.
HvGsBitmapVectorizeView::HvGsBitmapVectorizeView()
    : m_pPerspPrep(HvRxObjectImpl<HvGiPerspectivePreprocessor>::createObject()),
      m_pClipper(HvRxObjectImpl<HvGiOrthoClipper>::createObject()),
      m_pXform(HvRxObjectImpl<HvGiXform>::createObject()),
      m_pHLRemover(HvRxObjectImpl<HvGiHLRemover>::createObject()) {
    // Starting values; beginViewVectorization computes them anew for each pass.
    setDeviation({0.5, 0.5, 0.5, 0.5, 0.5});
    output().setDestGeometry(*m_pClipper);
    m_pClipper->output().setDestGeometry(*m_pPerspPrep);
    m_pPerspPrep->output().setDestGeometry(*m_pXform);
    m_pXform->output().setDestGeometry(*m_pHLRemover);
    m_pHLRemover->output().setDestGeometry(static_cast<HvGiGeometrySimplifier&>(*this));
}

// Remembers the cast device and repeats the cast when the view has moved to another one. Without a
// device, or with one of a foreign type, it throws, so callers need no test.
HvGsBitmapVectorizeDevice& HvGsBitmapVectorizeView::bitmapDevice() const {
    // A type test for each primitive would cost more than many a small triangle does.
    if (m_pDevice && m_pDevice == device()) return *m_pDevice;
    m_pDevice = dynamic_cast<HvGsBitmapVectorizeDevice*>(device());
    if (!m_pDevice) throw HvError(eNotInitialized);
    return *m_pDevice;
}

void HvGsBitmapVectorizeView::setMode(HvGiRenderMode mode) {
    // Cast here instead of through bitmapDevice(), which would throw for a view that has no device
    // yet.
    const auto* own = dynamic_cast<HvGsBitmapVectorizeDevice*>(device());
    const bool removesHiddenLines = own && own->softwareHLR();
    // Hidden line mode needs a device that removes hidden lines in software; without one, and for
    // the modes beyond it, the view falls back to 3D wireframe.
    if ((mode == kHiddenLine && !removesHiddenLines) || mode > kHiddenLine) mode = kWireframe3d;
    HvGsView::setMode(mode);
}

void HvGsBitmapVectorizeView::getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region) {
    bitmapDevice().getSnapShot(image, region, this);
}

void HvGsBitmapVectorizeView::updateLineweightOverride(const HvGiLineweightOverride& lineweights) {
    HvGsBaseVectorizer::updateLineweightOverride(lineweights);
    // An override with styles of its own leaves the point line weight alone; the other branch
    // takes all three values from the context's configuration.
    if (lineweights.hasLineStyles()) {
        m_objectLineCap = lineweights.endStyle;
        m_objectLineJoin = lineweights.joinStyle;
    } else {
        const HvGiLineWeightConfiguration& configuration = giContext().lineWeightConfiguration();
        m_pointLineWeight = configuration.pointLineWeight;
        m_objectLineCap = configuration.cap;
        m_objectLineJoin = configuration.join;
    }
    // Both have to be round; a round cap with another join does not count.
    m_objectRoundLines = m_objectLineCap == kRoundCap && m_objectLineJoin == kRoundJoin;
}

void HvGsBitmapVectorizeView::beginViewVectorization() {
    HvGsBaseVectorizer::beginViewVectorization();
    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    updateLineweightOverride({});
    m_smoothLines = giContext().allowsSmoothLines() && wantsSmoothLines() && mode() == kWireframe2d;
    // Transparency is left out in one case: the context is plotting and the view does not plot
    // transparency.
    m_applyTransparency = isPlotTransparency() || !giContext().isPlotGeneration();
    // Setting the converter also empties the cache, so no colour from the previous pass is reused.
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

    // The clip planes are given in eye coordinates, so with clipping the geometry has to reach the
    // clipper in eye space and is transformed after it. Otherwise it is transformed once at the
    // start. Exactly one of the two places may hold the screen matrix, or it would be applied
    // twice.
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
    // drawViewportFrame switches the remover off once it has processed, so this runs when no frame
    // was drawn and the lines are not put out twice.
    if (getRenderMode() == kHiddenLine && bitmapDevice().softwareHLR() && m_pHLRemover->enabled()) {
        m_pHLRemover->process();
    }
    m_smoothLines = false;
    m_bound = {};
    HvGsBaseVectorizer::endViewVectorization();
}

// Derives the values used for drawing from the current traits. A plot style replaces colour, line
// weight and line ends, but the alpha still comes from the traits.
void HvGsBitmapVectorizeView::onTraitsModified() {
    HvGsBaseVectorizer::onTraitsModified();
    const HvGiSubEntityTraitsData& traits = effectiveTraits();
    const std::optional<HvGiPlotStyle>& plotStyle = effectivePlotStyle();

    const HvColorRef source = resolveColor(plotStyle ? plotStyle->color : traits.trueColor);
    const std::uint8_t alpha = m_applyTransparency ? traits.alpha : raster::kOpaque;
    m_color = hvWithAlpha(source, alpha);

    // A fixed line weight stays as it was set, whatever the traits say.
    if (!m_fixedLineWeight) {
        // Rounded and held within the integer's range before the cast: 25.4 gives 25 and -3 gives
        // 0.
        m_lineWeight = plotStyle ? lineweightToPixels(static_cast<std::int32_t>(
                                       std::clamp(std::round(plotStyle->lineWeight), 0.0, double{INT32_MAX})))
                                 : lineweightToPixels(traits.lineWeight);
    }

    if (plotStyle) {
        // A style that defers to the object takes the cap and join found by
        // updateLineweightOverride.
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
    // Done last, so that the converter sees the final colour; the cache puts the alpha back. A
    // background is passed through unconverted if the converter does not want it.
    if (converter && !(isBackground && !converter->convertsBackground())) m_color = m_colorCache.convert(m_color);
}

HvGsDCRect HvGsBitmapVectorizeView::viewRectangle() const {
    const HvGsDCRect output = bitmapDevice().outputRect();
    // Subtracted as doubles, since the difference of two 32-bit coordinates may not fit into 32
    // bits.
    const double w = std::abs(static_cast<double>(output.m_max.x) - output.m_min.x);
    const double h = std::abs(static_cast<double>(output.m_min.y) - output.m_max.y);
    const bool isDown = output.m_max.y < output.m_min.y;
    HvGePoint2d lowerLeft, upperRight;
    getViewport(lowerLeft, upperRight);
    const auto corner = [&](const HvGePoint2d& fraction) {
        const std::int32_t y = view::rounded(h * fraction.y);
        // With the output's y turned round, a fraction of 0.25 at a height of 600 gives 150 and
        // then 450. The corners may change order by this, hence normalized() below.
        return HvGsDCPoint{view::rounded(w * fraction.x), isDown ? view::rounded(h - y) : y};
    };
    HvGsDCRect own;
    getViewport(own);
    // The view's own rectangle can narrow the result further.
    return HvGsDCRect{corner(lowerLeft), corner(upperRight)}.normalized().intersectedWith(own.normalized());
}

void HvGsBitmapVectorizeView::loadViewport() {
    raster::FrameBuffer& frame = bitmapDevice().frame();
    // A view alone draws on the whole buffer, as the preparation and the last frame left it open.
    if (bitmapDevice().numViews() > 1) {
        const HvGsDCRect rectangle = viewRectangle();
        frame.setClipRegion(rectangle.m_min.x, rectangle.m_min.y, rectangle.m_max.x, rectangle.m_max.y);
    }
    // Without a boundary of its own the view must drop the mask that an earlier view may have
    // left.
    if (isNonRectClipped()) {
        buildClipMask();
    } else {
        frame.clearClipMask();
    }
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
        // Replaces the boundary by the clipper's contours, which no longer cross. The arrays hold
        // copies, so the polygon can be freed before the drawing starts.
        polygonToContours(*polygon.get(), counts, points);
    }

    // Resets the flag even if drawing a contour throws; otherwise later polygons would still be
    // taken for parts of the mask.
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
        // Moves on by the count even when the contour is too short to draw, as the next one starts
        // after its points.
        first += count;
        if (contour.size() >= 3) polygonOut(contour);
        frame.closeMaskContour();
    }
}

void HvGsBitmapVectorizeView::display(bool update) {
    updateViewportProperties(kAllViewportProperties);
    // Viewport properties are drawn before the contents, so that they lie underneath. The added
    // flag is what onTraitsModified looks at to decide whether their colours are converted.
    if (getRenderMode() != kWireframe2d) {
        const HvGiSavedTraits saved(subEntityTraits());
        subEntityTraits().setDrawFlags(effectiveTraits().drawFlags | HvGiSubEntityTraitsData::kDrawAsBackground);
        displayViewportProperties(*this, kAllViewportProperties);
    }
    HvGsBaseVectorizer::display(update);
}

void HvGsBitmapVectorizeView::drawViewportFrame() {
    // The remaining lines have to come out before the frame is drawn. The remover is then switched
    // off, so that the frame passes through it untouched.
    if (getRenderMode() == kHiddenLine && bitmapDevice().softwareHLR() && m_pHLRemover->enabled()) {
        m_pHLRemover->process();
        m_pHLRemover->enable(false);
    }
    raster::FrameBuffer& frame = bitmapDevice().frame();
    // Opens the whole buffer, because the frame may lie outside the view's clip region, and a
    // single view relies on finding it open at its next pass.
    frame.setClipRegion(0, 0, frame.width(), frame.height());
    // The frame is drawn without smoothing, and the setting is put back for whatever follows in
    // the pass.
    const bool smooth = std::exchange(m_smoothLines, false);
    HvGsBaseVectorizer::drawViewportFrame();
    m_smoothLines = smooth;
}
