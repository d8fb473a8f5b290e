/*
 * Exports drawings to OBJ and MTL files or into an OBJ database and checks the result, mostly by
 * reading it back. Each test runs in its own temporary folder with an out folder below it, and
 * fills the fixture's drawing with entities before calling the module. The tests of EitherRoad run
 * twice, once streaming the text and once filling a database first, and expect the same content
 * except where they name a difference. The later tests cover exportTextures: which image files are
 * copied beside the model, which are refused, and what name the material keeps.
 */
#include <db/HvDbDrawing.h>
#include <db/HvDbEntity.h>
#include <gi/HvGiMemoryImage.h>
#include <gi/HvRxRasterServices.h>
#include <root/HvAssert.h>
#include <unistd.h>

#include <numbers>

#include "Toolkit.h"
#include "import/HvMtlImportImpl.h"

namespace Facetry {
namespace {

namespace fs = std::filesystem;
using Indices = std::vector<std::int32_t>;
using testing::StartsWith;

// A right triangle with the area 0.5, facing +z.
const HvArray<HvGePoint3d> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// What the exporter takes for an image file, with a text of its own after the signature.
std::string pngFile(std::string_view text) { return "\x89PNG\r\n\x1a\n" + std::string(text); }

// Embedded images land in the current folder, so each test has one of its own.
class DrawingExport : public testing::Test {
protected:
    // The folder becomes current before the test body runs, so relative names in the tests and in
    // the exporter mean the same place.
    DrawingExport() {
        create_directory(m_folder / "out");
        current_path(m_folder.path());
    }
    ~DrawingExport() override {
        // The process has to leave the temporary folder first, because the member that owns it is
        // destroyed after this body.
        current_path(m_previousFolder);
        hvSetAssertHandler(m_previousHandler);
    }

    HvResult exportTo(const HvString& path) { return toolkit().exportToObjFile(drawing, path, &options); }

    // Without a texture the map gets an empty source name, and the material is a plain colour.
    HvDbStub* addMaterial(HvCmEntityColor diffuse, const HvString& texture = {}) {
        HvGiMaterialMap map;
        map.setSourceFileName(texture);
        HvGiMaterialTraitsData traits;
        traits.setDiffuse({HvGiMaterialColor::kOverride, 1, diffuse}, map);
        return drawing->addMaterial(traits);
    }

    const HvDbDrawingPtr drawing = HvDbDrawing::createObject();
    HvObjExportOptions options;

private:
    test::TempDir m_folder;
    // Members are initialised before the constructor's body changes the folder, so this holds the
    // folder from before the test.
    fs::path m_previousFolder = fs::current_path();
    // Installing the silent handler returns the one before it, which the destructor puts back.
    // Tests that expect messages replace the silent one with their own.
    HvAssertHandler m_previousHandler = hvSetAssertHandler([](const char*, const char*, int) {});
};

// What streaming and filling must do alike.
class EitherRoad : public DrawingExport, public testing::WithParamInterface<bool> {
protected:
    EitherRoad() { options.m_bFillObjDb = GetParam(); }

