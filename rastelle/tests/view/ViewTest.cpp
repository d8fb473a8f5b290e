/*
 * Draws small scenes through a device and its view and checks the resulting pixels, by position or
 * by counting a colour. Most tests follow one order: set the device's properties, context and
 * view, add drawables, update the device, then read the picture with rows from the top. They cover
 * the choice of render mode, faces, lines and points, clipping, images and backgrounds, direct
 * output and the screen window. Since blending at half alpha gives a known level, translucent
 * faces also show whether a pixel was drawn twice.
 */
#include <gdi/Gdi.h>
#include <gi/HvGiMemoryImage.h>
#include <gmock/gmock.h>
#include <gs/HvGsPropertiesDirectRenderOutput.h>

#include "Rendering.h"
#include "raster/Pictures.h"

namespace {

using namespace rendering;

constexpr raster::Color kWhite = raster::kWhite, kBlack = raster::kBlack;

TEST(RasterizingView, KeepsHiddenLinesOnlyWhereTheDeviceRemovesThem) {
    const Scene scene(4, 4);
    // A hidden-line view is kept when the device removes hidden lines and otherwise becomes a 3D
    // wireframe, as do the other modes here that are not wireframes. One scene serves all cases.
    const struct {
        HvGiRenderMode asked;
        bool removes;
        HvGiRenderMode given;
    } cases[] = {{kWireframe2d, false, kWireframe2d}, {kWireframe3d, false, kWireframe3d},
                 {kHiddenLine, false, kWireframe3d},  {kHiddenLine, true, kHiddenLine},
                 {kFlatShaded, true, kWireframe3d},   {HvGiRenderMode(5), true, kWireframe3d}};
    for (const auto& c : cases) {
        // The property is set first, because the mode is read back at once and no update comes in
        // between.
        setProperty(*scene.device, L"EnableSoftwareHLR", c.removes);
        scene.view->setMode(c.asked);
        EXPECT_EQ(scene.view->mode(), c.given) << c.asked;
    }
}

TEST(RasterizingView, FillsAFaceExactlyOverItsPixels) {
    for (const bool precise : {false, true}) {
        const Scene scene(20, 10);
        setProperty(*scene.device, L"PrecisionMode", precise);
        // The box names its corner pixels, and an opaque face includes both ends: columns 3 to 12
        // and rows 2 to 6.
        scene.add(filled(scene.box(3, 2, 12, 6)));
        scene.device->update();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                EXPECT_EQ(scene.at(x, y), x >= 3 && x <= 12 && y >= 2 && y <= 6 ? kWhite : kBlack) << x << ", " << y;
            }
        }
    }
}

// A translucent square, and a hexagon that reaches beyond the picture: their triangles share edges, and the clipping
// cuts them, yet each pixel is blended once.
TEST(RasterizingView, BlendsEachPixelOfATranslucentFaceOnce) {
    for (const bool precise : {false, true}) {
        const Scene scene(40, 20);
        setProperty(*scene.device, L"PrecisionMode", precise);
        scene.add(filled(scene.box(2, 2, 12, 12), {255, 255, 255}, 128));
        // The hexagon begins at column 15, clear of the square that ends at 12. If the two faces
        // overlapped, their common pixels would rightly be blended twice and spoil the count.
        scene.add(filled({scene.point(20, -30), scene.point(60, -10), scene.point(60, 30), scene.point(20, 50),
                          scene.point(15, 30), scene.point(15, -10)},
                         {255, 255, 255}, 128));
        scene.device->update();
        const raster::Color half = raster::makeColor(128, 128, 128);
        // Each pixel is either untouched or at one level. One blended twice would be lighter,
        // belong to neither count and leave the sum short of 800.
        EXPECT_EQ(scene.count(half) + scene.count(kBlack), 40 * 20) << precise;
        EXPECT_EQ(scene.at(2, 2), half);
        // The last pixel of the square: a translucent face leaves out its right column and its
        // last row, 12 here, for a neighbour to cover.
        EXPECT_EQ(scene.at(11, 11), half);
        EXPECT_EQ(scene.at(16, 10), half);
        EXPECT_EQ(scene.at(39, 0), half);
    }
}

// Faces of several loops, each given as the loops' pixel corners (the outline first, then the loops that the face list
// marks as holes), and their pictures when opaque and when translucent. Where loops nest, the face is filled where they
// wind an odd number of times; a face of one loop that crosses itself is filled wherever it winds.
struct LoopedFace {
    const char* name;
    std::vector<std::vector<std::pair<double, double>>> loops;
    // Two pictures side by side, rows from the top: 14 columns of the opaque face, a space, and 14
    // columns of the translucent one.
    std::vector<std::string> picture;
};

// Marks whatever is not black, so the two levels of alpha give the same marks. That no pixel has a
// third level is checked apart, by counting colours.
std::vector<std::string> pictureOf(const Scene& scene) {
    std::vector<std::string> lines(scene.device->height());
    for (int y = 0; y < scene.device->height(); ++y) {
        for (int x = 0; x < scene.device->width(); ++x) lines[y] += scene.at(x, y) == kBlack ? '.' : '#';
    }
    return lines;
}

