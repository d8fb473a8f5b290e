/*
 * Feeds short OBJ and MTL texts to the readers and checks what ends up in the database or material
 * library: names, numbers, index lists, line numbers, materials and free-form entities. Many tests
 * run a table of cases, each on a fresh database, while others read twice with one reader to see
 * what is kept, added or replaced. Helpers such as readObj also check the result code, so a case
 * that ends early names the error it expects. The later tests deal with lifetime: materials must
 * outlive the database, library or reader that they came from.
 */
#include <root/HvAssert.h>
#include <root/HvRxSystemServices.h>

#include <random>
#include <set>

#include "Toolkit.h"

namespace Facetry {
namespace {

// The reference from toolkit() serves only until the module is unloaded. After that creating an
// object fails with eNotInitialized, and the helper readObj has to bring the module back, which
// the last check proves.
TEST(Module, HasItsClassesOnlyWhileItIsInitialized) {
    HvFacetryModule& module = toolkit();
    EXPECT_EQ(module.createObjImport()->isA()->name(), L"HvObjImportImpl");
    EXPECT_EQ(module.createMtlExport()->isA()->myParent(), HvMtlExport::desc());
    // A second initApp must throw. The silent handler keeps an assertion raised on the way from
    // reaching the usual one, which is put back straight afterwards for the tests that follow.
    const HvAssertHandler previous = hvSetAssertHandler([](const char*, const char*, int) {});
    EXPECT_EQ(thrownBy([&] { module.initApp(); }), eGeneralFailure);
    hvSetAssertHandler(previous);

    ASSERT_TRUE(hvrxDynamicLinker()->unloadModule(L"Facetry"));
    EXPECT_EQ(thrownBy(HvObjImport::createObject), eNotInitialized);
    EXPECT_FALSE(readObj("p 1")->isEmpty());
}

// The argument text of g becomes the group name, which makes the cutting visible. Each character
// of a tab, a joining backslash or its line end becomes one space: "two", space, backslash, space,
// CR, LF gives five spaces before "three". A backslash inside a line stays, one at the end of a
// comment joins nothing, and one at the end of the text is dropped.
TEST(ObjLines, AreCutIntoKeywordAndArguments) {
    const std::string longName(200'000, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {" \tG\ta \t b \r\n", "a   b"},
        {"g name# note", "name"},
        {"g#note", ""},
        {"\xEF\xBB\xBFg marked", "marked"},
        {"g one\\\ntwo \\ \r\nthree", "one  two     three"},
        {"g dir\\name\nv 1 2 3", "dir\\name"},
        {"# note \\\ng after", "after"},
        {"g kept # note \\\nv 1 2 3", "kept"},
        {"g last\\", "last"},
        {"\\\n\ng " + longName + "\\\ny\n", longName + "  y"},
        {"g h\xE6r", "h\u00E6r"},
    };
    for (const auto& [text, name] : cases) {
        const auto groups = groupsOf(readObj(text));
        // The default group exists in each database, so the group named by the text is the second.
        ASSERT_EQ(groups.size(), 2u) << text.substr(0, 40);
        EXPECT_EQ(groups[1]->name().utf8(), name);
    }
}

// Reading stops at the first character that does not fit, and what came before counts: 3.1+e2 is
// 3.1 and 1,5 is 1. Without a digit the value is 0, and overflow gives infinity. None of these
// stops the import.
TEST(ObjNumbers, ReadAsTheirValidPrefix) {
    const std::pair<std::string, double> cases[] = {{"+1", 1},     {"2.e1", 20}, {"3.1+e2", 3.1},
                                                    {"-.5", -0.5}, {"7.", 7},    {"word", 0},
                                                    {"-", 0},      {"1,5", 1},   {"1e999", HUGE_VAL}};
    for (const auto& [text, x] : cases) {
        EXPECT_THAT(pointsAt(readObj("v " + text + " 2 3"), {1}), ElementsAre(HvGePoint3d(x, 2, 3))) << text;
    }
}

TEST(ObjNumbers, AreCorrectlyRoundedAtEveryLength) {
    std::mt19937_64 random(1);
    std::string text;
    HvObjIndices indices;
    HvArray<HvGePoint3d> expected;
    for (int i = 1; i <= 20'000; ++i) {
        // The shift varies the length from one digit to twenty. The point may then go in at each
        // position, both ends included, which gives forms such as .123 and 123. too.
        std::string number = std::to_string(random() >> random() % 64);
        number.insert(random() % (number.size() + 1), ".");
        text += "v " + number + " -" + number + " 0\n";
        indices.append(i);
        expected.append({std::stod(number), -std::stod(number), 0});
    }
    // The comparison is exact, so a result one bit away from that of std::stod fails.
    EXPECT_TRUE(pointsAt(readObj(text), indices) == expected);
}

// The point after the bad line must be missing: one point shows both that the first was kept and
// that reading ended there.
TEST(ObjImport, StopsAtAVertexWithTooFewNumbersAndKeepsWhatCameBefore) {
    for (const std::string line : {"v 1 2", "v", "vt 1", "vn 1 2", "vp 1"}) {
        const HvObjDbPtr database = readObj("p 1\n" + line + "\np 1\n", eBadVertexData);
        EXPECT_EQ(all<HvObjPoints>(database).size(), 1u) << line;
    }
}

// The three lists are filled separately and may differ in length: 1/1 2 3/ gives three vertices
// and one texture index. An empty middle part, as in 1//2, stores 0. Negative indices count back
// from the latest entry, so with four vertices -3 becomes 4 + 1 - 3 = 2. An index past the end,
// such as 99, is stored as it is.
TEST(ObjImport, FillsTheIndexListsOfAFaceIndependently) {
    const struct {
        std::string corners;
        HvObjIndices vertices, textures, normals;
    } cases[] = {
        {"1 2 3", {1, 2, 3}, {}, {}},
        {"-3/-1/-2 -1/1/-1", {2, 4}, {1, 1}, {1, 2}},
        {"1//2 2//1", {1, 2}, {0, 0}, {2, 1}},
        {"1/1 2 3/", {1, 2, 3}, {1}, {}},
        {"1/1 2/2", {1, 2}, {1, 2}, {}},
        {"1//1 2//2", {1, 2}, {0, 0}, {1, 2}},
        {"1/2/2 2/1/1", {1, 2}, {2, 1}, {2, 1}},
        {"1/1/1 2/2/2", {1, 2}, {1, 2}, {1, 2}},
        {"1/1/2 2/2", {1, 2}, {1, 2}, {2}},
        {"x +2 3y/4z/5/6 99", {0, 2, 3, 99}, {4}, {5}},
        {"2147483647 -2147483648 2147483648 -99999999999 99999999999999999999999/4294967297",
         {INT32_MAX, INT32_MIN + 5, kIndexBeyondRange, kIndexBeyondRange, kIndexBeyondRange},
         {kIndexBeyondRange},
         {}},
    };
    for (const auto& [corners, vertices, textures, normals] : cases) {
        // The bare f adds no face, so the single face found comes from the upper-case F.
        const HvObjDbPtr database = readObj(kSquare + "vt 0 0\nvn 0 0 1\nvn 0 1 0\nf\nF " + corners);
        const auto faces = all<HvObjFace>(database);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(faces[0]->vertexIndices, vertices) << corners;
        EXPECT_EQ(faces[0]->textureIndices, textures) << corners;
        EXPECT_EQ(faces[0]->normalIndices, normals) << corners;
    }
}

// One mtllib line names several files, and a name may contain spaces, so it cannot be split at
// each space. The missing file is passed over and the backslash works as a separator. Elm, defined
// in c.MTL alone, is not found. Material names are case-sensitive, so oak falls back to the plain
// material, and usemap does not change the material in force.
TEST(ObjImport, TakesMaterialsFromTheFilesBesideIt) {
    const test::TempDir folder;
    test::writeFile(folder / "two words.mtl", "newmtl Oak\nKd 1 0 0\nnewmtl Pine tree\n");
    test::writeFile(folder / "sub/b.mtl", "newmtl Oak\nKd spectral oak.rfl 2\n");
    test::writeFile(folder / "c.MTL", "newmtl Elm\n");
    test::writeFile(folder / "a.obj",
                    "mtllib two  words.mtl missing.mtl sub\\b.mtl c.MTL\nf 1\nusemtl Pine tree\nusemap Oak\nf 1\n"
                    "usemtl oak\np 1\nf 1\nusemtl Elm\nf 1\nusemtl Oak\nf 1\n");
    const HvObjImportPtr reader = toolkit().createObjImport();
    // The importer gets a stream here, yet it must learn the file name from it, because the
    // material files are looked up beside the model.
    ASSERT_EQ(reader->importStream(hvrxSystemServices()->openFile((folder / "a.obj").wstring())), eOk);
    EXPECT_EQ(reader->fileName(), L"a.obj");

    const auto namesOf = [](const auto& materials) {
        std::vector<HvString> names;
        for (const HvMtl* material : materials) names.push_back(material->name());
        return names;
    };
    const HvString plain = L"Default_Plain_White";
    HvArray<HvMtlPtr> materials;
    ASSERT_EQ(groupsOf(reader->objDb())[0]->getFaceMaterials(materials), eOk);
    // One entry for each of the five faces; the point between them adds none.
    EXPECT_THAT(namesOf(materials), ElementsAre(plain, L"Pine tree", plain, plain, L"Oak"));
    materials.clear();
    for (const HvObjFace* face : all<HvObjFace>(reader->objDb())) materials.append(face->material);
    EXPECT_THAT(namesOf(materials), ElementsAre(plain, L"Pine tree", plain, plain, L"Oak"));
    // The later definition of Oak, in sub/b.mtl, has replaced the first, and its spectral file is
    // resolved against the folder of that material file, not that of the model.
    EXPECT_EQ(colorOf(*reader->objDb()->mtlDb()->findMaterial(L"Oak")),
              (Color{kColorSpectral, 1, 1, 1, (folder / "sub/oak.rfl").wstring(), 2}));
}

// Reading the file again would redefine Oak as a new object. The first face would then hold
// another object than the library, which the comparison of pointers would show. The spellings
// ./a.mtl and .//a.mtl must be recognized as the same file.
TEST(ObjImport, ReadsAMaterialFileOnceHoweverOftenItIsNamed) {
    const test::TempDir folder;
    test::writeFile(folder / "a.mtl", "newmtl Oak\n");
    test::writeFile(folder / "a.obj", "mtllib a.mtl\nusemtl Oak\nf 1\nmtllib a.mtl ./a.mtl .//a.mtl\nf 1\n");
    const HvObjDbPtr database = readObjFile(folder / "a.obj");
    const HvMtlPtr oak = database->mtlDb()->findMaterial(L"Oak");
    for (const HvObjFace* face : all<HvObjFace>(database)) EXPECT_EQ(face->material.get(), oak.get());
}

// The library grows between uses: by b.mtl, then by a name that the host adds, longer than those
// read before. A lookup must not rest on what the library held earlier, nor accept a known name
// that merely begins the given one, as the case ending in "and more" shows.
TEST(ObjImport, FindsEveryMaterialThatTheLibraryHoldsWhenItIsUsed) {
    const test::TempDir folder;
    test::writeFile(folder / "a.mtl", "newmtl Oak\n");
    test::writeFile(folder / "b.mtl", "newmtl Old oak tree from the north\nnewmtl \xE9t\xE9\n");
    test::writeFile(
        folder / "a.obj",
        "mtllib a.mtl\nusemtl Oak\nf 1\nmtllib b.mtl\nusemtl Old oak tree from the north\nf 1\nusemtl \xE9t\xE9\nf 1\n"
        "usemtl Old oak tree from the north and more\nf 1\n");
    const HvObjImportPtr reader = toolkit().createObjImport();
    ASSERT_EQ(reader->importFile((folder / "a.obj").wstring()), eOk);
    reader->objDb()->mtlDb()->findMaterial(L"Added by the host afterwards, the longest", true);
    // The same reader goes on with its database, so this face joins the earlier four and finds the
    // material that the host has just added.
    reader->importStream(HvMemoryStream::createNew("usemtl Added by the host afterwards, the longest\nf 1\n"));

    std::vector<HvString> names;
    for (const HvObjFace* face : all<HvObjFace>(reader->objDb())) names.push_back(face->material->name());
    EXPECT_THAT(names, ElementsAre(L"Oak", L"Old oak tree from the north", L"\u00E9t\u00E9", L"Default_Plain_White",
                                   L"Added by the host afterwards, the longest"));
}

TEST(ObjImport, GivesEachElementTheLineThatItStartsOn) {
    const HvObjDbPtr database = readObj(kSquare +
                                        "# 5\nf 1 \\\n 2 3\nl 1 2\r\n\ncstype bspline\ndeg 1\n"
                                        "curv 0 1 1 2\nparm u 0 0 1 1\nend\n");
    EXPECT_EQ(all<HvObjFace>(database).at(0)->line, 6u);
    EXPECT_EQ(all<HvObjPolyline>(database).at(0)->line, 8u);
    EXPECT_EQ(all<HvObjCurve>(database).at(0)->line, 12u);
}

// Both texts name the same group, yet each import opens its own, which makes three with the
// default group. Indices refer to the whole database: in the second text 1 is still the first
// vertex, and -1 is the second.
TEST(ObjImport, AddsASecondTextToTheSameDatabase) {
    const HvObjImportPtr reader = toolkit().createObjImport();
    for (int i = 0; i < 2; ++i) reader->importStream(HvMemoryStream::createNew("o part\nv 0 0 0\nl 1 -1\n"));
    EXPECT_EQ(groupsOf(reader->objDb()).size(), 3u);
    EXPECT_THAT(all<HvObjPolyline>(reader->objDb()).at(1)->vertexIndices, ElementsAre(1, 2));
}

// An exception from the stream must come back as a result code instead of leaving the importer. A
// path that ends in a separator has no file name, and a directory cannot be read as a file.
TEST(Import, SaysWhyNothingCouldBeRead) {
    struct BrokenStream : HvMemoryStream {
        std::size_t readSome(void*, std::size_t) override { throw std::runtime_error("gone"); }
    } broken;
    const test::TempDir folder;
    const auto expectRefusals = [&](const auto& reader) {
        EXPECT_EQ(reader->importFile(L""), eNoFileName);
        EXPECT_EQ(reader->importFile(L"models\\"), eNoFileName);
        EXPECT_EQ(reader->importFile((folder / "missing").wstring()), eFileNotAccessible);
        EXPECT_EQ(reader->importFile(folder.path().wstring()), eFileNotAccessible);
        EXPECT_EQ(reader->importStream(&broken), eReadFailed);
    };
    expectRefusals(toolkit().createObjImport());
    expectRefusals(toolkit().createMtlImport());
}

// An entity counts when end is reached, with a degree of at most 255 and existing control points.
// The degrees 257 and -255 would both become a valid 1 if cut to one byte, so they must be refused
// before that. A bad curve or surface is dropped and reading goes on, whereas a bad curv2 stops it
// with eBadVertexData.
TEST(FreeForm, KeepsOnlyClosedBSplinesWhoseControlPointsExist) {
    const struct {
        std::string text;
        std::size_t entities;
        HvResult result = eOk;
    } cases[] = {
        {"deg 1\ncurv 0 1 1 2\nend", 1},
        {"curv 0 1 1 2\nend", 0},
        {"deg 255\ncurv 0 1 1 2\nend", 1},
        {"deg 256\ncurv 0 1 1 2\nend", 0},
        {"deg -255\ncurv 0 1 1 2\nend", 0},
        {"deg 1 255\nsurf 0 1 0 1 1 2 3 4\nend", 1},
        {"deg 1 257\nsurf 0 1 0 1 1 2 3 4\nend", 0},
        {"vp 0 0\ndeg 257\ncurv2 1", 0, eBadVertexData},
        {"deg 1\ncurv 0 1 1 2", 0},
        {"deg 1\ncurv 0 1 1 5\nend", 0},
        {"deg 1\ncurv 0 1 1 2\nparm w 0\nend", 0},
        {"deg 1\ncurv 0 1 1 2\ncurv 0\nend", 0},
        {"deg 1\ncurv 0 1 1 2\ncstype bezier\ncurv 0 1 1 2\nend", 0},
        {"deg 1\ncurv 0 1 1 2\ncstype bmatrix\ncurv 0 1 1 2\nend", 1},
        {"deg 1\nsurf 0 1 0 1 1 2 3 4\nend", 0},
        {"deg 1 1\nsurf 0 1 0 1 1 2 3 -9\nend", 0},
        {"vp 0 0\ncurv2 1 1", 0, eBadVertexData},
        {"vp 0 0\ndeg 1\ncurv2 1 2", 0, eBadVertexData},
        {"vp 0 0\ndeg 1\ncstype rat Taylor\ncurv2 1 1", 0, eBadVertexData},
    };
    for (const auto& [text, entities, result] : cases) {
        EXPECT_EQ(all<HvObjEntity>(readObj(kSquare + text, result)).size(), entities) << text;
    }
}

// With degree 2 in u and 1 in v the six control points form two rows of three, 1 2 3 and 4 5 6.
// Exchanging the directions reads them by column: 1 4 2 5 3 6. Degrees, ranges, knots, texture
// indices and weights must follow in step, and parameter vertices exchange their coordinates.
TEST(FreeForm, SwapUVExchangesEverythingThatHasADirection) {
    const HvObjDbPtr database =
        readObj(kSquare +
                    "v 0 2 0\nv 1 2 0 2.5\nvp 1 2\ncstype rat\ndeg 2 1\nsurf 0 1 2 3 1/6/1 2/5 3/4 4/3 5/2 -1/1\n"
                    "parm u 0 0 0 1 1 1\nparm v 2 2 3 3\nhole 0 1 -1 4 5\nend",
                eOk, true);
    const HvObjSurface& surface = *all<HvObjSurface>(database).at(0);
    EXPECT_TRUE(surface.isRational);
    // Multiplying by 1.0 turns the degrees into doubles, so that they fit into one vector with the
    // ranges.
    EXPECT_THAT((std::vector<double>{1.0 * surface.degreeU, 1.0 * surface.degreeV, surface.s0, surface.s1, surface.t0,
                                     surface.t1}),
                ElementsAre(1, 2, 2, 3, 0, 1));
    EXPECT_THAT(surface.knotsU, ElementsAre(2, 2, 3, 3));
    EXPECT_THAT(surface.vertexIndices, ElementsAre(1, 4, 2, 5, 3, 6));
    EXPECT_THAT(surface.textureIndices, ElementsAre(6, 3, 5, 2, 4, 1));
    // One normal for six control points is no grid that could be exchanged, so the list stays as
    // read.
    EXPECT_THAT(surface.normalIndices, ElementsAre(1));
    EXPECT_THAT(surface.weights, ElementsAre(1, 1, 1, 1, 1, 2.5));
    EXPECT_EQ(surface.loops[0].kind, HvObjLoop::kHole);
    // The hole statement has two numbers left over, 4 and 5, which make no full segment. The last
    // one is therefore still the segment with curve -1.
    EXPECT_EQ(surface.loops[0].segments.back().curveIndex, -1);
    HvArray<HvGePoint3d> uvw;
    database->getParameterVertices(uvw, {1});
    EXPECT_THAT(uvw, ElementsAre(HvGePoint3d(2, 1, 1)));
}

TEST(ObjImport, GivesEachFaceItsMaterialAlsoAfterTheDatabaseGoes) {
    const test::TempDir folder;
    test::writeFile(folder / "m.mtl", "newmtl Oak\nKd 1 0 0\nnewmtl Elm\nKd 0 1 0\n");
    test::writeFile(folder / "a.obj",
                    kSquare + "mtllib m.mtl\nusemtl Oak\nf 1 2 3\nusemtl Elm\nf 2 3 4\nusemtl Oak\nf 1 3 4\n");
    HvObjDbPtr database = readObjFile(folder / "a.obj");
    HvArray<HvMtlPtr> materials;
    ASSERT_EQ(groupsOf(database)[0]->getFaceMaterials(materials), eOk);
    ASSERT_EQ(materials.size(), 3u);
    // Both stretches of Oak must share one object, which is also the one that the library hands
    // out.
    EXPECT_EQ(materials[0], materials[2]);
    EXPECT_EQ(materials[0], database->mtlDb()->findMaterial(L"Oak"));

    // The iterator is made before the database goes and then has to keep the faces alive. The
    // array is cleared too, so that it does not hold the materials in their place.
    const HvObjEntityIteratorPtr faces = groupsOf(database)[0]->newEntityIterator();
    database.reset();
    materials.clear();
    std::vector<std::string> seen;
    for (faces->start(false); !faces->done(); faces->step(false)) {
        // The cast holds because this group contains nothing but faces.
        const HvMtl& material = *static_cast<HvObjFace*>(faces->element())->material;
        const Color color = colorOf(material);
        seen.push_back(material.name().utf8() + ' ' + std::to_string(color.r) + ' ' + std::to_string(color.g));
    }
    EXPECT_THAT(seen, ElementsAre("Oak 1.000000 0.000000", "Elm 0.000000 1.000000", "Oak 1.000000 0.000000"));
}

// The library is a temporary that ends with this statement, so callers work with a material that
// has outlived it.
HvMtlPtr materialWith(const std::string& statements) { return readMtl("newmtl m\n" + statements)->findMaterial(L"m"); }

// A statement without a value leaves its property unset, and the getter then gives the default,
// such as 60 for sharpness. Ke and map_bump set nothing that is checked here.
TEST(MtlImport, ReadsPropertiesAndDefaultsTheOthers) {
    const HvMtlPtr bare = materialWith("d\nmap_Kd\nKe 1 1 1\nmap_bump b.png");
    EXPECT_FALSE(bare->hasOpacity() || bare->hasSharpness() || bare->textureMap(kMtlDiffuseMap) ||
                 bare->textureMap(kMtlBumpMap));
    EXPECT_EQ(bare->opacity(), 1);
    EXPECT_EQ(bare->sharpness(), 60);

    // Tr and d are kept apart: dissolve is 0.5, while opacity comes from Tr as 1 - 0.25, although
    // d follows it. The integers keep their low bits: 300 - 256 = 44 and 70000 - 65536 = 4464.
    const HvMtlPtr full = materialWith("TR 0.25\nd -halo 0.5\nillum 300\nsharpness 70000\nmap_aat ON\nNs 9\nni 1.5");
    EXPECT_EQ(full->dissolve(), 0.5);
    EXPECT_EQ(full->opacity(), 0.75);
    EXPECT_EQ(full->illumination(), 44);
    EXPECT_EQ(full->sharpness(), 4464);
    EXPECT_EQ(full->specularExponent(), 9);
    EXPECT_EQ(full->opticalDensity(), 1.5);
    EXPECT_TRUE(full->antiAliasing());
    EXPECT_FALSE(full->hasDissolveHalo());
}

// A fourth number is ignored and the keyword may be in either case. Too few numbers leave the
// colour unset; a single one is not spread over all three parts.
TEST(MtlImport, ReadsEachFormOfColour) {
    const std::pair<std::string, Color> cases[] = {
        {"0.5 0.25 0", {kColorRgb, 0.5, 0.25, 0}},
        {"0.8 0.2 0.1 1.0", {kColorRgb, 0.8, 0.2, 0.1}},
        {"rgb 0.8 0.2 0.1", {kColorRgb, 0.8, 0.2, 0.1}},
        {"XYZ 1 2 3", {kColorXyz, 1, 2, 3}},
        {"spectral a.rfl 0.5", {kColorSpectral, 1, 1, 1, L"a.rfl", 0.5}},
        {"xyz 1 2", {}},
        {"0.5", {}},
    };
    for (const auto& [text, color] : cases) EXPECT_EQ(colorOf(*materialWith("Kd " + text)), color) << text;

    // Four different values show that no statement ends up in the colour of another.
    const HvMtlPtr each = materialWith("Ka 0.1 0 0\nKd 0.2 0 0\nKs 0.3 0 0\nTf 0.4 0 0");
    EXPECT_EQ(colorOf(*each, &HvMtl::ambientColor).r, 0.1);
    EXPECT_EQ(colorOf(*each, &HvMtl::diffuseColor).r, 0.2);
    EXPECT_EQ(colorOf(*each, &HvMtl::specularColor).r, 0.3);
    EXPECT_EQ(colorOf(*each, &HvMtl::transmissionFilter).r, 0.4);
}

// Options take as many numbers as follow, so -s may have two or three. 2.png is no number although
// it starts with a digit, -1 is a number and not an option, and options may also follow the file.
// A lone dash and double spaces inside a name are kept, and the unknown -new is dropped.
TEST(MtlImport, TellsAMapsFileFromItsOptions) {
    const std::pair<std::string, HvString> cases[] = {
        {".\\wood.jpg", L"./wood.jpg"},  {"-s 2 2 1 wood.png", L"wood.png"},        {"-s 2 2 wood.png", L"wood.png"},
        {"-o -1 2.png -bm 2", L"2.png"}, {"old - oak  1.png", L"old - oak  1.png"}, {"-new a.png", L"a.png"},
    };
    for (const auto& [text, file] : cases) EXPECT_EQ(mapFile(*materialWith("map_Kd " + text)), file);
    EXPECT_EQ(mapFile(*materialWith("map_Kd a.png\nbump c.png\nmap_Ka d.png\nmap_Kd b.png")), L"b.png");
    EXPECT_EQ(
        materialWith("map_Kd -s 1 1 1 -s 2 3 4 a.png")->textureMap(kMtlDiffuseMap)->option(kOptScaleV).getDouble(), 3);

    // A map is created even without a file name. The switch accepts On in either case but takes 1
    // as off, the channel is cut down to r, and what was not given, such as the third offset,
    // stays void.
    const HvMtlOptionsPtr map =
        materialWith("bump -o 0.5 0.25 -CLAMP On -cc 1 -imfchan red -type sphere -texres 64")->textureMap(kMtlBumpMap);
    EXPECT_EQ(map->option(kOptOffsetV).getDouble(), 0.25);
    EXPECT_TRUE(map->option(kOptClamp).getBool());
    EXPECT_FALSE(map->option(kOptColorCorrection).getBool());
    EXPECT_EQ(map->option(kOptChannel).getString(), L"r");
    EXPECT_EQ(map->option(kOptType).getInt32(), 0);
    EXPECT_EQ(map->option(kOptResolution).getInt32(), 64);
    for (const HvMtlOptVal absent : {kOptOffsetW, kOptFileName})
        EXPECT_EQ(map->option(absent).kind(), HvVariant::kVoid);
}

// The colour before the first newmtl creates no material, and a newmtl without a name creates one
// named by the empty text. The second b starts afresh, without the exponent of the first. Names
// are case-sensitive, so Z does not answer to z.
TEST(MtlLibrary, KeepsTheLastOfANameAndIteratesOverASnapshot) {
    const HvMtlDbPtr library = readMtl("Kd 1 0 0\nnewmtl b\nNs 1\nnewmtl Z\nnewmtl\nnewmtl b\n");
    EXPECT_FALSE(library->findMaterial(L"b")->hasSpecularExponent());
    EXPECT_FALSE(library->findMaterial(L"z"));
    // Taken before z is added, so it must go on showing three names while the library already
    // counts four.
    const HvMtlIteratorPtr materials = library->newIterator();
    EXPECT_EQ(library->findMaterial(L"z", true)->name(), L"z");
    EXPECT_EQ(library->materialCount(), 4u);

    std::vector<HvString> names;
    for (; !materials->done(); materials->step()) names.push_back(materials->item());
    EXPECT_THAT(names, ElementsAre(L"", L"Z", L"b"));
    // A step past the end must be harmless. Asking for the element there throws, and start makes
    // the iterator usable again.
    materials->step();
    EXPECT_TRUE(materials->done());
    EXPECT_THROW(materials->element(), HvError_InvalidIndex);
    materials->start();
    EXPECT_EQ(materials->element(), library->findMaterial(L""));
}

// Repeated lookups must give the same pointer, also for a texture map. Redefining a material puts
// a new object in the library instead of changing the old one, so whoever holds the old one sees
// no change. The block ends the life of the reader, the library and the iterators before the last
// checks.
TEST(MtlLibrary, HandsOutOneObjectForEachMaterialThatOutlivesItsLibraryAndItsRedefinition) {
    HvMtlPtr held, redefined;
    {
        const HvMtlImportPtr reader = toolkit().createMtlImport();
        const std::string first = "newmtl a\nKs spectral s.rfl 2 x\nbump -bm 0.5 -clamp on b.png\nNs 5\nnewmtl z\n";
        ASSERT_EQ(reader->importStream(HvMemoryStream::createNew(first)), eOk);
        held = reader->mtlDb()->findMaterial(L"a");
        const HvMtlOptionsPtr map = held->textureMap(kMtlBumpMap);
        EXPECT_EQ(reader->mtlDb()->findMaterial(L"a"), held);
        EXPECT_EQ(reader->mtlDb()->newIterator()->element(), held);
        EXPECT_EQ(held->textureMap(kMtlBumpMap), map);
        const HvMtlIteratorPtr before = reader->mtlDb()->newIterator();

        ASSERT_EQ(reader->importStream(HvMemoryStream::createNew("newmtl a\nNs 7\nmap_Kd c.png\n")), eOk);
        redefined = reader->mtlDb()->findMaterial(L"a");
        EXPECT_NE(redefined, held);
        EXPECT_EQ(redefined->specularExponent(), 7);
        // An iterator made before the redefinition still gives the old object, so its snapshot
        // holds materials and not just names.
        EXPECT_EQ(before->element(), held);
        EXPECT_EQ(reader->mtlDb()->materialCount(), 2u);
    }
    EXPECT_EQ(held->name(), L"a");
    EXPECT_EQ(held->specularExponent(), 5);
    EXPECT_EQ(colorOf(*held, &HvMtl::specularColor), (Color{kColorSpectral, 1, 1, 1, L"s.rfl", 2}));
    EXPECT_EQ(held->textureMap(kMtlBumpMap)->option(kOptBumpMultiplier).getDouble(), 0.5);
    EXPECT_TRUE(held->textureMap(kMtlBumpMap)->option(kOptClamp).getBool());
    EXPECT_EQ(mapFile(*held, kMtlBumpMap), L"b.png");
    EXPECT_EQ(mapFile(*redefined), L"c.png");
    // A redefinition inherits nothing: the bump map of the first definition is gone.
    EXPECT_FALSE(redefined->textureMap(kMtlBumpMap));
}

// Names sort by their code units, however many start alike, and come back as they were given, also where UTF-8 cannot
// carry them.
TEST(MtlLibrary, FindsAndOrdersNamesByTheirCodeUnits) {
    const HvMtlDbPtr library = readMtl("");
    std::mt19937 random(3);
    const wchar_t units[] = {L'a', L'b', L'B', L'_', L'\u00E9', L'\u4E2D', L'\U0001F600'};
    std::set<HvString> names;
    for (int i = 0; i < 3000; ++i) {
        std::wstring name(L"Material_");
        for (std::size_t length = random() % 6; length > 0; --length) name += units[random() % std::size(units)];
        // Lone surrogates, and below values above U+10FFFF, have no valid UTF-8 form. A library
        // that converted its names would merge or change them. The large values need a wchar_t of
        // 32 bits.
        if (i % 500 == 0) name += static_cast<wchar_t>(0xD800 + i % 3);
        if (i % 700 == 0) name = std::wstring(1, static_cast<wchar_t>(0x110000 + i));
        names.insert(name);
        library->findMaterial(name, true);
    }
    // Random names repeat, so the library is measured against the set and not against the number
    // of rounds.
    EXPECT_EQ(library->materialCount(), names.size());
    std::vector<HvString> iterated;
    for (const HvMtlIteratorPtr materials = library->newIterator(); !materials->done(); materials->step()) {
        iterated.push_back(materials->item());
        EXPECT_EQ(materials->element()->name(), materials->item());
    }
    // The set orders by the comparison of HvString, and the library must iterate in exactly that
    // order.
    EXPECT_TRUE(std::ranges::equal(iterated, names));
    for (const HvString& name : names) EXPECT_EQ(library->findMaterial(name)->name(), name);
    // This unit occurs above only behind "Material_", so the name on its own must not be found.
    EXPECT_FALSE(library->findMaterial(std::wstring(1, static_cast<wchar_t>(0xD801))));
}

}  // namespace
}  // namespace Facetry