    HvObjDbPtr exportAndRead() {
        // The path is given with a backslash and read back with a slash, so the exporter has to
        // treat both as separators.
        EXPECT_EQ(exportTo(L"out\\a.obj"), eOk);
        return readObjFile("out/a.obj");
    }
};

INSTANTIATE_TEST_SUITE_P(, EitherRoad, testing::Bool(),
                         [](const auto& road) { return road.param ? "Filling" : "Streaming"; });

std::vector<HvString> faceMaterialNames(HvObjDbPtr database) {
    std::vector<HvString> names;
    for (const HvObjFace* face : all<HvObjFace>(database)) names.push_back(face->material->name());
    return names;
}

double areaOf(HvObjDbPtr database) {
    double area = 0;
    for (const HvObjFace* face : all<HvObjFace>(database)) {
        const HvArray<HvGePoint3d> p = pointsAt(database, face->vertexIndices);
        // The face is cut into a fan of triangles around its first corner, each with half the
        // length of its cross product. A face with fewer than three corners adds nothing. Lengths
        // cannot cancel out, so overlapping pieces would make the sum too large.
        for (std::size_t k = 2; k < p.size(); ++k) area += (p[k - 1] - p[0]).crossProduct(p[k] - p[0]).length() / 2;
    }
    return area;
}

TEST_P(EitherRoad, WritesEveryPrimitiveInWorldCoordinates) {
    // A square of 4 by 4 and, inside it, one of 1 by 1. The count -4 in the face list below marks
    // the second as a hole in the first, which leaves 16 - 1 = 15.
    const HvArray<HvGePoint3d> frame = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                        {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}};
    // Two rows of three points span a mesh of two unit squares, area 2.
    const HvArray<HvGePoint3d> grid = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
    const HvGiDrawablePtr parts = HvDbEntity::group(
        {HvDbEntity::polygon(kTriangle), HvDbEntity::shell({frame, Indices{4, 0, 1, 2, 3, -4, 4, 5, 6, 7}}),
         HvDbEntity::mesh({2, 3, grid}), HvDbEntity::points({{1, 2, 3}}),
         HvDbEntity::curve(HvGeNurbCurve3d::arc({}, {1, 0, 0}, {0, 1, 0}, 2 * std::numbers::pi)),
         HvDbEntity::curve(HvGeNurbCurve3d(2, HvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}))},
        HvGeMatrix3d::scaling(10, 10, 10));
    // Coordinates this large would show a loss of digits on the way through the text. The two
    // nested groups also have to be combined in the right order: scaled first, then moved.
    const HvGePoint3d centre(500'000, 4'000'000, -70);
    drawing->add(HvDbEntity::group({parts}, HvGeMatrix3d::translation(centre.asVector())));

    const HvObjDbPtr database = exportAndRead();
    // Each of the six primitives gets its own group, numbered on through the nesting.
    EXPECT_EQ(groupsOf(database).back()->name(), L"Object_6");
    // Scaling by 10 multiplies areas by 100: triangle 0.5, frame 15 and mesh 2.
    EXPECT_NEAR(areaOf(database), 100 * (0.5 + 15 + 2), 1e-6);
    const HvGePoint3d point = centre + HvGeVector3d(10, 20, 30);
    // A single point arrives as a polyline that names the same place twice.
    EXPECT_THAT(pointsAt(database, all<HvObjPolyline>(database).at(0)->vertexIndices), ElementsAre(point, point));

    const HvObjCurve& read = *all<HvObjCurve>(database).at(0);
    ASSERT_TRUE(read.isRational);
    const HvGeNurbCurve3d circle(read.degree, HvGeKnotVector(read.knots), pointsAt(database, read.vertexIndices),
                                 read.weights);
    // The curve is rebuilt from what was read. If its weights or knots were lost, it would leave
    // the circle of radius 10 between the control points.
    for (const HvGePoint3d& p : circle.getSamplePoints(30)) EXPECT_NEAR(p.distanceTo(centre), 10, 1e-5);

    const HvObjCurve& parabola = *all<HvObjCurve>(database).at(1);
    EXPECT_FALSE(parabola.isRational);
    EXPECT_THAT(parabola.weights, testing::Each(1.0));
    // The control points themselves must survive, scaled and moved: (1, 1, 0) becomes the centre
    // plus (10, 10, 0).
    EXPECT_THAT(pointsAt(database, parabola.vertexIndices),
                ElementsAre(centre, centre + HvGeVector3d(10, 10, 0), centre + HvGeVector3d(20, 0, 0)));
}

TEST_P(EitherRoad, GivesEachFaceItsOwnMaterialAndNoOther) {
    HvDbStub* red = addMaterial({255, 0, 0});
    // The null entry stands for a face without a material of its own. Red is also used by the
    // polygon drawn before, and 51 / 255 gives the 0.2 expected below.
    HvDbStub* const perFace[] = {nullptr, addMaterial(HvCmEntityColor::fromIndex(5)), red, addMaterial({0, 51, 0})};
    const Indices faces = {3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
    struct TwoShells : HvGiDrawable {
        void draw(HvGiViewportDraw& viewport) const override {
            viewport.geometry().shellProc(first);
            // The polygon follows a shell whose last face was green. It has no material and must
            // come out white, not in the colour left over from the shell.
            viewport.geometry().polygonProc(kTriangle);
        }
        HvGiShell first;
    };
    const auto shells = HvRxObjectImpl<TwoShells>::createObject();
    shells->first = {.vertices = kTriangle, .faceList = faces, .faceData = {.materials = perFace}};
    drawing->add(HvDbEntity::polygon(kTriangle, {.material = red}));
    drawing->add(shells);

    const HvObjDbPtr database = exportAndRead();
    std::vector<Color> colors;
    for (const HvObjFace* face : all<HvObjFace>(database)) colors.push_back(colorOf(*face->material));
    const auto is = [](double r, double g, double b) { return Color{kColorRgb, r, g, b}; };
    // Only kind, components and factor are compared, so the file name is emptied first.
    for (Color& color : colors) color.file.clear();
    EXPECT_THAT(colors, ElementsAre(is(1, 0, 0), is(1, 1, 1), is(0, 0, 1), is(1, 0, 0), is(0, 0.2, 0), is(1, 1, 1)));
    // Six faces use four different colours; red and white occur twice but are not stored twice.
    EXPECT_EQ(database->mtlDb()->materialCount(), 4u);
}

TEST_P(EitherRoad, SavesAnEmbeddedImageOnceAndOverNoOtherFile) {
    // The first two names that the exporter could choose are already taken, so the image has to
    // become texture2.jpg.
    for (const char* earlier : {"texture0.jpg", "texture1.jpg"}) test::writeFile(earlier, "earlier");
    const auto image = HvGiMemoryImage::create({.pixelWidth = 20, .pixelHeight = 10});
    // The boundary is in pixels, with pixel centres at whole numbers, so the image reaches from
    // -0.5 to 19.5 across and from -0.5 to 9.5 down. The point (4.5, -0.5) is a quarter of the way
    // across at the top edge: u = 5 / 20 = 0.25 and v = 1.
    const HvGePoint2d boundary[] = {{-0.5, 9.5}, {9.5, 9.5}, {4.5, -0.5}};
    drawing->add(HvDbEntity::image({{100, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}, image, boundary}));
    drawing->add(HvDbEntity::image({.image = image}));
    options.m_bCopyTextures = true;

    const HvObjDbPtr database = exportAndRead();
    const auto faces = all<HvObjFace>(database);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_THAT(pointsAt(database, faces[0]->vertexIndices),
                ElementsAre(HvGePoint3d(100, 0, 0), HvGePoint3d(101, 0, 0), HvGePoint3d(100.5, 1, 0)));
    HvArray<HvGePoint2d> uv;
    // The getter appends, so uv collects the three corners of the cut image and then the four of
    // the whole one.
    for (const HvObjFace* face : faces) database->getTextureVertices(uv, face->textureIndices);
    EXPECT_EQ(uv, (HvArray<HvGePoint2d>{{0, 0}, {0.5, 0}, {0.25, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}));

    EXPECT_EQ(faces[0]->material.get(), faces[1]->material.get());
    // The two roads number materials differently, so the same image material is one number higher
    // when filling.
    EXPECT_EQ(faces[0]->material->name(), GetParam() ? L"Material_002_texture2_jpg" : L"Material_001_texture2_jpg");
    EXPECT_EQ(mapFile(*faces[0]->material), L"texture2.jpg");
    const HvRxRasterServicesPtr raster(hvrxDynamicLinker()->loadModule(HvRxRasterServices::kModuleName));
    // The material names the bare file, so the image has to lie beside the model and not in the
    // current folder.
    const HvGiRasterImagePtr saved = raster->loadRasterImage(L"out/texture2.jpg");
    EXPECT_TRUE(saved && saved->pixelWidth() == 20);
    EXPECT_EQ(test::readFile("texture0.jpg") + test::readFile("texture1.jpg"), "earlierearlier");
}

TEST_P(EitherRoad, ShowsAnImageOfAFileThroughThatFileAlone) {
    drawing->add(HvDbEntity::polygon(kTriangle, {.material = addMaterial({1, 2, 3})}));
    // This image knows its source file, so the material has to refer to that file and no new image
    // may be saved.
    const auto image = HvGiMemoryImage::create({.pixelWidth = 4, .pixelHeight = 2, .sourceFileName = L"tex\\oak.png"});
    for (int i = 0; i < 2; ++i) drawing->add(HvDbEntity::image({.image = image}));

    const HvObjDbPtr database = exportAndRead();
    const auto faces = all<HvObjFace>(database);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[1]->material.get(), faces[2]->material.get());
    EXPECT_EQ(faces[1]->material->name(), GetParam() ? L"Material_003_oak_png" : L"Material_002_oak_png");
    EXPECT_EQ(mapFile(*faces[1]->material), L"tex/oak.png");
    // The out folder is still the only entry in the current folder.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1);
}

TEST_P(EitherRoad, MakesOneConsistentFileOfTwoViews) {
    drawing->add(HvDbEntity::polygon(kTriangle, {.material = addMaterial({1, 2, 3})}));
    // The second view looks in perspective from another place. Its output must still be in world
    // coordinates, the same as in the first view.
    drawing->setSavedViews({{}, {.position = {3, 4, 5}, .projection = HvGsView::kPerspective}});
    const HvObjDbPtr database = exportAndRead();
    const auto faces = all<HvObjFace>(database);
    ASSERT_EQ(faces.size(), 2u);
    // The second view writes its vertices again, and its faces have to count on from the three of
    // the first.
    EXPECT_THAT(faces[1]->vertexIndices, ElementsAre(4, 5, 6));
    EXPECT_EQ(pointsAt(database, faces[1]->vertexIndices), kTriangle);
    EXPECT_THAT(faceMaterialNames(database), testing::Each(HvString(GetParam() ? L"Material_002" : L"Material_001")));
}

TEST_P(EitherRoad, ReportsWhatItCouldNotWriteAndThenWorksAgain) {
    // An empty drawing is an error only when filling; streaming reports success.
    EXPECT_EQ(exportTo(L"empty.obj"), GetParam() ? eNothingToWrite : eOk);
    drawing->add(HvDbEntity::polygon(kTriangle, {.material = addMaterial({1, 2, 3})}));
    // A folder with the name of the material file keeps that file from being opened, while the
    // model file itself could be written.
    fs::create_directory("blocked.mtl");
    // When filling, an empty path is allowed, since the database is a result in itself. Streaming
    // has nowhere else to put its output.
    EXPECT_EQ(exportTo(L""), GetParam() ? eOk : eNoFileName);
    EXPECT_EQ(exportTo(L"missing/a.obj"), eFileNotAccessible);
    EXPECT_EQ(exportTo(L"blocked.obj"), eFileNotAccessible);
    // This device can be opened, but each write to it fails for lack of space, so the error shows
    // up only while writing.
    EXPECT_EQ(exportTo(L"/dev/full"), eWriteFailed);
    // The failures above must leave nothing behind that spoils the next export of the same
    // drawing.
    EXPECT_EQ(exportTo(L"a.obj"), eOk);
    // Without a view nothing is drawn, and here both roads report it.
    drawing->setSavedViews({});
    EXPECT_EQ(exportTo(L"a.obj"), eNothingToWrite);
}

TEST_F(DrawingExport, LeavesAFileThatMayNotBeWrittenAsItWas) {
    test::writeFile("kept.obj", "kept");
    fs::permissions("kept.obj", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Permissions do not stop the superuser, so the refusal expected below could not happen and
    // the test is skipped.
    if (access("kept.obj", W_OK) == 0) GTEST_SKIP() << "The superuser may write any file.";
    drawing->add(HvDbEntity::polygon(kTriangle));
    options.m_bFillObjDb = true;
    EXPECT_EQ(exportTo(L"kept.obj"), eFileNotAccessible);
    // A null drawable stands for the whole drawing, so both entry points are tried on the same
    // content.
    EXPECT_EQ(toolkit().exportToObjDb(drawing, nullptr, L"kept.obj", &options), eFileNotAccessible);
    EXPECT_EQ(test::readFile("kept.obj"), "kept");
}

TEST_F(DrawingExport, StreamsTextAsTheGeometryArrives) {
    HvGiMaterialTraitsData glass;
    HvGiMaterialMap file, procedural;
    file.setSourceFileName(L"tex\\a.png");
    procedural.setSource(HvGiMaterialMap::kProcedural);
    // The flags leave out reflection, so the reflection map set below must not appear in the
    // material file.
    glass.setChannelFlags(glass.kUseDiffuse | glass.kUseSpecular | glass.kUseBump);
    glass.setOpacity(0.25, file);
    // Opacity and refraction are given a map too, but only their numbers are expected in the
    // output, as "d" and "Ni".
    glass.setRefraction(1.5, file);
    // A procedural map has no file to name, so only the colour is written: 51 / 255 gives 0.2.
    glass.setDiffuse({.color = {255, 51, 0}}, procedural);
    glass.setSpecular({}, file, 1);
    glass.setBump(file);
    glass.setReflection(file);
    const HvArray<HvGeVector3d> normals(3, HvGeVector3d::kZAxis);
    // The face has two corners, the vertices 2 and 1 in this order. Vertex 0 is unused and must
    // not be written, and the text numbers the others in the order of their use.
    const Indices face = {2, 2, 1};
    const HvGiShell shell{
        .vertices = kTriangle, .faceList = face, .vertexData = {.normals = normals, .mappingCoords = kTriangle}};
    drawing->add(HvDbEntity::shell(shell, {.material = drawing->addMaterial(glass)}));
    // The same shell without a material is written without texture coordinates, although it has
    // mapping coordinates.
    drawing->add(HvDbEntity::shell(shell));

    ASSERT_EQ(toolkit().exportToObjFile(drawing, L"out/box.obj"), eOk);
    // The second mapping coordinate is written with its sign changed: (0, 1) becomes "vt 0 -1".
    // The second group counts its vertices and normals on from the first, hence "3//3 4//4".
    EXPECT_EQ(test::readFile("out/box.obj"), withCrLf(R"(# HVN Platform OBJ exporter

mtllib box.mtl

g Object_1

v 0.000000 1.000000 0.000000
v 1.000000 0.000000 0.000000
vt 0.000000 -1.000000
vt 1.000000 0.000000
vn 0.000000 0.000000 1.000000
vn 0.000000 0.000000 1.000000
usemtl Material_001
f 1/1/1 2/2/2

g Object_2

v 0.000000 1.000000 0.000000
v 1.000000 0.000000 0.000000
vn 0.000000 0.000000 1.000000
vn 0.000000 0.000000 1.000000
usemtl HV_Plain_White
f 3//3 4//4

)"));
    // The plain white used by the second shell has no entry here. The backslash in the file name
    // has become a slash.
    EXPECT_EQ(test::readFile("out/box.mtl"), withCrLf(R"(# HVN Platform MTL exporter

newmtl Material_001

d 0.250000
Ni 1.500000
Kd 1.000000 0.200000 0.000000
map_Ks tex/a.png
bump tex/a.png

)"));
}

TEST_F(DrawingExport, ExportsEachMapThroughItsOwnChannelAlone) {
    using Traits = HvGiMaterialTraitsData;
    // Each channel flag is paired with the map that it alone should let through.
    const std::pair<Traits::ChannelFlags, HvMtlTokens> channels[] = {{Traits::kUseDiffuse, kMtlDiffuseMap},
                                                                     {Traits::kUseSpecular, kMtlSpecularMap},
                                                                     {Traits::kUseReflection, kMtlReflectionMap},
                                                                     {Traits::kUseBump, kMtlBumpMap}};
    HvGiMaterialMap file;
    file.setSourceFileName(L"a.png");
    options.m_bFillObjDb = true;
    for (const auto& [flag, code] : channels) {
        // All four maps are set in each round and only one flag is raised, so a map under the
        // wrong flag shows up as a file name instead of "no map".
        Traits traits;
        traits.setChannelFlags(flag);
        traits.setDiffuse({}, file);
        traits.setSpecular({}, file, 1);
        traits.setReflection(file);
        traits.setBump(file);
        // A null database makes the export create a new one and hand it back here. Without this
        // line each round would add to the faces of the last, and at(0) would always find the
        // first material.
        options.m_pObjDb = nullptr;
        const HvGiDrawablePtr triangle = HvDbEntity::polygon(kTriangle, {.material = drawing->addMaterial(traits)});
        ASSERT_EQ(toolkit().exportToObjDb(drawing, triangle, L"", &options), eOk);
        const HvMtl& material = *all<HvObjFace>(options.m_pObjDb).at(0)->material;
        for (const auto& [other, otherCode] : channels) {
            EXPECT_EQ(mapFile(material, otherCode), otherCode == code ? L"a.png" : L"no map") << flag << ' ' << other;
        }
    }
}

TEST_F(DrawingExport, NamesTheMaterialFileAfterTheModelButNeverTheSame) {
    drawing->add(HvDbEntity::polygon(kTriangle, {.material = addMaterial({1, 2, 3})}));
    options.m_sComment = L"Site plan";
    // An .obj ending is replaced whatever its case, and any other name gets .mtl added. That is
    // why d.mtl becomes d.mtl.mtl: the material file would otherwise overwrite the model.
    const std::pair<std::string, std::string> cases[] = {
        {"a.OBJ", "a.mtl"}, {"b.mesh", "b.mesh.mtl"}, {"c", "c.mtl"}, {"d.mtl", "d.mtl.mtl"}};
    for (const auto& [model, materials] : cases) {
        ASSERT_EQ(exportTo(HvString::fromUtf8("out\\" + model)), eOk);
        // The comment from the options takes the place of the usual first line in both files.
        EXPECT_THAT(test::readFile("out/" + model), StartsWith("# Site plan\r\n\r\nmtllib " + materials + "\r\n"));
        EXPECT_THAT(test::readFile("out/" + materials), StartsWith("# Site plan\r\n\r\nnewmtl"));
    }
}

TEST_F(DrawingExport, AddsOneDrawableToADatabaseWithoutReplacingItsMaterials) {
    // The exponent marks this material, so the end of the test can tell it from one that the
    // exporter made under the same name.
    test::writeFile("old.mtl", "newmtl Material_003\nNs 7");
    options.m_bFillObjDb = true;
    // The library is read from the current folder along with the text, so the name Material_003 is
    // taken before the export begins.
    options.m_pObjDb = readObj("mtllib old.mtl\ng old\nusemtl Material_003\nf 0");
    const HvGiDrawablePtr triangle = HvDbEntity::polygon(kTriangle, {.material = addMaterial({1, 2, 3}, L"wood.png")});
    // The second round exports the same material again into the same database and has to reuse
    // Material_004.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(toolkit().exportToObjDb(drawing, triangle, L"", &options), eOk);

    EXPECT_EQ(groupsOf(options.m_pObjDb).back()->name(), L"Object_3");
    EXPECT_THAT(faceMaterialNames(options.m_pObjDb), ElementsAre(L"Material_003", L"Material_004", L"Material_004"));
    // The material has a texture file, so the triangle gets a texture coordinate for each of its
    // corners.
    EXPECT_EQ(all<HvObjFace>(options.m_pObjDb).back()->textureIndices.size(), 3u);
    EXPECT_TRUE(options.m_pObjDb->mtlDb()->findMaterial(L"Material_003")->hasSpecularExponent());
}

TEST_F(DrawingExport, TurnsExceptionsIntoResults) {
    struct Throwing : HvGiDrawable {
        // The exception is kept as a pointer, so that the test can later swap it for one of
        // another type.
        void draw(HvGiViewportDraw&) const override { std::rethrow_exception(error); }
        std::exception_ptr error = std::make_exception_ptr(HvError(eInvalidInput));
    };
    const auto throwing = HvRxObjectImpl<Throwing>::createObject();
    drawing->add(throwing);
    // Through exportToObjFile the thrown code is not passed on, while exportToObjDb below returns
    // it unchanged.
    EXPECT_EQ(exportTo(L"a.obj"), eFileNotAccessible);
    EXPECT_EQ(toolkit().exportToObjDb(drawing, throwing, L"a.obj"), eInvalidInput);
    throwing->error = std::make_exception_ptr(std::bad_alloc());
    // An exception that is not an HvError carries no code, so it becomes the general failure.
    EXPECT_EQ(toolkit().exportToObjDb(drawing, throwing, L"a.obj"), eGeneralFailure);
    // The first argument has to be a drawing; another kind of object is refused.
    EXPECT_EQ(toolkit().exportToObjDb(throwing, nullptr, L"a.obj"), eWrongClass);
    EXPECT_EQ(toolkit().exportToObjDb(drawing, nullptr, L""), eNoFileName);
    EXPECT_EQ(toolkit().exportToObjDb(drawing, nullptr, L"a.obj"), eOk);
}

TEST_F(DrawingExport, CopiesTexturesOverNoOtherTexture) {
    // The list holds two different files with the same name, one file named twice, and a file that
    // already lies in the target folder while an earlier entry would take its name. The last one
    // does not exist.
    const std::string files[] = {"a/wood.png", "b/wood.png", "a/wood.png", "a/own.png", "out/own.png", "missing.png"};
    std::string text;
    drawing->appServices()->addSearchFolder(fs::current_path().wstring());
    for (std::size_t i = 0; i < std::size(files); ++i) {
        // Each file contains its own path, so a copy shows which source it came from.
        if (files[i] != "missing.png") test::writeFile(files[i], pngFile(files[i]));
        text += "newmtl " + std::to_string(i) + "\nmap_Kd " + files[i] + "\n";
    }
    const auto namesAfterExport = [&](const HvObjExportOptions* given) {
        // The export changes the names in the library, so each call starts from a new one.
        const HvMtlDbPtr library = readMtl(text);
        // A map that a client holds shows what the export made of it.
        const HvMtlOptionsPtr held = library->findMaterial(L"0")->textureMap(kMtlDiffuseMap);
        toolkit().exportTextures(library, drawing, L"out/box.obj", given);
        std::vector<fs::path> names;
        for (const auto i = library->newIterator(); !i->done(); i->step())
            names.push_back(mapFile(*i->element()).utf8());
        // The map is changed in place and not replaced, so the held pointer sees the new name.
        EXPECT_EQ(held->option(kOptFileName).getString().utf8(), names[0]);
        return names;
    };

    // These options do not ask for copies. The name then becomes the full path of the file that
    // was found.
    EXPECT_EQ(namesAfterExport(&options)[0], fs::absolute("a/wood.png"));
    EXPECT_FALSE(fs::exists("out/wood.png"));
    // Without options textures are copied. The first wood.png gets the name and its repetition
    // shares it, while the one from b keeps its full path. The file a/own.png has to yield to
    // out/own.png, which is itself a texture of the library. What is not found keeps its name.
    EXPECT_THAT(namesAfterExport(nullptr), ElementsAre("wood.png", fs::absolute("b/wood.png"), "wood.png",
                                                       fs::absolute("a/own.png"), "own.png", "missing.png"));
    EXPECT_EQ(test::readFile("out/wood.png"), pngFile("a/wood.png"));
    EXPECT_EQ(test::readFile("out/own.png"), pngFile("out/own.png"));
}

TEST_F(DrawingExport, CopiesOnlyImagesBelowTheModelOrASearchFolder) {
    // The handler is a plain function pointer and its lambda can capture nothing, so the messages
    // are static.
    static std::vector<std::string> messages;
    hvSetAssertHandler([](const char* message, const char*, int) { messages.emplace_back(message); });
    const test::TempDir elsewhere;
    test::writeFile(elsewhere / "secret.png", pngFile("secret"));
    test::writeFile("model/textures/wood.png", pngFile("wood"));
    // The ending alone does not make an image; the content of this file does not fit it.
    test::writeFile("model/notes.png", "not an image");
    test::writeFile("shared/stone.jpg", "\xff\xd8\xff\xe0");
    test::writeFile("beside.png", pngFile("beside"));
    // The link lies below the model, but the file it leads to does not.
    fs::create_symlink(elsewhere / "secret.png", "model/link.png");
    test::writeFile("model/a.mtl",
                    "newmtl 1\nmap_Kd textures/wood.png\nnewmtl 2\nmap_Kd notes.png\nnewmtl 3\n"
                    "map_Kd " +
                        (elsewhere / "secret.png").string() +
                        "\nnewmtl 4\nmap_Kd ../beside.png\n"
                        "newmtl 5\nmap_Kd link.png\nnewmtl 6\nmap_Kd stone.jpg\n");
    drawing->appServices()->addSearchFolder(L"model");
    drawing->appServices()->addSearchFolder(L"shared/");
    const HvObjImportPtr reader = toolkit().createObjImport();
    test::writeFile("model/a.obj", "mtllib a.mtl\n");
    // Importing from a file gives the library its place on disk, which the relative texture names
    // start from.
    ASSERT_EQ(reader->importFile(L"model/a.obj"), eOk);

    toolkit().exportTextures(reader->objDb()->mtlDb(), drawing, L"out/a.obj");
    std::vector<fs::path> copied;
    for (const auto& entry : fs::directory_iterator("out")) copied.push_back(entry.path().filename());
    EXPECT_THAT(copied, testing::UnorderedElementsAre("wood.png", "stone.jpg"));
    EXPECT_EQ(test::readFile("out/wood.png"), pngFile("wood"));
    // Each of the four refusals is reported once, with the name of the file concerned.
    ASSERT_EQ(messages.size(), 4u);
    for (const char* name : {"notes.png", "secret.png", "beside.png", "link.png"}) {
        EXPECT_TRUE(std::ranges::any_of(messages, [&](const std::string& m) { return m.find(name) != m.npos; }))
            << name;
    }
    // The list is static and would carry its messages into a repeated run of the test.
    messages.clear();
}

// Host services that, once asked for one name, put a link to another file in the place of a texture found before.
class SwappingServices : public HvDbBaseHostAppServices {
public:
    SwappingServices(fs::path texture, fs::path replacement)
        : m_texture(std::move(texture)), m_replacement(std::move(replacement)) {}

    HvString findFile(const HvString& name, HvRxObject* database, FindFileHint hint) const override {
        // The name of the second texture serves as the signal. By the time it is looked up, the
        // first has been found but may not have been copied yet.
        if (name == L"last.png") {
            // A link cannot be created under a name that exists, so the file is removed first.
            fs::remove(m_texture);
            fs::create_symlink(m_replacement, m_texture);
        }
        return HvDbBaseHostAppServices::findFile(name, database, hint);
    }

private:
    fs::path m_texture;
    fs::path m_replacement;
};

TEST_F(DrawingExport, CopiesNoFileThatTookTheTexturesPlaceAfterItWasFound) {
    static std::vector<std::string> messages;
    hvSetAssertHandler([](const char* message, const char*, int) { messages.emplace_back(message); });
    const test::TempDir elsewhere;
    test::writeFile(elsewhere / "secret.png", pngFile("secret"));
    test::writeFile("model/wood.png", pngFile("wood"));
    test::writeFile("model/last.png", pngFile("last"));
    // The path is made absolute so that the swap does not depend on the folder current during the
    // export.
    SwappingServices services(fs::absolute("model/wood.png"), elsewhere / "secret.png");
    services.addSearchFolder(L"model");
    drawing->setAppServices(&services);
    // The order matters: wood.png has to be looked up before last.png sets off the swap.
    test::writeFile("model/a.mtl", "newmtl 1\nmap_Kd wood.png\nnewmtl 2\nmap_Kd last.png\n");
    const HvObjImportPtr reader = toolkit().createObjImport();
    test::writeFile("model/a.obj", "mtllib a.mtl\n");
    ASSERT_EQ(reader->importFile(L"model/a.obj"), eOk);

    toolkit().exportTextures(reader->objDb()->mtlDb(), drawing, L"out/a.obj");
    // The name now leads to the other file, so nothing may be copied for it. The second texture is
    // not affected and is copied as usual.
    EXPECT_FALSE(fs::exists("out/wood.png"));
    EXPECT_EQ(test::readFile("out/last.png"), pngFile("last"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], testing::HasSubstr("wood.png"));
    messages.clear();
    // The services are a local object and end before the fixture's drawing, which must not keep a
    // pointer to them.
    drawing->setAppServices(nullptr);
}

TEST_F(DrawingExport, KeepsTheNameOfATextureThatCouldNotBeCopied) {
    test::writeFile("tex/full", pngFile("pixels"));
    drawing->appServices()->addSearchFolder(fs::current_path().wstring());
    const HvMtlDbPtr library = readMtl("newmtl a\nmap_Kd tex/full");
    // Beside this model the texture would become /dev/full, where each write fails. The copy thus
    // fails after its target was opened, and the material must go on naming the original as it did
    // before.
    toolkit().exportTextures(library, drawing, L"/dev/box.obj");
    EXPECT_EQ(mapFile(*library->findMaterial(L"a")), L"tex/full");
}

TEST_F(DrawingExport, CopiesNoTextureForANameWhoseMaterialMovedToAnotherLibrary) {
    for (const char* file : {"tex/moved.png", "tex/kept.png"}) test::writeFile(file, pngFile(file));
    drawing->appServices()->addSearchFolder(fs::current_path().wstring());
    const HvMtlDbPtr target = readMtl("");
    const HvSmartPtr<HvMtlImportImpl> reader = HvMtlImportImpl::createObject();
    // The reader still keeps a library of its own, from which the first material is moved on
    // below.
    reader->fillStoreOf(dynamic_cast<HvMtlDbImpl&>(*target));
    ASSERT_EQ(reader->importStream(HvMemoryStream::createNew("newmtl a\nmap_Kd tex/moved.png\n")), eOk);
    // After the move material a belongs to the target. The reader must forget its texture, so the
    // export below, which is given the reader's library, may copy only the one of b.
    dynamic_cast<HvMtlDbImpl&>(*target).moveMaterialsFrom(&reader->library());
    ASSERT_EQ(reader->importStream(HvMemoryStream::createNew("newmtl b\nmap_Kd tex/kept.png\n")), eOk);

    toolkit().exportTextures(reader->mtlDb(), drawing, L"out/box.obj");
    EXPECT_EQ(test::readFile("out/kept.png"), pngFile("tex/kept.png"));
    EXPECT_FALSE(fs::exists("out/moved.png"));
    // The moved material keeps the name it was read with, untouched by the export of the other
    // library.
    EXPECT_EQ(mapFile(*target->findMaterial(L"a")), L"tex/moved.png");
}

TEST_F(DrawingExport, CopiesTheTexturesOfARealModel) {
    // This test needs the sample model to be installed at this path. The folder of the model is
    // made a search folder, so its textures may be copied.
    const fs::path model = "/usr/share/assimp/models/OBJ/spider.obj";
    drawing->appServices()->addSearchFolder(model.parent_path().wstring());
    toolkit().exportTextures(readObjFile(model)->mtlDb(), drawing, L"out/spider.obj");
    EXPECT_EQ(std::distance(fs::directory_iterator("out"), {}), 5);
    // The copy has to match the source byte for byte, so the image is not decoded and saved anew.
    EXPECT_EQ(test::readFile("out/drkwood2.jpg"), test::readFile(model.parent_path() / "drkwood2.jpg"));
}

}  // namespace
}  // namespace Facetry