TEST(RasterizingView, FillsFacesOfSeveralLoopsByHowTheyWind) {
    // The two halves differ along the edges. An opaque face covers both ends of its spans, so the
    // square from 1 to 12 fills 12 columns and its hole from 4 to 8 leaves just 5 to 7 free. A
    // translucent one covers left edges and first rows but not right edges and last rows, so it
    // fills 11 columns and leaves 4 to 7 free.
    const LoopedFace faces[] = {
        {"square with a square hole",
         {{{1, 1}, {12, 1}, {12, 12}, {1, 12}}, {{4, 4}, {4, 8}, {8, 8}, {8, 4}}},
         {
             ".............. ..............",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .###....####..",  //
             ".####...#####. .###....####..",  //
             ".####...#####. .###....####..",  //
             ".####...#####. .###....####..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. ..............",  //
             ".............. ..............",  //
         }},
        {"two loops apart",
         {{{1, 1}, {5, 1}, {5, 5}, {1, 5}}, {{7, 6}, {12, 6}, {12, 12}}},
         {
             ".............. ..............",  //
             ".#####........ .####.........",  //
             ".#####........ .####.........",  //
             ".#####........ .####.........",  //
             ".#####........ .####.........",  //
             ".#####........ ..............",  //
             ".......######. .......#####..",  //
             ".......######. ........####..",  //
             "........#####. .........###..",  //
             ".........####. ..........##..",  //
             "..........###. ...........#..",  //
             "...........##. ..............",  //
             ".............. ..............",  //
             ".............. ..............",  //
         }},
        {"hole touching a corner",
         {{{1, 1}, {12, 1}, {12, 12}, {1, 12}}, {{1, 1}, {7, 4}, {4, 7}}},
         {
             ".............. ..............",  //
             ".############. .###########..",  //
             ".#.##########. .#.#########..",  //
             ".##..########. .#...#######..",  //
             ".##....######. .##....#####..",  //
             ".###..#######. .##...######..",  //
             ".###.########. .###.#######..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. ..............",  //
             ".............. ..............",  //
         }},
        {"nested islands",
         {{{0, 0}, {13, 0}, {13, 13}, {0, 13}},
          {{2, 2}, {11, 2}, {11, 11}, {2, 11}},
          {{4, 4}, {9, 4}, {9, 9}, {4, 9}},
          {{6, 6}, {7, 6}, {7, 7}, {6, 7}}},
         {
             "############## #############.",  //
             "############## #############.",  //
             "############## ##.........##.",  //
             "###........### ##.........##.",  //
             "###.######.### ##..#####..##.",  //
             "###.######.### ##..#####..##.",  //
             "###.######.### ##..##.##..##.",  //
             "###.######.### ##..#####..##.",  //
             "###.######.### ##..#####..##.",  //
             "###.######.### ##.........##.",  //
             "###........### ##.........##.",  //
             "############## #############.",  //
             "############## #############.",  //
             "############## ..............",  //
         }},
        {"collinear and repeated corners",
         {{{1, 1}, {4, 1}, {4, 1}, {8, 1}, {12, 1}, {12, 6}, {12, 12}, {12, 12}, {1, 12}, {1, 5}},
          {{3, 3}, {6, 3}, {6, 3}, {9, 3}, {9, 9}, {3, 9}, {3, 6}}},
         {
             ".............. ..............",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .##......###..",  //
             ".###.....####. .##......###..",  //
             ".###.....####. .##......###..",  //
             ".###.....####. .##......###..",  //
             ".###.....####. .##......###..",  //
             ".###.....####. .##......###..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. .###########..",  //
             ".############. ..............",  //
             ".............. ..............",  //
         }},
        {"figure eight",
         {{{1, 1}, {12, 12}, {12, 1}, {1, 12}}},
         {
             ".............. ..............",  //
             ".#..........#. ..............",  //
             ".##........##. .#............",  //
             ".###......###. .##........#..",  //
             ".####....####. .###......##..",  //
             ".#####..#####. .####....###..",  //
             ".############. .#####..####..",  //
             ".############. .###########..",  //
             ".#####..#####. .#####..####..",  //
             ".####....####. .####....###..",  //
             ".###......###. .###......##..",  //
             ".##........##. .##........#..",  //
             ".............. ..............",  //
             ".............. ..............",  //
         }},
    };
    for (const LoopedFace& face : faces) {
        std::vector<HvGePoint3d> vertices;
        std::vector<std::int32_t> faceList;
        for (const auto& loop : face.loops) {
            // A loop's count is negative if it is a hole, that is for each loop after the first.
            // The square with a square hole becomes 4, 0, 1, 2, 3, -4, 4, 5, 6, 7.
            faceList.push_back(static_cast<std::int32_t>(loop.size()) * (faceList.empty() ? 1 : -1));
            for (const auto& [x, y] : loop) {
                faceList.push_back(static_cast<std::int32_t>(vertices.size()));
                // Loops are written with y downwards like the pictures, and the world's y runs
                // upwards, so row 1 of 14 becomes 13.
                vertices.push_back({x, 14 - y, 0});
            }
        }
        for (const std::uint8_t alpha : {kHvOpaque, std::uint8_t{128}}) {
            const Scene scene(14, 14);
            scene.add(HvDbEntity::shell({vertices, faceList},
                                        {.trueColor = {255, 255, 255}, .alpha = alpha, .fillType = kHvGiFillAlways}));
            scene.device->update();
            std::vector<std::string> expected;
            // Picks the half of each line for this alpha; 15 skips the first picture and the
            // space.
            for (const std::string& row : face.picture)
                expected.push_back(alpha == kHvOpaque ? row.substr(0, 14) : row.substr(15));
            EXPECT_EQ(pictureOf(scene), expected) << face.name << ", alpha " << int{alpha};
            const raster::Color drawn = alpha == kHvOpaque ? kWhite : raster::makeColor(128, 128, 128);
            // The drawn level and black have to account for the whole picture, so a pixel blended
            // twice fails here even where the marks agree.
            EXPECT_EQ(scene.count(drawn) + scene.count(kBlack), 14 * 14) << face.name << ", alpha " << int{alpha};
        }
    }
}

