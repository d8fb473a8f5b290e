/*
 * Fits the camera of a view to what its drawables draw. A collector first runs the drawables
 * through a vectorizer that ends in itself, gathering points in eye space. zoomExtents() then
 * centres the camera on their box and finds the smallest field that holds each point with the
 * wanted margin. The view changes only in the final setView(), so a false result leaves it as it
 * was.
 */
#include <ge/HvGeExtents3d.h>
#include <gi/HvGiBaseVectorizer.h>
#include <gi/HvGiGeometrySimplifier.h>
#include <gs/HvGsView.h>

namespace {

// Devices show nothing nearer to the camera than a tenth of its distance from the target.
constexpr double kNearestShare = 0.85;

// Collects, in eye space, points whose hull holds what the drawables of a view draw: all of it, but for a curve, of
// which it takes points along the way.
class HullCollector final : public HvGiBaseVectorizer, private HvGiGeometrySimplifier {
public:
    static std::vector<HvGePoint3d> pointsOf(const HvGsView& view) {
        HullCollector collector;
        collector.resetVectorizer({.renderMode = view.mode(),
                                   .worldToEye = view.worldToEyeMatrix(),
                                   .eyeToWorld = view.eyeToWorldMatrix(),
                                   .eyeToDevice = view.eyeToScreenMatrix()});
        collector.output().setDestGeometry(collector);
        for (const auto& drawable : view.drawables()) collector.draw(*drawable);
        return std::move(collector.m_points);
    }

private:
    static constexpr int kSamplesForControlPoint = 8;

    void ownerDrawDc(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                     const HvGiSelfGdiDrawable*, bool, bool) override {
        // The four corners are enough for the hull, and their order does not matter, as only the
        // points are kept.
        geometry().polylineProc(std::array{origin, origin + u, origin + v, origin + u + v});
    }

    void nurbsProc(const HvGeNurbCurve3d& curve) override {
        // A curve with 4 control points gives 32 samples.
        polylineOut(curve.getSamplePoints(kSamplesForControlPoint * curve.numControlPoints()));
    }

    // The edges of the faces have the same hull as the faces, so nothing needs to be triangulated.
    void shellProc(const HvGiShell& shell) override { generateShellWires({shell.vertices, shell.faceList}); }
    void meshProc(const HvGiMesh& mesh) override { polylineOut(mesh.vertices); }

    void triangleOut(std::span<const std::int32_t, 3> corners, const HvGeVector3d*) override {
        for (const std::int32_t corner : corners) polylineOut(vertexDataList().subspan(corner, 1));
    }

    void polylineOut(HvGiPoints points) override {
        // A single infinite or NaN coordinate would spoil the extents, so such points are left
        // out.
        std::ranges::copy_if(points, std::back_inserter(m_points), &HvGePoint3d::isFinite);
    }

    std::vector<HvGePoint3d> m_points;
};

}  // namespace

bool HvGsView::zoomExtents(double share) {
    const HvGeVector2d size = onDevice(m_upperRight) - onDevice(m_lowerLeft);
    const double aspect = std::abs(size.x / size.y);
    const std::vector<HvGePoint3d> points = HullCollector::pointsOf(*this);
    HvGeExtents3d extents;
    for (const HvGePoint3d& p : points) extents.addPoint(p);
    // The aspect is NaN or infinite when the viewport has no height, as it is without a device.
    if (!extents.isValid() || !(aspect > 0 && std::isfinite(aspect))) return false;

    // The height of the field for each unit of distance from the camera.
    const double spread = isPerspective() ? m_fieldHeight / focalLength() : 1;
    const HvGePoint3d center = extents.center();
    double height = 0;
    for (const HvGePoint3d& p : points) {
        const HvGeVector3d offset = p - center;
        // The field height that holds the point at the centre's depth. An offset of (9, 3) with
        // aspect 2 and share 0.9 needs 2 * 4.5 / 0.9 = 10.
        const double needed = 2 * std::max(std::abs(offset.x) / aspect, std::abs(offset.y)) / share;
        const double depth = isPerspective() ? offset.z * spread : 0;
        // At a point nearer by offset.z the field is smaller by `depth`, so that much is added:
        // with a spread of 0.5 and z = 4, a need of 10 becomes 12. The last term keeps points near
        // the axis from coming too close: offset.z stays within 0.85 of the camera's distance.
        height = std::max({height, needed + depth, depth / kNearestShare});
    }
    // All points coincide, or in parallel projection lie on one line of sight, so there is no size
    // to fit and the old field stays.
    if (height == 0) height = m_fieldHeight;

    // In perspective the distance follows from the height, which keeps the angle of view. In
    // parallel projection it does not affect the size, and the diagonal puts the camera in front
    // of all the points.
    const double distance = isPerspective() ? height / spread : std::max(height, extents.diagonal().length());
    const HvGePoint3d target = eyeToWorldMatrix() * center;
    if (!std::isfinite(distance) || !target.isFinite()) return false;
    setView(target + (m_position - m_target).normal() * distance, target, m_up, height * aspect, height, m_projection);
    return true;
}
