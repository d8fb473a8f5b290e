/*
 * Builds breps from trimmed surfaces given as OBJ text and checks their geometry, their links and
 * the input they refuse. The text goes through readObj into a database, buildBrep turns its first
 * surface into a brep, and the tests sample the edges or walk from face to loop to coedge to edge
 * to vertex. The sampled edge points serve as the fingerprint of a shape: they are compared after
 * a parameter swap, a round trip through the writer and a copy of the cached brep.
 */
#include <common/Format.h>
#include <facetry/HvObjBrFile.h>

#include "Toolkit.h"

namespace Facetry {
namespace {

// A quarter of the unit cylinder about the z axis, 3 high, on a net of 3 by 4. It is trimmed by the four sides of its
// parameter square and has a triangular hole.
std::string cylinderPatch() {
    std::string text;
    // Each row holds the three control points of a quarter circle with the weights 1, 1 and 2,
    // where a missing fourth number counts as weight 1. Four rows at z = 0 to 3 give the net its
    // height of 3.
    for (int z = 0; z < 4; ++z) text += common::format("v 1 0 %d\nv 1 1 %d 1\nv 0 1 %d 2\n", z, z, z);
    text += "vp 0 0\nvp 1 0 5\nvp 1 1\nvp 0 1\nvp 0.25 0.25\nvp 0.5 0.75\nvp 0.75 0.25\ncstype bspline\ndeg 1\n";
    // The remainder closes the square: side 4 runs from point 4 to 4 % 4 + 1 = 1.
    for (int side = 1; side <= 4; ++side)
        text += common::format("curv2 %d %d\nparm u 0 0 1 1\nend\n", side, side % 4 + 1);
    // The trimming curves are finished before "rat" is switched on, so they stay non-rational
    // while the surface uses its weights. The triangle names point 5 twice to close itself, and
    // its four points at degree 1 need the six knots 0 0 1 2 3 3. Each trim or hole entry is a
    // start parameter, an end parameter and a curve number.
    return text +
           "curv2 5 6 7 5\nparm u 0 0 1 2 3 3\nend\ncstype rat bspline\ndeg 2 3\n"
           "surf 0 1 0 1 1 2 3 4 5 6 7 8 9 10 11 12\nparm u 0 0 0 1 1 1\nparm v 0 0 0 0 1 1 1 1\n"
           "trim 0 1 1 0 1 2 0 1 3 0 1 4\nhole 0 3 5\nend\n";
}

// Of every edge, which must all lie on the cylinder.
std::vector<HvGePoint3d> edgePoints(HvObjDbPtr database) {
    HvBrBrep brep;
    EXPECT_EQ(database->buildBrep(brep, all<HvObjSurface>(database).at(0)), eOk);
    std::vector<HvGePoint3d> points;
    for (const HvIBrEdge* edge : brep.edges()) {
        for (const HvGePoint3d& point : edge->copyCurve()->getSamplePoints(5)) {
            EXPECT_NEAR(std::hypot(point.x, point.y), 1, 1e-14);
            points.push_back(point);
        }
    }
    return points;
}

// Pointwise hands the matcher a pair of one actual and one expected point, which are compared
// within the tolerance of isEqualTo and not bit by bit.
MATCHER(IsSamePoint, "") { return std::get<0>(arg).isEqualTo(std::get<1>(arg)); }

TEST(Brep, IsTheSameShapeAfterSwapUVAndAfterWriting) {
    const HvObjDbPtr database = readObj(cylinderPatch());
    const std::vector<HvGePoint3d> points = edgePoints(database);
    // Four sides and one edge for the whole triangular hole make 5 edges, with 5 samples each.
    ASSERT_EQ(points.size(), 25u);
    // The middle of the first side, (1 + 2 + 0, 0 + 2 + 2) / 5: the weight 5 of its end does not count.
    EXPECT_TRUE(points[2].isEqualTo({0.6, 0.8, 0}));

    // Swapping u and v must change neither the order nor the direction of the edges, because the
    // points are compared one by one in sequence.
    const HvObjDbPtr swapped = readObj(cylinderPatch(), eOk, true);
    EXPECT_THAT(edgePoints(swapped), testing::Pointwise(IsSamePoint(), points));
    for (const HvObjDbPtr& source : {database, swapped}) {
        const HvObjDbPtr again = readObj(objText(source));
        EXPECT_THAT(edgePoints(again), testing::Pointwise(IsSamePoint(), points));
        // Writing what was read back has to give the same text again, so a second round trip loses
        // nothing more.
        EXPECT_EQ(objText(again), objText(source));
    }
}

TEST(Brep, LinksEveryEntityToItsOwnerAndItsNeighbours) {
    const HvObjDbPtr database = readObj(cylinderPatch());
    HvBrBrep brep, second;
    ASSERT_EQ(database->buildBrep(brep, all<HvObjSurface>(database)[0]), eOk);
    ASSERT_EQ(database->buildBrep(second, all<HvObjSurface>(database)[0]), eOk);
    // A second build of the same surface hands out the same body objects, not equal ones.
    EXPECT_EQ(second.bodies(), brep.bodies());
    HvIBrFace* face = brep.faces()[0];
    EXPECT_THAT(brep.shells(), ElementsAre(face->ownerShell()));
    EXPECT_THAT(brep.complexes(), ElementsAre(face->ownerShell()->ownerComplex()));

    const HvArray<HvIBrLoop*> loops = HvBrBrep::loopsOf(*face);
    ASSERT_EQ(loops.size(), 2u);
    for (HvIBrLoop* loop : loops) {
        EXPECT_EQ(loop->ownerFace(), face);
        const HvArray<HvIBrCoedge*> coedges = HvBrBrep::coedgesOf(*loop);
        // Starting from the end of the last coedge makes the first comparison test the closing of
        // the loop. From then on exchange returns the end of the edge before and stores the end of
        // this one. The hole has a single edge, which must therefore begin and end at one vertex.
        const HvIBrVertex* reached = coedges.back()->getEdge()->getVertex2();
        for (HvIBrCoedge* coedge : coedges) {
            HvIBrEdge* edge = coedge->getEdge();
            EXPECT_EQ(std::exchange(reached, edge->getVertex2()), edge->getVertex1());
            EXPECT_EQ(loop->findCoedge(edge), coedge);
            EXPECT_THAT(HvBrBrep::coedgesOf(*edge), ElementsAre(coedge));
            HvGePoint2d parameters;
            // A vertex is asked for its parameters within a given loop. They must match the start
            // of the coedge's parameter curve, and the surface at that place must give the
            // vertex's point in space.
            ASSERT_TRUE(edge->getVertex1()->getParameter(parameters, loop));
            EXPECT_TRUE(parameters.isEqualTo(loop->copyParamCurve(coedge)->evalPoint(0), 1e-9));
            EXPECT_TRUE(face->copySurface()->evalPoint(parameters).isEqualTo(edge->getVertex1()->getPoint(), 1e-9));
        }
    }
    EXPECT_EQ(loops[1]->findCoedge(brep.edges()[0]), nullptr);
}

TEST(Brep, ACopyOfTheFileWalksTheSameTreeAndOutlivesTheOriginal) {
    const HvObjDbPtr database = readObj(cylinderPatch());
    HvObjSurface* surface = all<HvObjSurface>(database).at(0);
    const std::vector<HvGePoint3d> points = edgePoints(database);
    // The cache is copied after edgePoints has built the brep. The original and the first copy are
    // then cleared before the walk, so the points can only come from what the assigned object
    // holds itself.
    HvObjBrFile copy = *surface->brepCache;
    HvObjBrFile assigned;
    assigned = copy;
    surface->brepCache->clearEntityList();
    surface->brepCache.reset();

    copy.clearEntityList();
    HvBrBrep brep;
    brep.set(assigned.getIBr());
    std::vector<HvGePoint3d> walked;
    for (const HvIBrEdge* edge : brep.edges()) {
        for (const HvGePoint3d& point : edge->copyCurve()->getSamplePoints(5)) walked.push_back(point);
    }
    EXPECT_THAT(walked, testing::Pointwise(IsSamePoint(), points));
}

TEST(Brep, ClosesItsLoopsAndRefusesDataThatDoesNotFit) {
    // The surface maps (u, v) to (u, v, 0). Curve 1 runs from (0, 0) to (1, 0) and curve 2 on to
    // (1, 1), curve 3 starts and ends at one point, and curve 4 has knots that go down again.
    const std::string start = kSquare +
                              "vp 0 0\nvp 1 0\nvp 1 1\ndeg 1 1\ncurv2 1 2\nparm u 0 0 1 1\nend\ncurv2 2 3\n"
                              "parm u 0 0 1 1\nend\ncurv2 3 3\nparm u 0 0 1 1\nend\ncurv2 1 2\nparm u 0 1 0 1\nend\n"
                              "surf 0 1 0 1 1 2 4 3\nparm u 0 0 1 1\nparm v 0 0 1 1\n";
    // The counts show how loops are closed. Curve 1 alone ends elsewhere than it starts, yet gives
    // one edge with one vertex. Starting curve 2 at 0.5 leaves a gap, which keeps 3 vertices for 2
    // edges. The pointlike curve 3 adds no edge, and a loop made of nothing else is no boundary. A
    // refused case keeps the default counts of 0, since its brep must stay null.
    const struct {
        std::string loops;
        HvResult result;
        std::size_t edges = 0, vertices = 0;
    } cases[] = {
        {"trim 0 1 1", eOk, 1, 1},
        {"trim 0 1 1 0.5 1 2", eOk, 2, 3},
        {"trim 0 1 3 0 1 1 0 1 2 0 1 3", eOk, 2, 2},
        {"trim 0 1 1\nhole 0 1 1", eOk, 2, 1},
        {"", eNoBoundary},
        {"trim 0 1 1\nhole", eNoBoundary},
        {"trim 0 1 3 0 1 3", eNoBoundary},
        {"trim 0 1 0", eGeometryNotMade},
        {"trim 0 1 -1", eGeometryNotMade},
        {"trim 0 1 5", eGeometryNotMade},
        {"trim 0 1 4", eGeometryNotMade},
        {"parm v 2\ntrim 0 1 1", eGeometryNotMade},
    };
    for (const auto& [loops, result, edges, vertices] : cases) {
        SCOPED_TRACE(loops);
        const HvObjDbPtr database = readObj(start + loops + "\nend");
        HvBrBrep brep;
        EXPECT_EQ(database->buildBrep(brep, all<HvObjSurface>(database).at(0)), result);
        EXPECT_EQ(brep.isNull(), result != eOk);
        EXPECT_EQ(brep.edges().size(), edges);
        EXPECT_EQ(brep.vertices().size(), vertices);
    }
}

}  // namespace
}  // namespace Facetry
