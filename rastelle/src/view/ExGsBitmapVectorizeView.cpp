/*
 * Draws objects that paint themselves through a device context. The object's parallelogram is
 * brought into eye coordinates and cut to what the view's field and the device show. An object
 * that can draw itself as geometry gets the first chance; otherwise it paints into a bitmap just
 * as large as the visible part. That bitmap goes into the view's conveyor as a raster image, so
 * the later stages treat it like other geometry.
 */
#include "view/ExGsBitmapVectorizeView.h"

#include "view/Pixels.h"
#include "window/GDI_BMP.h"

using view::rounded;

namespace {

constexpr double kTolerance = 1e-10;

// Starts inside out, so that the first point added sets both corners, and a box without points
// overlaps nothing.
struct Box {
    HvGePoint3d low{INFINITY, INFINITY, INFINITY};
    HvGePoint3d high{-INFINITY, -INFINITY, -INFINITY};

    void add(const HvGePoint3d& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // Looks at x and y alone; boxes that merely touch count as overlapping.
    bool overlaps(const Box& other) const {
        return !(low.x > other.high.x || other.low.x > high.x || low.y > other.high.y || other.low.y > high.y);
    }
    void clipTo(const Box& other) {
        low.x = std::max(low.x, other.low.x), low.y = std::max(low.y, other.low.y);
        high.x = std::min(high.x, other.high.x), high.y = std::min(high.y, other.high.y);
    }
    // The tolerance keeps a corner that lies on the border from being lost to rounding.
    bool holds(const HvGePoint3d& p) const {
        return p.x >= low.x - kTolerance && p.x <= high.x + kTolerance && p.y >= low.y - kTolerance &&
               p.y <= high.y + kTolerance;
    }
};

// Either vector may be the horizontal one, and each may point either way.
bool isAxisAligned(const HvGeVector3d& u, const HvGeVector3d& v) {
    const auto along = [](const HvGeVector3d& w, const HvGeVector3d& axis) { return w.isParallelTo(axis); };
    return (along(u, HvGeVector3d::kXAxis) && along(v, HvGeVector3d::kYAxis)) ||
           (along(u, HvGeVector3d::kYAxis) && along(v, HvGeVector3d::kXAxis));
}

double planeLength(const HvGeVector3d& w) { return std::hypot(w.x, w.y); }

// The ranges of the parallelogram's parameters s and t that the box shows; empty ranges run from 1 to 0.
struct Ranges {
    // The inverted start lets the first value set both ends: widening by 0.3 gives 0.3 to 0.3.
    double s0 = 1, s1 = 0, t0 = 1, t1 = 0;