TEST(RasterizingView, DrawsEdgesInTheTraitsColourAndWeight) {
    const Scene scene(30, 20);
    scene.add(HvDbEntity::polyline({scene.point(2, 10), scene.point(27, 10)}, {.trueColor = {255, 0, 0}}));
    scene.device->update();
    // Columns 2 to 27 with both ends included.
    EXPECT_EQ(scene.count(raster::makeColor(255, 0, 0)), 26);

    // From here on a weight of 60 is 6 pixels wide. The thin line is erased first, since it has
    // the same colour and would be counted too.
    scene.view->setLineweightToDcScale(0.1);
    scene.view->eraseAll();
    scene.add(
        HvDbEntity::polyline({scene.point(5, 10), scene.point(25, 10)}, {.trueColor = {255, 0, 0}, .lineWeight = 60}));
    scene.device->update();
    // A loose lower bound, below the 6 rows expected, since the exact rows and the ends are not
    // the matter here.
    EXPECT_GT(scene.count(raster::makeColor(255, 0, 0)), 20 * 5);
    // Eight rows off the line's axis, well beyond half its width.
    EXPECT_EQ(scene.at(15, 2), kBlack);
}

// Draws a line across the middle of a scene 8 pixels wide with the context's or the override's styles, unless a plot
// style says otherwise.
class StyledLine : public HvGiDrawable {
public:
    StyledLine(std::optional<HvGiLineweightOverride> lineweights, std::optional<HvGiPlotStyle> plotStyle)
        : m_lineweights(lineweights), m_plotStyle(plotStyle) {}

    // The override, when there is one, must be in force before the geometry is drawn, and so must
    // the traits. An empty plot style leaves the choice to the override or the context.
    void draw(HvGiViewportDraw& viewport) const override {
        if (m_lineweights) viewport.updateLineweightOverride(*m_lineweights);
        viewport.subEntityTraits().setLineWeight(80);
        viewport.subEntityTraits().setPlotStyle(m_plotStyle);
        viewport.geometry().polylineProc(std::array<HvGePoint3d, 2>{{{10, 10, 0}, {30, 10, 0}}});
    }

private:
    std::optional<HvGiLineweightOverride> m_lineweights;
    std::optional<HvGiPlotStyle> m_plotStyle;
};

// How far the end at x = 30 reaches: not at all (butt), along the line (rounded), or into its corners too (square).
TEST(RasterizingView, EndsWideLinesAsThePlotStyleTheOverrideOrTheContextSays) {
    const HvGiPlotStyle butt = {.color = {255, 255, 255}, .lineWeight = 80.4, .endStyle = kButtCap};
    // Names no end style, so the context's cap has to show through it: the fourth case expects the
    // square ends of its context.
    const HvGiPlotStyle byObject = {.color = {255, 255, 255}, .lineWeight = 80};
    const HvGiLineweightOverride squareOverride = {.lineWeight = 80, .endStyle = kSquareCap, .joinStyle = kMitreJoin};
    // The checks further down tell the caps apart: alongTheLine is for a pixel straight beyond the
    // end, inTheCorner for one beyond the end and off the axis.
    const struct {
        HvGiLineCap contextCap;
        std::optional<HvGiLineweightOverride> lineweights;
        std::optional<HvGiPlotStyle> plotStyle;
        bool alongTheLine, inTheCorner;
    } cases[] = {{kRoundCap, {}, {}, true, false},
                 {kSquareCap, {}, {}, true, true},
                 {kSquareCap, {}, butt, false, false},
                 {kSquareCap, {}, byObject, true, true},
                 {kRoundCap, squareOverride, {}, true, true},
                 {kButtCap, {}, {}, false, false}};
    for (const auto& c : cases) {
        const Scene scene(40, 20);
        const auto context = HvRxObjectImpl<HvGiContext>::createObject();
        context->setLineWeightConfiguration({.cap = c.contextCap, .join = kMitreJoin});
        scene.device->setUserGiContext(context.get());
        // Turns the weight of 80 into a width of 8 pixels, 4 on either side of row 10.
        scene.view->setLineweightToDcScale(0.1);
        scene.view->add(HvRxObjectImpl<StyledLine>::createObject(c.lineweights, c.plotStyle).get());
        scene.device->update();
        // Just before the end and 3 rows off the axis: white for each cap, which shows that the
        // line is wide at all.
        EXPECT_EQ(scene.at(29, 13), kWhite);
        // Three pixels beyond the end on the axis, within the 4 that a round or a square cap adds.
        EXPECT_EQ(scene.at(33, 10) == kWhite, c.alongTheLine) << c.contextCap;
        // Four pixels beyond the end and 3 off the axis are 5 from the end point, outside a round
        // cap of radius 4 but inside a square one.
        EXPECT_EQ(scene.at(34, 13) == kWhite, c.inTheCorner) << c.contextCap;
    }
}

// As a thin line does, a wide one loses only the pieces that reach beyond the coordinates that can be drawn.
TEST(RasterizingView, KeepsTheNearSegmentsOfAWideLineThatReachesTooFar) {
    const Scene scene(40, 20);
    const auto context = HvRxObjectImpl<HvGiContext>::createObject();
    context->setLineWeightConfiguration({.cap = kSquareCap, .join = kMitreJoin});
    scene.device->setUserGiContext(context.get());
    scene.view->setLineweightToDcScale(0.1);
    // The second segment runs to 1e12 and cannot be drawn; the first one has to survive without
    // it.
    scene.add(HvDbEntity::polyline({scene.point(10, 10), scene.point(30, 10), scene.point(1e12, 10)},
                                   {.trueColor = {255, 255, 255}, .lineWeight = 80}));
    scene.device->update();
    // The square cap begins 4 pixels before the line's start at 10, so column 7 belongs to it.
    EXPECT_EQ(scene.at(7, 10), kWhite);
    // Off the axis by 3, so the first segment keeps its full width of 8.
    EXPECT_EQ(scene.at(20, 13), kWhite);
}

