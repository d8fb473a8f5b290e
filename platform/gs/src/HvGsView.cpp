/*
 * Holds the camera, the viewport and the contents of a view, and works out its matrices and pixel
 * rectangle anew on each call, so they follow a resized device without any update. World space
 * goes to eye space, whose origin is the target, and from there to device pixels. Setters check
 * their input before they store it, and then invalidate the device.
 */
#include <gs/HvGsDevice.h>
#include <root/HvError.h>

namespace {

void require(bool condition) {
    if (!condition) throw HvError(eInvalidInput);
}

bool isLength(double value) { return value > 0 && std::isfinite(value); }

std::int32_t toPixel(double coordinate) {
    // Written as a negation so that NaN, which fails every comparison, throws too.
    if (!(std::abs(coordinate) <= INT32_MAX)) throw HvError(eOutOfRange);
    return static_cast<std::int32_t>(std::lround(coordinate));
}

}  // namespace

HvGsView::~HvGsView() {
    if (m_device) std::erase(m_device->m_createdViews, this);
}

void HvGsView::invalidate() {
    if (m_device) m_device->invalidate();
}

void HvGsView::add(const HvGiDrawable* drawable) {
    require(drawable != nullptr);
    m_drawables.append(drawable);
    invalidate();
}

void HvGsView::eraseAll() { change(m_drawables, {}); }

void HvGsView::setView(const HvGePoint3d& position, const HvGePoint3d& target, const HvGeVector3d& up,
                       double fieldWidth, double fieldHeight, Projection projection) {
    // With `up` along the line of sight, the cross product in eyeToWorldMatrix() would be zero and
    // leave no x axis.
    require(isLength(position.distanceTo(target)) && isLength(up.length()) && !up.isParallelTo(position - target));
    require(isLength(fieldWidth) && isLength(fieldHeight));
    m_position = position;
    m_target = target;
    m_up = up;
    m_fieldWidth = fieldWidth;
    m_fieldHeight = fieldHeight;
    m_projection = projection;
    invalidate();
}

HvGeMatrix3d HvGsView::eyeToWorldMatrix() const {
    // z points from the target to the camera, which sits at z = focalLength(). `up` need not be
    // perpendicular, since y is rebuilt from the other two axes.
    const HvGeVector3d z = (m_position - m_target).normal(), x = m_up.crossProduct(z).normal();
    return HvGeMatrix3d().setCoordSystem(m_target, x, z.crossProduct(x), z);
}

HvGeMatrix3d HvGsView::worldToEyeMatrix() const { return eyeToWorldMatrix().inverse(); }

HvGePoint2d HvGsView::onDevice(const HvGePoint2d& fraction) const {
    const auto [low, high] = m_device ? m_device->outputRect() : HvGsDCRect();
    // The differences keep their sign. On a device of {{0, 50}, {100, 0}} the fraction (0.5, 0.25)
    // lies at (50, 37.5). Without a device every fraction lies at (0, 0).
    return {low.x + fraction.x * (high.x - low.x), low.y + fraction.y * (high.y - low.y)};
}

HvGeMatrix3d HvGsView::eyeToScreenMatrix() const {
    const HvGePoint2d low = onDevice(m_lowerLeft), high = onDevice(m_upperRight);
    // scaleY is negative where device y runs down, which turns the picture upright: a field of 4
    // by 2 on 100 by 50 pixels gives 25 and -25.
    const double scaleX = (high.x - low.x) / m_fieldWidth, scaleY = (high.y - low.y) / m_fieldHeight;
    HvGeMatrix3d projection;
    // Makes w equal to 1 - z / focal length: 1 at the target, and 0.5 halfway to the camera, where
    // things look twice as large.
    if (isPerspective()) projection(3, 2) = -1 / focalLength();
    return HvGeMatrix3d::translation({(low.x + high.x) / 2, (low.y + high.y) / 2, 0}) *
           HvGeMatrix3d::scaling(scaleX, scaleY, std::abs(scaleX)) * projection;
}

void HvGsView::setViewport(const HvGePoint2d& lowerLeft, const HvGePoint2d& upperRight) {
    // One test for four coordinates: the distance is not finite if any of them is infinite or NaN.
    require(std::isfinite(lowerLeft.distanceTo(upperRight)));
    m_lowerLeft = lowerLeft;
    change(m_upperRight, upperRight);
}

void HvGsView::getViewport(HvGePoint2d& lowerLeft, HvGePoint2d& upperRight) const {
    lowerLeft = m_lowerLeft;
    upperRight = m_upperRight;
}

void HvGsView::getViewport(HvGsDCRect& rectangle) const {
    const HvGePoint2d low = onDevice(m_lowerLeft), high = onDevice(m_upperRight);
    // Edges are rounded, not sizes, so viewports that share a fraction meet without a gap.
    rectangle = {{toPixel(low.x), toPixel(low.y)}, {toPixel(high.x), toPixel(high.y)}};
}

void HvGsView::setViewportClipRegion(const HvArray<std::int32_t>& counts, const HvArray<HvGePoint2d>& points) {
    std::size_t total = 0;
    for (const std::int32_t count : counts) {
        // Tested before the sum, where a negative count would wrap around. Counts of 4 and 3 need
        // exactly 7 points.
        require(count >= 0);
        total += count;
    }
    require(total == points.size());
    m_contourCounts = counts;
    change(m_contourPoints, points);
}

void HvGsView::viewportClipRegion(HvArray<std::int32_t>& counts, HvArray<HvGePoint2d>& points) const {
    counts = m_contourCounts;
    points = m_contourPoints;
}

void HvGsView::getSnapShot(HvGiRasterImagePtr&, const HvGsDCRect&) { throw HvError(eNotImplemented); }
