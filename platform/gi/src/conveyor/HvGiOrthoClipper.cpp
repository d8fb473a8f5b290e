/*
 * Clips eye-space geometry against two depth planes, and passes on unchanged what lies inside.
 * cutPolyline shortens lines, while clipLoop trims closed loops: of vertex indices for faces, of
 * pixels for images. What a cut surface turns into depends on the render mode and fill type, read
 * from the context at each call. Nothing is clipped until setClipPlanes has switched a plane on.
 */
#include <gi/HvGiOrthoClipper.h>

#include "surface/Triangulation.h"

namespace {

// Sutherland and Hodgman's clipping of a loop by the two planes. between(inside, outside, fraction) makes a corner; it
// is always asked from the inside, so that neighbouring faces get the very same one.
template <class Corner, class Depth, class Between>
void clipLoop(std::vector<Corner>& loop, double back, double front, Depth depthOf, Between between) {
    for (const double side : {1.0, -1.0}) {
        const auto room = [&](const Corner& c) { return side > 0 ? depthOf(c) - back : front - depthOf(c); };
        // Leaves the loop exactly as it was. A plane that is switched off has infinite room, so it
        // stops here too and infinity does not reach the divisions below.
        if (std::ranges::all_of(loop, [&](const Corner& c) { return room(c) >= 0; })) continue;
        std::vector<Corner> kept;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Corner from = loop[i], to = loop[(i + 1) % loop.size()];
            const double here = room(from), there = room(to);
            // With rooms of 3 and -1, the new corner lies 3 / (3 + 1) = 0.75 of the way along. A
            // corner on the plane is kept, and the strict tests below add no second one there.
            if (here >= 0) kept.push_back(from);
            if (here > 0 && there < 0) kept.push_back(between(from, to, here / (here - there)));
            if (here < 0 && there > 0) kept.push_back(between(to, from, there / (there - here)));
        }
        loop = std::move(kept);
    }
}

}  // namespace

void HvGiOrthoClipper::setClipPlanes(bool clipsBack, double back, bool clipsFront, double front) {
    m_isEnabled = clipsBack || clipsFront;
    m_back = clipsBack ? back : -kFar;
    m_front = clipsFront ? front : kFar;
}

bool HvGiOrthoClipper::keepsAll(HvGiPoints points) const {
    return !m_isEnabled || std::ranges::all_of(points, [this](const HvGePoint3d& p) { return keeps(p); });
}

bool HvGiOrthoClipper::wantsFaces() const {
    return hvgiWantsFaces(conveyorContext().getRenderMode(), conveyorContext().effectiveTraits().fillType);
}

bool HvGiOrthoClipper::needsTriangles() const {
    return wantsFaces() || conveyorContext().getRenderMode() == kHiddenLine;
}

void HvGiOrthoClipper::polylineProc(HvGiPoints points) {
    keepsAll(points) ? next().polylineProc(points) : cutPolyline(points);
}

void HvGiOrthoClipper::polygonProc(HvGiPoints corners) {
    if (keepsAll(corners)) return next().polygonProc(corners);
    std::vector<std::int32_t> faceList{0};
    cutShell(gi::polygonAsShell(corners, faceList));
}

void HvGiOrthoClipper::polypointProc(HvGiPoints points, std::int32_t pointSize) {
    if (keepsAll(points)) return next().polypointProc(points, pointSize);
    for (const HvGePoint3d& p : points) {
        if (keeps(p)) next().polypointProc({&p, 1}, pointSize);
    }
}

void HvGiOrthoClipper::shellProc(const HvGiShell& shell) {
    keepsAll(shell.vertices) ? next().shellProc(shell) : cutShell(shell);
}

void HvGiOrthoClipper::meshProc(const HvGiMesh& mesh) {
    if (keepsAll(mesh.vertices)) return next().meshProc(mesh);
    std::vector<std::int32_t> faceList;
    if (needsTriangles()) cutFaces(gi::meshAsShell(mesh, faceList));
    if (!wantsFaces()) gi::traceEdges(mesh, [this](HvGiPoints run) { polylineProc(run); });
}