// Seen 0.0001 units wide, a line and a triangle 2,000 units long reach 2e9 pixels off: what crosses the picture shows.
TEST(RasterizingView, DrawsWhatCrossesThePictureOfPrimitivesThatReachFarBeyondIt) {
    const HvCmEntityColor white = {255, 255, 255};
    const HvArray<HvGePoint3d> across = {{-1000, 0, 0}, {1000, 0, 0}};
    const HvArray<HvGePoint3d> cover = {{-1000, -1000, 0}, {1000, -1000, 0}, {0, 1000, 0}};
    const std::int32_t faceList[] = {3, 0, 1, 2};
    const HvCmEntityColor colors[] = {white, white, white};
    // Colours at the vertices send the triangle through shading. With white at all three corners
    // the picture must equal that of the plain triangle.
    const HvGiShell shaded = {.vertices = cover, .faceList = faceList, .vertexData = {.trueColors = colors}};
    // The lines cross all 200 columns. The wide one has a weight of 30, which at a scale of 0.1 is
    // 3 pixels and covers 4 rows. Both triangles cover the whole picture.
    const struct {
        const char* name;
        HvDbEntityPtr drawable;
        bool smooth;
        int pixels;
    } cases[] = {
        {"thin line", HvDbEntity::polyline(across, {.trueColor = white}), false, 200},
        {"smooth line", HvDbEntity::polyline(across, {.trueColor = white}), true, 200},
        {"wide line", HvDbEntity::polyline(across, {.trueColor = white, .lineWeight = 30}), false, 200 * 4},
        {"triangle", filled(cover), false, 200 * 200},
        {"shaded triangle", HvDbEntity::shell(shaded, {.fillType = kHvGiFillAlways}), false, 200 * 200},
    };
    for (const bool precise : {false, true}) {
        for (const auto& c : cases) {
            const Scene scene(200, 200);
            setProperty(*scene.device, L"PrecisionMode", precise);
            // The picture shows 0.0001 units on 200 pixels, which is 2,000,000 pixels to a unit,
            // so an end at 1,000 units lies 2e9 pixels away.
            scene.view->setView({0, 0, 100}, {0, 0, 0}, {0, 1, 0}, 1e-4, 1e-4);
            scene.view->setMode(c.smooth ? kWireframe2d : kWireframe3d);
            scene.view->setSmoothLines(c.smooth);
            scene.view->setLineweightToDcScale(0.1);
            scene.add(c.drawable);
            scene.device->update();
            // Counts what is not black rather than what is white, so that the softened levels of a
            // smooth line would count as well.
            EXPECT_EQ(200 * 200 - scene.count(kBlack), c.pixels) << c.name << (precise ? ", precise" : "");
        }
    }

    // A clip outline as large.
    const Scene scene(200, 200);
    // One loop of three corners that encloses the device completely, so clipping to it must leave
    // nothing out.
    scene.view->setViewportClipRegion({3}, {{-1e10, -1e10}, {1e10, -1e10}, {0, 1e10}});
    scene.add(filled(scene.box(0, 0, 200, 200)));
    scene.device->update();
    EXPECT_EQ(scene.count(kWhite), 200 * 200);
}

TEST(RasterizingView, DrawsAPointAsOnePixelOrAsADotOfTheLineWeight) {
    // Without a weight, or where the context does not let points take one, a point is a single
    // pixel. With a weight of 80 it is a dot 8 pixels across, 55 pixels in all. A size of its own,
    // 3 in the last case, comes before both.
    const struct {
        bool pointLineWeight;
        std::int32_t lineWeight, pointSize;
        int pixels;
    } cases[] = {{true, 0, 0, 1}, {false, 80, 0, 1}, {true, 80, 0, 55}, {false, 80, 3, 3}};
    for (const auto& c : cases) {
        const Scene scene(20, 20);
        const auto context = HvRxObjectImpl<HvGiContext>::createObject();
        context->setLineWeightConfiguration({.pointLineWeight = c.pointLineWeight});
        scene.device->setUserGiContext(context.get());
        scene.view->setLineweightToDcScale(0.1);
        scene.add(HvDbEntity::points({scene.point(10, 10)}, c.pointSize,
                                     {.trueColor = {255, 255, 255}, .lineWeight = c.lineWeight}));
        // A point of its own size leaves the context's choice and the traits' weight to the next point.
        scene.add(HvDbEntity::points({scene.point(2, 2)}, 0, {.trueColor = {255, 0, 0}, .lineWeight = c.lineWeight}));
        scene.device->update();
        EXPECT_EQ(scene.count(kWhite), c.pixels) << c.pointLineWeight << ' ' << c.lineWeight << ' ' << c.pointSize;
        // The red point has no size of its own, so it grows with the weight exactly when the
        // context allows it and the weight is above zero, even after a point that had a size.
        EXPECT_EQ(scene.count(raster::makeColor(255, 0, 0)) > 1, c.pointLineWeight && c.lineWeight > 0);
    }
}

// Where a half-transparent mesh's edges are drawn over its faces, they are blended twice.
TEST(RasterizingView, DrawsTheEdgesOfAFilledMeshOnlyInTwoDimensions) {
    for (const HvGiRenderMode mode : {kWireframe2d, kWireframe3d}) {
        const Scene scene(20, 20);
        scene.view->setMode(mode);
        const HvGePoint3d corners[] = {scene.point(5, 5), scene.point(15, 5), scene.point(5, 15), scene.point(15, 15)};
        scene.add(HvDbEntity::mesh({.rows = 2, .columns = 2, .vertices = corners},
                                   {.trueColor = {255, 255, 255}, .alpha = 128, .fillType = kHvGiFillAlways}));
        scene.device->update();
        // Inside the face, off its edges: blended once in both modes.
        EXPECT_EQ(scene.at(7, 12), raster::grey(128)) << mode;
        // On the left edge. Half of white over the 128 already there gives 128 + 127 / 2, about
        // 192, when the edge is drawn as well.
        EXPECT_EQ(scene.at(5, 10), mode == kWireframe2d ? raster::grey(192) : raster::grey(128)) << mode;
    }
}

