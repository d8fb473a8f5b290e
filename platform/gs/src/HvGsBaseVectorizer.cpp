/*
 * Turns the state of a view into one drawing pass. vectorize() first loads the matrices and
 * settings of the view and its device, then draws the drawables, and last the frame, which so
 * comes out on top. Viewport properties are a separate pair of steps: one copies the background,
 * the other draws that copy straight onto the device. The view must have a device throughout.
 */
#include <gs/HvGsBaseVectorizer.h>

void HvGsBaseVectorizer::beginViewVectorization() {
    const HvGsDevice& device = *m_view.device();
    resetVectorizer({.context = device.userGiContext(),
                     .palette = device.logicalPalette(),
                     .renderMode = m_view.mode(),
                     .worldToEye = m_view.worldToEyeMatrix(),
                     .eyeToWorld = m_view.eyeToWorldMatrix(),
                     .eyeToDevice = m_view.eyeToScreenMatrix(),
                     .pixelsPerLineWeight = m_view.lineweightToDcScale()});
}

void HvGsBaseVectorizer::display(bool) {
    subEntityTraits().set({});
    // A copy, whose references keep the drawables alive and the loop valid if the view's list
    // changes during drawing.
    const HvArray<HvSmartPtr<const HvGiDrawable>> drawables = m_view.drawables();
    for (const auto& drawable : drawables) draw(*drawable);
}

// The frame takes the outermost pixels of the viewport. It goes down the conveyor, so it lies between the clip planes.
void HvGsBaseVectorizer::drawViewportFrame() {
    if (!m_view.frameColor()) return;
    HvGsDCRect viewport;
    m_view.getViewport(viewport);
    const auto [low, high] = viewport.normalized();
    // The lower-left corners of the four corner pixels. With y running down, a viewport of 100 by
    // 50 pixels at the origin gives x from 0 to 99 and y from 1 to 50.
    const double left = low.x, right = high.x - 1.0, top = low.y + 1.0, bottom = high.y;

    // The target plane, z = 0, unless a clip plane cuts it off: a back clip of 5 moves the frame
    // to 5, a front clip of -3 moves it to -3.
    double depth = m_view.isBackClipped() ? std::max(0.0, m_view.backClip()) : 0;
    if (m_view.isFrontClipped()) depth = std::min(depth, m_view.frontClip());
    // Perspective divides by 1 - z / focal length, so x and y are multiplied by the same factor to
    // land on the same pixels. At depth 5 with a focal length of 10 they are halved.
    const double shrink = m_view.isPerspective() ? 1 - depth / m_view.focalLength() : 1;
    const HvGeMatrix3d toEye = getEyeToDeviceTransform().inverse();
    const auto corner = [&](double x, double y) {
        const HvGePoint3d atTarget = toEye * HvGePoint3d(x, y, 0);
        return eyeToOutputTransform() * HvGePoint3d(atTarget.x * shrink, atTarget.y * shrink, depth);
    };

    const HvGiSavedTraits saved(subEntityTraits());
    subEntityTraits().set({.trueColor = *m_view.frameColor()});
    // The line goes straight to the destination geometry, so the new colour has to be made
    // effective by hand first.
    onTraitsModified();
    output().destGeometry().polylineProc(std::array{corner(left, bottom), corner(right, bottom), corner(right, top),
                                                    corner(left, top), corner(left, bottom)});
}

void HvGsBaseVectorizer::updateViewportProperties(std::uint32_t properties) {
    // displayViewportProperties() reads this copy, so a new background shows there only after this
    // call.
    if (properties & kViewportBackground) m_viewportBackground = m_view.background();
}

void HvGsBaseVectorizer::displayViewportProperties(HvGsPropertiesDirectRenderOutput& direct,
                                                   std::uint32_t properties) const {
    using Direct = HvGsPropertiesDirectRenderOutput;
    if (!(properties & kViewportBackground)) return;
    HvGsDCRect viewport;
    m_view.getViewport(viewport);
    // Not normalized: m_min is the lower left even though its y is usually the larger, which gives
    // the corner order that the direct calls expect.
    const double left = viewport.m_min.x, bottom = viewport.m_min.y, right = viewport.m_max.x, top = viewport.m_max.y;
    const HvGePoint3d corners[] = {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    const auto resolved = [this](HvCmEntityColor color) { return HvCmEntityColor::fromColorRef(resolveColor(color)); };

    const std::uint32_t offered = direct.directRenderOutputFlags();
    const auto* color = std::get_if<HvCmEntityColor>(&m_viewportBackground);
    const auto* gradient = std::get_if<HvGsGradient>(&m_viewportBackground);
    const auto* image = std::get_if<HvGiRasterImagePtr>(&m_viewportBackground);
    // A background whose operation is not offered is left undrawn here, as is the device's own.
    if (color && offered & Direct::kDirectPolygon) {
        direct.directRenderOutputPolygon(corners, resolved(*color));
    } else if (gradient && offered & Direct::kDirectShadedPolygon) {
        // The colours follow the order of the corners: two at the bottom, then two at the top.
        const HvCmEntityColor below = resolved(gradient->bottom), above = resolved(gradient->top);
        direct.directRenderOutputShadedPolygon(corners, std::array{below, below, above, above});
    } else if (image && *image && offered & Direct::kDirectImage) {
        direct.directRenderOutputImage(*image, corners, {});
    }
}

void HvGsBaseVectorizeViewDef::vectorize() {
    beginViewVectorization();
    loadViewport();
    display(true);
    drawViewportFrame();
    endViewVectorization();
}