void HvGiOrthoClipper::nurbsProc(const HvGeNurbCurve3d& curve) {
    // A curve with positive weights stays within the hull of its control points, so testing those
    // is enough. One whose control points alone stray outside is flattened all the same.
    keepsAll(curve.controlPoints()) ? next().nurbsProc(curve) : cutPolyline(curve.flattened(eyeDeviation()));
}

void HvGiOrthoClipper::rasterImageProc(const HvGiPlacedImage& placed) {
    if (!m_isEnabled) return next().rasterImageProc(placed);
    const HvArray<HvGePoint2d> outline = placed.outline();
    std::vector<HvGePoint2d> kept(outline.begin(), outline.end());
    // Works in pixel coordinates and takes each depth from the pixel's place in space, so only the
    // boundary changes, not the image.
    clipLoop(
        kept, m_back, m_front, [&](const HvGePoint2d& pixel) { return placed.pointAt(pixel).z; },
        [](const HvGePoint2d& from, const HvGePoint2d& to, double fraction) { return from + (to - from) * fraction; });
    // An image that only touches a plane leaves one or two points, which cover no area.
    if (kept.size() < 3) return;
    HvGiPlacedImage cut = placed;
    if (!std::ranges::equal(kept, outline)) cut.boundary = kept;
    next().rasterImageProc(cut);
}

// Planes at 0 and 10 turn depths -5, 5, 15 into one line through 0, 5, 10. A line that leaves and
// returns goes on as several.
void HvGiOrthoClipper::cutPolyline(HvGiPoints points) {
    std::vector<HvGePoint3d> run;
    const auto endRun = [&] {
        if (run.size() > 1) next().polylineProc(run);
        run.clear();
    };
    const auto nearestKept = [this](const HvGePoint3d& p, const HvGePoint3d& other) {
        if (keeps(p)) return p;
        const double z = p.z < m_back ? m_back : m_front;
        const HvGePoint3d cut = other.towards(p, (z - other.z) / (p.z - other.z));
        // Takes the plane's own depth, as rounding could leave the point just outside.
        return HvGePoint3d(cut.x, cut.y, z);
    };
    for (std::size_t i = 1; m_back <= m_front && i < points.size(); ++i) {
        const HvGePoint3d &from = points[i - 1], &to = points[i];
        // Past this test the ends are not both beyond the same plane, so the two depths differ
        // wherever nearestKept divides.
        if (std::max(from.z, to.z) < m_back || std::min(from.z, to.z) > m_front) continue;
        if (run.empty()) run.push_back(nearestKept(from, to));
        // A line that only touches a plane gives the same point twice. Dropping it leaves a run of
        // one, which endRun does not send.
        if (const HvGePoint3d end = nearestKept(to, from); end != run.back()) run.push_back(end);
        if (!keeps(to)) endRun();
    }
    endRun();
}

void HvGiOrthoClipper::cutShell(const HvGiShell& shell) {
    if (needsTriangles()) cutFaces(shell);
    // The edges come from the uncut shell, so no line is drawn along the cut itself.
    if (!wantsFaces()) gi::traceEdges(shell, [this](HvGiPoints run) { polylineProc(run); });
}

void HvGiOrthoClipper::cutFaces(const HvGiShell& shell) {
    const gi::TriangleShell whole = gi::triangulate(shell, conveyorContext());
    gi::TriangleShell cut(whole.shell(), conveyorContext());
    const auto depthOf = [&](std::int32_t index) { return cut.vertex(index).z; };
    const auto between = [&](std::int32_t from, std::int32_t to, double fraction) {
        return cut.addVertex(from, to, fraction);
    };
    std::vector<std::int32_t> loop;
    std::size_t face = 0;
    gi::forEachLoop(whole.shell().faceList, [&](gi::Indices corners, bool) {
        loop.assign(corners.begin(), corners.end());
        clipLoop(loop, m_back, m_front, depthOf, between);
        // The count includes triangles that are cut away, so it stays the triangle's number in
        // whole. Two planes leave a triangle with five corners at most, still convex, so a fan
        // fills it.
        cut.addFan(loop, face++);
    });
    if (const HvGiShell kept = cut.shell(); !kept.faceList.empty()) next().shellProc(kept);
}