// A cube seen nearly from a corner: with hidden lines removed three of its twelve edges go, a quarter of their length.
TEST(RasterizingView, RemovesTheHiddenEdgesOfACube) {
    // Draws the cube and returns how many pixels its edges took. The hidden-line mode is asked for
    // both times; with the property off the view falls back to a 3D wireframe, which shows all
    // twelve edges.
    const auto edgePixels = [](bool removesHiddenLines) {
        const Scene scene(120, 120);
        // Has to come before setMode, which decides by this property whether hidden lines are
        // kept.
        setProperty(*scene.device, L"EnableSoftwareHLR", removesHiddenLines);
        scene.view->setView({1.1, 0.9, 1}, {0, 0, 0}, {0, 1, 0}, 3, 3);
        scene.view->setMode(kHiddenLine);
        const HvArray<HvGePoint3d> corners = {{-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}, {0.5, 0.5, -0.5},
                                              {-0.5, 0.5, -0.5},  {-0.5, -0.5, 0.5}, {0.5, -0.5, 0.5},
                                              {0.5, 0.5, 0.5},    {-0.5, 0.5, 0.5}};
        // Six faces, each a count of 4 followed by its corners.
        const std::int32_t faces[] = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                                      4, 2, 3, 7, 6, 4, 1, 2, 6, 5, 4, 0, 4, 7, 3};
        scene.add(HvDbEntity::shell({.vertices = {corners.data(), corners.size()}, .faceList = faces}));
        scene.device->update();
        return 120 * 120 - scene.count(kBlack);
    };
    const int all = edgePixels(false), visible = edgePixels(true);
    // Three of twelve edges hidden leave about 0.75 of the pixels. The bounds allow for edges seen
    // at unequal lengths and for pixels shared where edges meet or cross.
    EXPECT_GT(visible, 0.6 * all);
    EXPECT_LT(visible, 0.85 * all);
}

// A box that reaches behind the camera is cut at the front plane; it is not turned inside out across the picture.
TEST(RasterizingView, CutsWhatReachesBehindThePerspectiveCamera) {
    const Scene scene(40, 40);
    scene.view->setView({20, 20, 10}, {20, 20, 0}, {0, 1, 0}, 40, 40, HvGsView::kPerspective);
    // A floor from far in front of the camera to far behind it, in the lower half of the picture.
    scene.add(filled({{-100, 10, -50}, {140, 10, -50}, {140, 10, 50}, {-100, 10, 50}}));
    scene.device->update();
    EXPECT_EQ(scene.at(20, 5), kBlack);
    EXPECT_EQ(scene.at(20, 35), kWhite);
    // Projected without a cut, what lies behind the camera would change sign and land in the upper
    // half, which this row crosses.
    for (int x = 0; x < 40; ++x) EXPECT_EQ(scene.at(x, 10), kBlack) << x;
}

TEST(RasterizingView, ClipsEachOfTwoViewsToItsRectangle) {
    const Scene scene(20, 10);
    const HvGsViewPtr right = scene.device->createView();
    scene.device->addView(right.get());
    // The device is split at column 10. Nothing is added to the left view, so its half must stay
    // black.
    scene.view->setViewport({0, 0}, {0.5, 1});
    right->setViewport({0.5, 0}, {1, 1});
    scene.view->setView({10, 5, 10}, {10, 5, 0}, {0, 1, 0}, 20, 10);
    right->setView({10, 5, 10}, {10, 5, 0}, {0, 1, 0}, 20, 10);
    // The right view squeezes its field into its half, so the left end of this line would fall on the left half.
    right->add(HvDbEntity::polyline({{-20, 5, 0}, {40, 5, 0}}));
    // A face besides the line, so that the clipping of fills is checked as well as that of lines.
    right->add(filled({{-20, 0, 0}, {-20, 10, 0}, {40, 10, 0}}, {0, 0, 255}));
    scene.device->update();
    int shown = 0;
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(scene.at(3, y), kBlack) << y;
        // More than two rows at column 15 cannot come from the thin line alone, so the face shows
        // too.
        shown += scene.at(15, y) != kBlack;
    }
    EXPECT_GT(shown, 2);
}

// A view's rectangle that reaches past 32-bit device coordinates is refused, not wrapped round.
TEST(RasterizingView, RefusesAViewportBeyondTheRangeOfDeviceCoordinates) {
    const Scene scene(20, 10);
    const HvGsViewPtr other = scene.device->createView();
    scene.device->addView(other.get());
    // The right edge would lie at 20 * 1e12, far past what 32 bits hold.
    scene.view->setViewport({0, 0}, {1e12, 1});
    try {
        scene.device->update();
        // Reached if the update returns normally, which would mean that the rectangle was
        // accepted.
        ADD_FAILURE();
    } catch (const HvError& error) {
        EXPECT_EQ(error.code(), eOutOfRange);
    }
}

