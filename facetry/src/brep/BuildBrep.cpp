/*
 * Turns one trimmed B-spline surface of the database into a boundary representation with a single
 * face. Each loop is first reduced to the stretches that have some length in space, then entered
 * as coedges between vertices. Failures travel as HvError up to buildBrep, which turns them into
 * result codes, and a finished file is cached on the surface for later calls.
 */
#include <br/HvBrBrep.h>
#include <facetry/HvObjBrFile.h>
#include <ge/HvGeSurfaceCurve2dTo3d.h>
#include <root/HvError.h>

#include "brep/Topology.h"
#include "database/HvObjDbImpl.h"

namespace Facetry {
namespace {

// A segment of a loop that is more than a point.
struct Stretch {
    // Lies in the parameter plane of the surface, whereas start and end are points in space.
    HvGeNurbCurve2d curve;
    HvGePoint3d start;
    HvGePoint3d end;
};

HvGeNurbSurface createNurbSurface(const HvObjSurface& surface, const VertexData& data) {
    HvArray<HvGePoint3d> net;
    for (const std::int32_t index : surface.vertexIndices) net.append(data.vertices[index].point);
    const int properties = surface.isRational ? HvGeNurbSurface::kRational : HvGeNurbSurface::kPolynomial;
    // A B-spline has degree + 1 more knots than control points: 8 knots of degree 3 give 8 - 3 - 1
    // = 4 points in that direction.
    const int countU = static_cast<int>(surface.knotsU.size()) - surface.degreeU - 1;
    const int countV = static_cast<int>(surface.knotsV.size()) - surface.degreeV - 1;
    return HvGeNurbSurface(surface.degreeU, surface.degreeV, properties, properties, countU, countV, net,
                           surface.weights, HvGeKnotVector(surface.knotsU), HvGeKnotVector(surface.knotsV));
}

HvGeNurbCurve2d createNurbCurve2d(const HvObjCurve2D& curve, bool isClosed, const VertexData& data) {
    HvArray<HvGePoint2d> points;
    for (const std::int32_t index : curve.controlPointIndices) points.append(data.parameterVertices[index].point);
    // An empty list makes the curve polynomial, even if the record carries weights.
    const HvArray<double> weights = curve.isRational ? curve.weights : HvArray<double>();
    return {curve.degree, HvGeKnotVector(curve.knots), points, weights, isClosed};
}

bool collapsesToPoint(const HvGeCurve3d& curve) {
    const HvArray<HvGePoint3d> samples = curve.getSamplePoints(4);
    // Neighbouring samples are compared, not the two ends, since a closed curve has equal ends
    // without being a point.
    return samples[0].isEqualTo(samples[1]) && samples[1].isEqualTo(samples[2]);
}

std::vector<Stretch> stretchesOf(const HvObjLoop& loop, const HvGeNurbSurface& surface, const HvObjDbImpl& database) {
    // Counted before collapsed segments are dropped: a loop of two segments, one of them a point,
    // still makes its other curve as an open one.
    const bool isOneCurve = loop.segments.size() == 1;
    std::vector<Stretch> stretches;
    for (const auto& [u0, u1, curveIndex] : loop.segments) {
        const HvGeSurfaceCurve2dTo3d curve(
            createNurbCurve2d(database.curve2d(curveIndex), isOneCurve, database.vertexData()), surface);
        if (collapsesToPoint(curve)) continue;
        const Stretch& kept = stretches.emplace_back(Stretch{curve.curve(), curve.evalPoint(u0), curve.evalPoint(u1)});
        if (!kept.start.isFinite() || !kept.end.isFinite()) throw HvError(eGeometryNotMade);
    }
    if (stretches.empty()) throw HvError(eNoBoundary);
    return stretches;
}

// Neighbours share a vertex where they meet. The last edge ends at the first vertex, whether or not they meet.
void addLoop(HvObjBrFile& file, HvObjBrFace& face, const std::vector<Stretch>& stretches) {
    auto& loop = file.make<HvObjBrLoop>(face);
    auto* first = &file.make<HvObjBrVertex>(stretches.front().start);
    HvObjBrVertex* end = first;
    for (const Stretch& stretch : stretches) {
        // Three stretches A-B, B-C and C-A make three vertices: the first starts at A, each later
        // one reuses the end before it, and the last returns to A. A single stretch starts and
        // ends at the same vertex.
        auto* start = end->getPoint().isEqualTo(stretch.start) ? end : &file.make<HvObjBrVertex>(stretch.start);
        end = &stretch == &stretches.back() ? first : &file.make<HvObjBrVertex>(stretch.end);
        file.make<HvObjBrCoedge>(loop, stretch.curve, *start, *end);
    }
}

std::shared_ptr<HvObjBrFile> buildFile(const HvObjSurface& surface, const HvObjDbImpl& database) {
    auto file = std::make_shared<HvObjBrFile>();
    auto& complex = file->make<HvObjBrComplex>();
    auto& shell = file->make<HvObjBrShell>(complex);
    auto& face = file->make<HvObjBrFace>(shell, createNurbSurface(surface, database.vertexData()));
    if (surface.loops.empty()) throw HvError(eNoBoundary);
    for (const HvObjLoop& loop : surface.loops) addLoop(*file, face, stretchesOf(loop, face.geometry(), database));
    // The body and the complex are set before the lists are formed, because formEntityList starts
    // its walk at the complex.
    file->setBody(&file->make<HvObjBrBrep>());
    file->setComplex(&complex);
    file->formEntityList();
    return file;
}

}  // namespace

HvResult HvObjDbImpl::buildBrep(HvBrBrep& brep, HvObjSurface* surface) const try {
    if (!surface) return eGeometryNotMade;
    // Assigned only after buildFile succeeds, so a failed build leaves no cache and the next call
    // tries again.
    if (!surface->brepCache) surface->brepCache = buildFile(*surface, *this);
    brep.set(surface->brepCache->getIBr());
    return eOk;
} catch (const HvError& error) {
    // Only a missing boundary keeps its own code. Exceptions other than HvError pass through to
    // the caller.
    return error.code() == eNoBoundary ? eNoBoundary : eGeometryNotMade;
}

}  // namespace Facetry