    void widenS(double s) { s0 = std::min(s0, s), s1 = std::max(s1, s); }
    void widenT(double t) { t0 = std::min(t0, t), t1 = std::max(t1, t); }
};

// Collects the parameters from two sources: corners of the parallelogram that lie in the box, and
// points where its edges cross the lines of the box's sides. If neither yields anything, the
// ranges stay empty.
Ranges visibleRanges(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v, const Box& box) {
    Ranges ranges;
    const HvGePoint2d params[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto pointAt = [&](const HvGePoint2d& st) { return origin + u * st.x + v * st.y; };
    for (const HvGePoint2d& st : params) {
        if (box.holds(pointAt(st))) ranges.widenS(st.x), ranges.widenT(st.y);
    }
    // The box's bottom, right, top and left, each a point and a direction; a crossing of the first or third gives t.
    const HvGePoint3d lines[][2] = {{{box.low.x, box.low.y, 0}, {1, 0, 0}},
                                    {{box.high.x, box.low.y, 0}, {0, 1, 0}},
                                    {{box.low.x, box.high.y, 0}, {1, 0, 0}},
                                    {{box.low.x, box.low.y, 0}, {0, 1, 0}}};
    for (int edge = 0; edge < 4; ++edge) {
        const HvGePoint2d from = params[edge], to = params[(edge + 1) % 4];
        const HvGePoint3d a = pointAt(from), b = pointAt(to);
        const double dx = b.x - a.x, dy = b.y - a.y;
        for (int side = 0; side < 4; ++side) {
            const HvGePoint3d& p = lines[side][0];
            const double lx = lines[side][1].x, ly = lines[side][1].y;
            const double cross = dx * ly - dy * lx;
            // An edge parallel to the side has no single crossing, and the division below would
            // fail.
            if (std::abs(cross) <= gTol) continue;
            // The fraction of the way from a to b. For an edge from (0, 0) to (10, 0) and the side
            // at x 4 the cross product is 10 and k is 0.4; on the first edge that widens s by 0.4.
            const double k = ((p.x - a.x) * ly - (p.y - a.y) * lx) / cross;
            if (!(k > -gTol && k < 1 + gTol)) continue;
            const double s = from.x + (to.x - from.x) * k, t = from.y + (to.y - from.y) * k;
            side % 2 == 0 ? ranges.widenT(t) : ranges.widenS(s);
        }
    }
    return ranges;
}

// What of the parallelogram a box shows, in eye coordinates.
struct VisiblePart {
    HvGePoint3d origin;
    HvGeVector3d u, v;
    Box shown;  // around the part that is painted
    Box whole;  // the area of all of the object, which its painting is told
};

// None when nothing of it shows. An aligned parallelogram is its own box, and is cut as one.
std::optional<VisiblePart> visiblePartOf(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                                         const Box& field, const Box& onDevice, bool aligned) {
    Box ext;
    for (const HvGePoint3d& corner : {origin, origin + u, origin + v, origin + u + v}) ext.add(corner);
    if (!ext.overlaps(field) || !ext.overlaps(onDevice)) return std::nullopt;
    Box shown = ext;
    shown.clipTo(field);
    shown.clipTo(onDevice);
    // The result starts at the low corner and runs along positive x and y, whatever the directions
    // of u and v were.
    if (aligned) {
        return VisiblePart{
            shown.low, {shown.high.x - shown.low.x, 0, 0}, {0, shown.high.y - shown.low.y, 0}, shown, ext};
    }

    const Ranges r = visibleRanges(origin, u, v, shown);
    // Also catches ranges that nothing widened, and parts too thin to paint.
    if (r.s1 <= r.s0 + kTolerance || r.t1 <= r.t0 + kTolerance) return std::nullopt;
    // With s from 0.25 to 0.75 and u 100 long, the part starts 25 along u and is 50 long.
    VisiblePart part{origin + u * r.s0 + v * r.t0, u * (r.s1 - r.s0), v * (r.t1 - r.t0), shown, {}};
    // Lays the object out straight, with its sides at their true lengths, and places it so that
    // the visible part begins at the low corner. In the same example it reaches from 25 before
    // that corner to 75 after it.
    part.whole.add({shown.low.x - planeLength(u * r.s0), shown.low.y - planeLength(v * r.t0), ext.low.z});
    part.whole.add({shown.low.x + planeLength(u * (1 - r.s0)), shown.low.y + planeLength(v * (1 - r.t0)), ext.high.z});
    // The bitmap takes its size from this box, so the box gets the lengths of the part's sides
    // instead of the extent of a turned parallelogram.
    part.shown.high = {shown.low.x + planeLength(part.u), shown.low.y + planeLength(part.v), shown.high.z};
    return part;
}

}  // namespace

void ExGsBitmapVectorizeView::ownerDrawDc(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                                          const HvGiSelfGdiDrawable* drawable, bool dcAligned, bool) {
    // Comes before the test for null, so the traits are brought up to date even when there is
    // nothing to draw.
    onTraitsModified();
    if (drawable) ownerDrawDcImpl(origin, u, v, *drawable, getRenderMode() == kWireframe2d && dcAligned);
}

void ExGsBitmapVectorizeView::ownerDrawDcImpl(const HvGePoint3d& modelOrigin, const HvGeVector3d& modelU,
                                              const HvGeVector3d& modelV, const HvGiSelfGdiDrawable& drawable,
                                              bool aligned) {
    const HvGeMatrix3d toEye = getModelToEyeTransform();
    const HvGePoint3d origin = toEye * modelOrigin;
    const HvGeVector3d u = toEye * modelU, v = toEye * modelV;
    if (aligned && !isAxisAligned(u, v)) return;

    Box field;
    // The field is centred on the origin of eye space, half of it on either side.
    field.add({-fieldWidth() / 2, -fieldHeight() / 2, 0});
    field.add({fieldWidth() / 2, fieldHeight() / 2, 0});
    const HvGsDCRect deviceRect = device()->outputRect();
    const HvGeMatrix3d toScreen = eyeToScreenMatrix(), fromScreen = toScreen.inverse();
    Box onDevice;
    // Both corners go through add, which orders them even if the transform turns an axis round.
    onDevice.add(fromScreen * HvGePoint3d(deviceRect.m_min.x, deviceRect.m_min.y, 0));
    onDevice.add(fromScreen * HvGePoint3d(deviceRect.m_max.x, deviceRect.m_max.y, 0));
    const std::optional<VisiblePart> part = visiblePartOf(origin, u, v, field, onDevice, aligned);
    if (!part) return;

    // Depending on the clipping, this is the screen transform or the identity. Geometry for the
    // conveyor must use it, while sizes in pixels need the screen matrix itself.
    const HvGeMatrix3d& toOutput = eyeToOutputTransform();
    const HvGePoint3d o = toOutput * part->origin;
    // Taken as differences of transformed points, so that the translation cancels out.
    const HvGeVector3d du = toOutput * (part->origin + part->u) - o, dv = toOutput * (part->origin + part->v) - o;
    const HvGePoint3d wholeA = toScreen * part->whole.low, wholeB = toScreen * part->whole.high;
    const HvGePoint3d low = toScreen * part->shown.low, high = toScreen * part->shown.high;
    // The first corner takes the smaller x but the greater y.
    const HvGsDCRect area{{rounded(std::min(wholeA.x, wholeB.x)), rounded(std::max(wholeA.y, wholeB.y))},
                          {rounded(std::max(wholeA.x, wholeB.x)), rounded(std::min(wholeA.y, wholeB.y))}};

    if (const auto geometric = HvGiSelfGiDrawablePE::cast(&drawable)) {
        // A false answer means it was not drawn this way, and the bitmap below takes over.
        if (geometric->draw(&drawable, output().destGeometry(), *this, regenType(), o, du, dv, area, false)) return;
    }
    drawGdiDrawableToBitmap(drawable, o, du, dv, rounded(std::abs(high.x - low.x)), rounded(std::abs(high.y - low.y)),
                            area, rounded(low.x - deviceRect.m_min.x), rounded(high.y - deviceRect.m_max.y));
}

void ExGsBitmapVectorizeView::drawGdiDrawableToBitmap(const HvGiSelfGdiDrawable& drawable, const HvGePoint3d& origin,
                                                      const HvGeVector3d& u, const HvGeVector3d& v, std::int32_t width,
                                                      std::int32_t height, const HvGsDCRect& area,
                                                      std::int32_t horizontalOffset, std::int32_t verticalOffset) {
    const HvSmartPtr<GDI_BMP> bitmap = GDI_BMP::create(width, height);
    if (!bitmap) return;
    // Shifts the drawing so that the object can paint in device coordinates: with a horizontal
    // offset of 40, x 40 lands in the bitmap's first column.
    SetViewportOrgEx(bitmap->context(), -horizontalOffset, -verticalOffset);
    if (!drawable.draw(*this, bitmap->context(), area)) return;
    const double pixelWidth = bitmap->pixelWidth(), pixelHeight = bitmap->pixelHeight();
    // The image wants the step of one pixel, not the whole side: a u of 200 over 100 pixels gives
    // 2.
    output().destGeometry().rasterImageProc(
        {.origin = origin, .u = u / pixelWidth, .v = v / pixelHeight, .image = bitmap.get()});
}