// With one view the boundary cuts the whole device; with two, the view's own rectangle.
TEST(RasterizingView, DrawsThroughARingBoundaryAndNowhereElse) {
    for (const bool alone : {true, false}) {
        const Scene scene(20, 20);
        // The second view is created in both runs but joins the device in one of them. Its empty
        // viewport keeps it from drawing anything over the first.
        const HvGsViewPtr other = scene.device->createView();
        if (!alone) scene.device->addView(other.get());
        other->setViewport({0, 0}, {0, 0});
        // Two nested squares, the outer one crossing itself into a bow-tie would be two lobes; here they make a ring.
        scene.view->setViewportClipRegion({4, 4},
                                          {{2, 2}, {18, 2}, {18, 18}, {2, 18}, {6, 6}, {14, 6}, {14, 14}, {6, 14}});
        scene.add(filled(scene.box(0, 0, 20, 20)));
        scene.device->update();
        // Between the two squares, then in the hole, and then twice outside the outer square.
        EXPECT_EQ(scene.at(4, 4), kWhite) << alone;
        EXPECT_EQ(scene.at(10, 10), kBlack) << alone;
        EXPECT_EQ(scene.at(0, 0), kBlack) << alone;
        EXPECT_EQ(scene.at(19, 10), kBlack) << alone;

        // Without its boundary the view draws its whole rectangle again.
        scene.view->setViewportClipRegion({}, {});
        scene.device->update();
        EXPECT_EQ(scene.at(10, 10), kWhite) << alone;
        EXPECT_EQ(scene.at(0, 0), kWhite) << alone;
    }
}

// An image of 3 by 2 pixels, red at its lower left and blue at its upper right, drawn at 10 times its size.
TEST(RasterizingView, DrawsImagesUprightInEveryDepth) {
    const raster::Color red = raster::makeColor(255, 0, 0), blue = raster::makeColor(0, 0, 255);
    for (const std::uint32_t depth : {1U, 8U, 24U, 32U}) {
        // Images of up to 8 bits hold indexes into a palette, the deeper ones hold the colours
        // themselves.
        const bool isIndexed = depth <= 8;
        HvGiRasterImageDesc description{.pixelWidth = 3, .pixelHeight = 2, .colorDepth = depth};
        if (depth == 32) description.pixelFormat = HvGiPixelFormat::bgra();
        if (isIndexed)
            description.palette = {hvRgba(0, 0, 0), depth == 1 ? hvRgba(255, 255, 255) : hvRgba(255, 0, 0),
                                   hvRgba(0, 0, 255)};
        const auto image = HvGiMemoryImage::create(description);
        // Writes one pixel in the layout of the current depth; row 0 is the bottom row of the
        // image.
        const auto put = [&](std::uint32_t x, std::uint32_t row, std::uint8_t index, raster::Color color) {
            const std::span<std::uint8_t> bytes = image->row(row);
            if (depth == 1) {
                // The leftmost pixel is the highest bit. One bit cannot tell index 2 from 1, so
                // both marked pixels come out white at this depth.
                bytes[0] |= static_cast<std::uint8_t>(index ? 0x80 >> x : 0);
            } else if (isIndexed) {
                bytes[x] = index;
            } else {
                const std::size_t size = depth / 8;
                // Blue first, then green and red.
                bytes[x * size] = hvBlue(color), bytes[x * size + 1] = hvGreen(color),
                          bytes[x * size + 2] = hvRed(color);
                // Memory starts out as zero, so the alpha of a marked pixel has to be set to
                // opaque.
                if (size == 4) bytes[x * size + 3] = 255;
            }
        };
        put(0, 0, 1, red);
        put(2, 1, 2, blue);

        // A green background tells an image pixel that is black from one that was not drawn.
        const Scene scene(30, 20, hvRgba(0, 255, 0));
        // The origin is the picture's lower left corner, and u and v are the sides of one image
        // pixel: 3 by 2 of them at 10 units fill 30 by 20.
        scene.add(
            HvDbEntity::image({.origin = scene.point(0, 20), .u = {10, 0, 0}, .v = {0, 10, 0}, .image = image.get()}));
        scene.device->update();
        // The middle of the lower left image pixel, then of the upper right one; an image upside
        // down or mirrored would show black here.
        EXPECT_EQ(scene.at(5, 15), depth == 1 ? raster::makeColor(255, 255, 255) : red) << depth;
        EXPECT_EQ(scene.at(25, 5), depth == 1 ? raster::makeColor(255, 255, 255) : blue) << depth;
        EXPECT_EQ(scene.at(15, 5), kBlack) << depth;
        EXPECT_EQ(scene.at(25, 15), kBlack) << depth;
    }
}

// An image of two texels, the left one transparent by its index or its alpha, over a green background.
TEST(RasterizingView, LetsTheBackgroundThroughTransparentTexelsWhenTheStyleAsks) {
    const raster::Color red = raster::makeColor(255, 0, 0), green = raster::makeColor(0, 255, 0);
    const auto indexed = HvGiMemoryImage::create({.pixelWidth = 2,
                                                  .pixelHeight = 1,
                                                  .colorDepth = 8,
                                                  .palette = {hvRgba(255, 0, 0), hvRgba(0, 0, 255)},
                                                  .transparentColor = 0});
    // The left pixel keeps index 0, which is both red in the palette and the transparent one.
    indexed->row(0)[1] = 1;
    const auto withAlpha = HvGiMemoryImage::create({.pixelWidth = 2,
                                                    .pixelHeight = 1,
                                                    .colorDepth = 32,
                                                    .pixelFormat = HvGiPixelFormat::bgra(),
                                                    .transparencyMode = HvGiRasterImage::kTransparency8Bit});
    // Blue, green, red, alpha: red with alpha 0, then blue with alpha 255.
    const std::uint8_t texels[] = {0, 0, 255, 0, 255, 0, 0, 255};
    std::memcpy(withAlpha->row(0).data(), texels, sizeof texels);
    const auto draw = [](const HvGiRasterImage* image, const HvGiImageStyle& style) {
        auto scene = std::make_unique<Scene>(20, 10, hvRgba(0, 255, 0));
        scene->add(HvDbEntity::image(
            {.origin = scene->point(0, 10), .u = {10, 0, 0}, .v = {0, 10, 0}, .image = image, .style = style}));
        scene->device->update();
        return scene;
    };
    // Without the style's transparency both images show their left texel as plain red, although
    // its index or alpha marks it as transparent.
    const struct {
        const HvGiRasterImage* image;
        bool transparency;
        raster::Color left, right;
    } cases[] = {{indexed.get(), false, red, raster::makeColor(0, 0, 255)},
                 {indexed.get(), true, green, raster::makeColor(0, 0, 255)},
                 {withAlpha.get(), false, red, raster::makeColor(0, 0, 255)},
                 // Blended even where opaque, which leaves a trace of the green.
                 {withAlpha.get(), true, green, raster::makeColor(0, 1, 255)}};
    for (const auto& c : cases) {
        const auto scene = draw(c.image, {.transparency = c.transparency});
        EXPECT_EQ(scene->at(5, 5), c.left) << c.image->colorDepth() << ' ' << c.transparency;
        EXPECT_EQ(scene->at(15, 5), c.right) << c.image->colorDepth() << ' ' << c.transparency;
    }
    // Brightened, either image is converted first, and keeps its transparency through that.
    for (const HvGiRasterImage* image : {indexed.get(), withAlpha.get()}) {
        // Brightening changes the blue by an amount that is not the matter here, so the right
        // texel is merely required to differ from the background.
        const auto scene = draw(image, {.transparency = true, .brightness = 70});
        EXPECT_EQ(scene->at(5, 5), green) << image->colorDepth();
        EXPECT_NE(scene->at(15, 5), green) << image->colorDepth();
    }
}

// A 1-bit image shows the entity's colour where it is set, and elsewhere the first colour of the device's palette, the
// traits' secondary colour when they ask for it, or what lies behind.
TEST(RasterizingView, PaintsTheClearPixelsOfA1BitImageAsItsStyleAndTraitsSay) {
    const auto image = HvGiMemoryImage::create(
        {.pixelWidth = 2, .pixelHeight = 1, .colorDepth = 1, .palette = {hvRgba(0, 0, 0), hvRgba(255, 255, 255)}});
    // Sets the left pixel and leaves the right one clear.
    image->row(0)[0] = 0x80;
    // In the last case the style asks for transparency and the traits for the secondary colour.
    // Transparency wins, and the green background shows.
    const struct {
        std::uint32_t drawFlags;
        bool transparency;
        raster::Color clear;
    } cases[] = {{0, false, raster::kBlack},
                 {HvGiSubEntityTraitsData::kDrawSecondaryColor, false, raster::makeColor(0, 0, 255)},
                 {HvGiSubEntityTraitsData::kDrawSecondaryColor, true, raster::makeColor(0, 255, 0)}};
    for (const auto& c : cases) {
        const Scene scene(20, 10, hvRgba(0, 255, 0));
        scene.add(
            HvDbEntity::image({.origin = scene.point(0, 10),
                               .u = {10, 0, 0},
                               .v = {0, 10, 0},
                               .image = image.get(),
                               .style = {.transparency = c.transparency}},
                              {.trueColor = {255, 0, 0}, .secondaryColor = {0, 0, 255}, .drawFlags = c.drawFlags}));
        scene.device->update();
        // The set pixel takes the entity's red, not the white that the image's own palette gives
        // it.
        EXPECT_EQ(scene.at(5, 5), raster::makeColor(255, 0, 0)) << c.drawFlags << ' ' << c.transparency;
        EXPECT_EQ(scene.at(15, 5), c.clear) << c.drawFlags << ' ' << c.transparency;
    }
}

// A background image of 2 by 2 pixels fills the viewport once, and its far edges do not wrap round to its first row
// and column.
TEST(RasterizingView, StretchesABackgroundImageOverTheViewport) {
    const auto image = HvGiMemoryImage::create({.pixelWidth = 2, .pixelHeight = 2, .colorDepth = 24});
    // Stored from the bottom up with blue first: red and green in the lower row, green and blue in
    // the upper one.
    const std::uint8_t lowerLeftRed[] = {0, 0, 255, 0, 255, 0}, upperRightBlue[] = {0, 255, 0, 255, 0, 0};
    std::memcpy(image->row(0).data(), lowerLeftRed, 6);
    std::memcpy(image->row(1).data(), upperRightBlue, 6);
    const Scene scene(20, 10);
    // The background image shows in this mode; the same view in the 2D wireframe, further down,
    // leaves it out.
    scene.view->setMode(kWireframe3d);
    scene.view->setBackground(HvGiRasterImagePtr(image.get()));
    scene.device->update();
    // The four corners of the viewport show the four pixels, each in its place. A far edge that
    // wrapped round would take the pixel of the opposite side.
    EXPECT_EQ(scene.at(0, 9), raster::makeColor(255, 0, 0));
    EXPECT_EQ(scene.at(19, 0), raster::makeColor(0, 0, 255));
    EXPECT_EQ(scene.at(19, 9), raster::makeColor(0, 255, 0));
    EXPECT_EQ(scene.at(0, 0), raster::makeColor(0, 255, 0));

    scene.view->setMode(kWireframe2d);
    scene.device->update();
    EXPECT_EQ(scene.at(0, 9), kBlack);
}

// A 16-bit image cannot be bound as it is, and is converted first.
TEST(RasterizingView, FillsTheViewportWithASolidOrA16BitBackground) {
    const auto image = HvGiMemoryImage::create(
        {.pixelWidth = 1, .pixelHeight = 1, .colorDepth = 16, .pixelFormat = HvGiPixelFormat::bgr555()});
    image->row(0)[0] = 0x1f;  // blue, in the lowest five bits
    // Both kinds of background are of one colour throughout, so two opposite corners are enough to
    // show that the viewport is filled.
    const struct {
        HvGsBackground background;
        raster::Color expected;
    } cases[] = {{HvCmEntityColor{10, 20, 30}, raster::makeColor(10, 20, 30)},
                 {HvGiRasterImagePtr(image.get()), raster::makeColor(0, 0, 255)}};
    for (const auto& [background, expected] : cases) {
        const Scene scene(20, 10);
        scene.view->setMode(kWireframe3d);
        scene.view->setBackground(background);
        scene.device->update();
        EXPECT_EQ(scene.at(0, 0), expected);
        EXPECT_EQ(scene.at(19, 9), expected);
    }
}

TEST(RasterizingView, ConvertsTheViewportsBackgroundOnlyWhenTheConverterAsks) {
    // The flag is handed to the converter, which decides by it whether a viewport's background is
    // to be converted.
    for (const bool backgrounds : {false, true}) {
        const Scene scene(20, 10);
        scene.device->properties()->putAt(L"ColorConverter",
                                          HvRxObjectImpl<SwapRedAndBlue>::createObject(backgrounds).get());
        scene.view->setMode(kWireframe3d);
        scene.view->setBackground(HvCmEntityColor{200, 0, 10});
        scene.add(filled(scene.box(0, 0, 3, 3), {255, 0, 0}));
        scene.device->update();
        // Red and blue of the background are exchanged when the converter asks for backgrounds,
        // and stay as given otherwise.
        EXPECT_EQ(scene.at(10, 5), backgrounds ? raster::makeColor(10, 0, 200) : raster::makeColor(200, 0, 10));
        // The colour of an entity is converted in both runs, so the red box is blue either way.
        EXPECT_EQ(scene.at(1, 1), raster::makeColor(0, 0, 255)) << backgrounds;
    }
}

// Texture coordinates beyond 1 repeat an image of a red and a blue texel across the quadrilateral.
TEST(RasterizingView, RepeatsADirectImageWhereItsTextureCoordinatesGoBeyondIt) {
    const auto image = HvGiMemoryImage::create({.pixelWidth = 2, .pixelHeight = 1, .colorDepth = 24});
    const std::uint8_t texels[] = {0, 0, 255, 255, 0, 0};
    std::memcpy(image->row(0).data(), texels, sizeof texels);
    const Scene scene(20, 2);
    // Direct output goes straight into the picture and is read back without another update, so the
    // device is drawn once beforehand.
    scene.device->update();
    // The cast to a reference throws if the view does not offer direct output, which fails the
    // test at once.
    HvGsPropertiesDirectRenderOutput& direct = dynamic_cast<HvGsPropertiesDirectRenderOutput&>(*scene.view);
    const HvGePoint3d corners[] = {{0, 2, 0}, {20, 2, 0}, {20, 0, 0}, {0, 0, 0}};
    // Twice across and once down: 20 columns hold four texels of 5 columns each.
    const HvGePoint2d twice[] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    direct.directRenderOutputImage(image.get(), corners, twice);
    const raster::Color red = raster::makeColor(255, 0, 0), blue = raster::makeColor(0, 0, 255);
    // Columns 2, 7, 12 and 17 lie at texel positions 0.4, 1.4, 2.4 and 3.4, which are texels 0, 1,
    // 0 and 1 once the image repeats.
    EXPECT_THAT((std::array{scene.at(2, 0), scene.at(7, 0), scene.at(12, 0), scene.at(17, 0)}),
                testing::ElementsAre(red, blue, red, blue));
}

// The platform draws only polygons and images this way; points and lines are there for other hosts.
TEST(RasterizingView, DrawsDirectPointsAndLinesOnTheRowsOfLines) {
    const Scene scene(10, 6);
    scene.device->update();
    HvGsPropertiesDirectRenderOutput& direct = dynamic_cast<HvGsPropertiesDirectRenderOutput&>(*scene.view);
    // The view does not announce lines among what it draws directly, though the calls below do
    // work.
    EXPECT_EQ(direct.directRenderOutputFlags() & HvGsPropertiesDirectRenderOutput::kDirectPolyline, 0U);
    direct.directRenderOutputPoint({2, 3, 0}, {255, 0, 0});
    direct.directRenderOutputLine({5, 1, 0}, {8, 1, 0}, {0, 0, 255});
    // A y of 3 shows on row 2, and the line's y of 1 on row 0: direct points and lines fall one
    // row above their coordinate.
    EXPECT_EQ(scene.at(2, 2), raster::makeColor(255, 0, 0));
    // Columns 5 to 8, both ends included.
    EXPECT_EQ(scene.count(raster::makeColor(0, 0, 255)), 4);
    EXPECT_EQ(scene.at(5, 0), raster::makeColor(0, 0, 255));
}

TEST(ScreenDevice, ShowsItsPictureInTheWindowAfterEachUpdate) {
    const GdiWindow window(8, 6);
    const HDC context = GetDC(window.handle());
    const HvGsDevicePtr device = rastelle()->createDevice();
    device->onSize({{0, 6}, {8, 0}});
    device->setBackgroundColor(hvRgba(0, 0, 255));
    device->update();
    // Without a context the update has no window to paint, so the window stays black.
    EXPECT_EQ(window.pixel(3, 3), 0U);
    setProperty(*device, L"WindowHDC", reinterpret_cast<std::intptr_t>(context));
    EXPECT_EQ(property(*device, L"WindowHDC").getIntPtr(), reinterpret_cast<std::intptr_t>(context));
    // Nothing in the drawing has changed since the first update, so the device is told to show its
    // whole area again.
    device->invalidate();
    device->update();
    // The context is released after the update that paints through it.
    ReleaseDC(window.handle(), context);
    // Blue is the highest of the three bytes in a COLORREF. Two opposite corners show that the
    // whole window is covered.
    EXPECT_EQ(window.pixel(0, 0), 0xff0000U);
    EXPECT_EQ(window.pixel(7, 5), 0xff0000U);
    // Fixes how many properties the device offers, so adding or removing one has to change this
    // number too.
    EXPECT_EQ(device->properties()->numEntries(), 15U);
}

}  // namespace
