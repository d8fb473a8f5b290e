/*
 * Sends OBJ and MTL text through readers into a database or material library, has a writer put it
 * out again, and compares result codes and written bytes with what is expected. The cases cover
 * numbering, rounding, the material file beside a model, refusals, and files that must survive a
 * failed export. The threaded case repeats one export in parallel, and the closing ones take
 * models from disk and use tinyobj as a second opinion on what the original and the copy hold.
 * Tests that check written files work in a TempDir of their own.
 */
#include <common/Format.h>
#include <root/HvRxSystemServices.h>
#include <tiny_obj_loader.h>

#include <random>
#include <thread>

#include "Toolkit.h"

namespace Facetry {
namespace {

// Written numbers follow first use and run on across groups. The face 4 3 1 turns source vertices
// 4, 3 and 1 into 1, 2 and 3, so the second group adds just source vertex 2, as number 4, and its
// face 1/1 2/1 becomes 3/1 4/1. In the same way curv 0 1 3 4 ends in 2 1. The unused vertex 9 9 9
// and the group without elements leave no trace, the vp line stands in both groups, and the
// Latin-1 byte F6 comes out as UTF-8.
TEST(ObjExport, WritesEachGroupWithTheVerticesThatItIsFirstToUse) {
    const HvObjDbPtr database = readObj(
        kSquare +
        "v 9 9 9\nvt 0.5 -0.0000001\nvn 0 0 1\nvp 1 2\nf 4 3 1\ng empty\ng two w\xF6rds\nf 1/1 2/1\nf 1/1/1 2/1/1\n"
        "f 1//1 2//1\nl 1/1 2/1\nl 1/1 2\np 4\ncstype rat bspline\ndeg 1\ncurv 0 1 3 4\nparm u 0 0 1 1\nend");
    const auto faces = all<HvObjFace>(database);
    // A face without a material needs no usemtl while none is in force, as for the first face. The
    // fourth follows faces that use Default_Plain_White, so there the writer must name
    // HV_Plain_White to end that.
    faces[0]->material.reset();
    faces[3]->material.reset();
    // The corners 1//1 2//1 gave this face two texture indices of 0. With one left for two
    // vertices the list no longer matches, and the face must be written with normals alone, as
    // 3//1 4//1.
    faces[3]->textureIndices.resize(1);
    EXPECT_EQ(objText(database), withCrLf(R"(# comment

g default

v 0.000000 1.000000 0.000000 1.000000
v 1.000000 1.000000 0.000000 1.000000
v 0.000000 0.000000 0.000000 1.000000
vp 1.000000 2.000000 1.000000
f 1 2 3

g two wörds

v 1.000000 0.000000 0.000000 1.000000
vp 1.000000 2.000000 1.000000
vt 0.500000 0.000000
vt 0.000000 0.000000
vn 0.000000 0.000000 1.000000
usemtl Default_Plain_White
f 3/1 4/1
f 3/1/1 4/1/1
usemtl HV_Plain_White
f 3//1 4//1
l 3/1 4/1
l 3 4
p 1
cstype rat bspline
deg 1
curv 0.000000 1.000000 2 1
parm u 0.000000 0.000000 1.000000 1.000000
end

)"));
}

// The expected bytes come from snprintf itself, so a difference in the last decimal of one number
// fails the test. The seed is fixed, and a shift evaluates its left operand first, so each run
// tests the same values.
TEST(ObjExport, RoundsRealsAsPrintfDoes) {
    std::mt19937_64 random(1);
    std::string source, expected;
    for (int i = 0; i < 20'000; ++i) {
        // Half a unit in the sixth decimal is where rounding up or down is decided: an integer 3
        // gives 3.5 / 1e6 = 0.0000035. The shift of 10 to 63 bits varies the size from one bit to
        // 54.
        const double nearlyHalfway = (static_cast<double>(random() >> (10 + random() % 54)) + 0.5) / 1e6;
        // Setting the top bit fills all 64 bits, and the exponent of -80 to 19 spreads the values
        // from 2^-17 to just under 2^83. Even the smallest, about 0.0000076, does not round to
        // zero, so the minus sign is kept.
        const double anySize = std::ldexp(static_cast<double>(random() | 1ull << 63), i % 100 - 80);
        // Multiples of 1/128 are exact in binary and have at most seven decimals, so odd ones are
        // true ties: 1/128 = 0.0078125 goes to the even 0.007812, and 3/128 = 0.0234375 to
        // 0.023438.
        const double tie = i / 128.0;
        // Seventeen significant digits bring back the same double. The point p -1 uses the vertex
        // just read, since the writer leaves out unused vertices, and it keeps them in source
        // order.
        source += common::format("v %.17g %.17g %.17g\np -1\n", nearlyHalfway, -anySize, tie);
        char line[128];
        // The longest line is about 80 characters: 25 digits before the point for the middle
        // number and 11 for the first, so the buffer does not cut it.
        std::snprintf(line, sizeof line, "v %f %f %f 1.000000\r\n", nearlyHalfway, -anySize, tie);
        expected += line;
    }
    EXPECT_NE(objText(readObj(source)).find(expected), std::string::npos);
    EXPECT_THAT(objText(readObj("v inf -inf nan\np 1")), HasSubstr("v inf -inf nan 1.000000"));
}

TEST(ObjExport, PutsTheMaterialsBesideTheFileThatItWrote) {
    const test::TempDir folder;
    const std::filesystem::path models = folder / "my.objects";
    create_directory(models);
    const HvObjExportPtr writer = writerOf(readObj("p 0"));
    // The backslash must act as a separator, which reading the file back from inside the folder
    // proves. With the upper-case extension the model is written without a mtllib line.
    ASSERT_EQ(writer->exportFile((folder / "my.objects\\BOX.OBJ").wstring(), L"note"), eOk);
    EXPECT_THAT(test::readFile(models / "BOX.OBJ"), testing::StartsWith("# note\r\n\r\ng default"));
    ASSERT_EQ(writer->exportFile((models / "box.obj").wstring(), L"note"), eOk);
    EXPECT_THAT(test::readFile(models / "box.obj"), testing::StartsWith("# note\r\n\r\nmtllib box.mtl\r\n\r\n"));
    EXPECT_EQ(test::readFile(models / "box.mtl"),
              withCrLf("# note\n\nnewmtl Default_Plain_White\n\nKd 1.000000 1.000000 1.000000\n\n"));

    // The same writer now goes to a stream after a file. A stream has no file beside it, so mtllib
    // must not linger from the export before, and box.mtl must keep its first note instead of
    // getting the new one.
    writer->setObjDb(readObj("p 0"));
    const auto stream = HvMemoryStream::createNew();
    EXPECT_EQ(writer->exportStream(stream, L"other"), eOk);
    EXPECT_THAT(stream->bytes(), Not(HasSubstr("mtllib")));
    EXPECT_THAT(test::readFile(models / "box.mtl"), HasSubstr("# note"));
}

TEST(ObjExport, FinishesTheModelAndFailsWhenItsMaterialsCannotBeWritten) {
    const test::TempDir folder;
    // A directory that already has the name of the material file makes that file impossible to
    // write. The model must still be complete, without a mtllib line that would lead nowhere.
    create_directory(folder / "a.mtl");
    EXPECT_EQ(writerOf(readObj("p 0"))->exportFile((folder / "a.obj").wstring(), L""), eFileNotAccessible);
    EXPECT_THAT(test::readFile(folder / "a.obj"), testing::AllOf(HasSubstr("p 1"), Not(HasSubstr("mtllib"))));
}

// Each text passes the reader, which keeps the bad index, and fails in the writer. The square has
// four vertices and no texture coordinates or normals, so 5, /1 and //-2 name nothing, and the
// trims refer to curves that the text does not define.
TEST(ObjExport, FailsForAnIndexThatNamesNothing) {
    const std::string surface = "deg 1 1\nsurf 0 1 0 1 1\ntrim 0 1 ";
    for (const std::string& text :
         {std::string("f 1 5"), {"l 1/1"}, {"f 1//-2"}, surface + "0\nend", surface + "-1\nend"}) {
        EXPECT_EQ(writerOf(readObj(kSquare + text))->exportStream(HvMemoryStream::createNew(), L""), eWriteFailed)
            << text;
    }
}

// A failed export must not create, truncate or replace a file, whether or not the target existed
// before.
TEST(ObjExport, LeavesEveryFileAsItWasWhenTheModelCannotBeWritten) {
    const test::TempDir folder;
    const HvObjExportPtr broken = writerOf(readObj(kSquare + "f 1 5"));
    EXPECT_EQ(broken->exportFile((folder / "new.obj").wstring(), L""), eWriteFailed);
    EXPECT_TRUE(is_empty(folder.path()));

    test::writeFile(folder / "old.obj", "old model");
    test::writeFile(folder / "old.mtl", "old materials");
    EXPECT_EQ(broken->exportFile((folder / "old.obj").wstring(), L""), eWriteFailed);
    EXPECT_EQ(test::readFile(folder / "old.obj"), "old model");
    EXPECT_EQ(test::readFile(folder / "old.mtl"), "old materials");
    // Two entries are the old model and the old materials, so no temporary file stayed behind
    // either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);

    EXPECT_EQ(writerOf(readObj(kSquare + "f 1 2 3"))->exportFile((folder / "old.obj").wstring(), L""), eOk);
    EXPECT_THAT(test::readFile(folder / "old.obj"), HasSubstr("mtllib old.mtl"));
    EXPECT_THAT(test::readFile(folder / "old.mtl"), HasSubstr("newmtl Default_Plain_White"));

    // The relative target is resolved from the folder of the link. Exporting through the link must
    // write to old.obj and leave the link in place, not put a regular file where it was.
    std::filesystem::create_symlink("old.obj", folder / "link.obj");
    EXPECT_EQ(writerOf(readObj(kSquare + "f 4 3 2"))->exportFile((folder / "link.obj").wstring(), L""), eOk);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.obj"));
    EXPECT_THAT(test::readFile(folder / "old.obj"), HasSubstr("f 1 2 3"));
}

// The lambda is generic so that model and material writers must give the same codes. Its first
// argument has nothing to write, its second has content, so each later refusal is due to the
// target alone.
TEST(Export, SaysWhyNothingCouldBeWritten) {
    const test::TempDir folder;
    const auto expectRefusals = [&](const auto& empty, const auto& writer) {
        EXPECT_EQ(empty->exportFile((folder / "a").wstring(), L""), eNothingToWrite);
        EXPECT_EQ(empty->exportStream(HvMemoryStream::createNew(), L""), eNothingToWrite);
        EXPECT_EQ(writer->exportStream(nullptr, L""), eNullObject);
        EXPECT_EQ(writer->exportFile(L"", L""), eNoFileName);
        EXPECT_EQ(writer->exportFile(L"models\\", L""), eNoFileName);
        EXPECT_EQ(writer->exportFile((folder / "missing/a").wstring(), L""), eFileNotAccessible);
        // On Linux this device can be opened but answers each write with "no space left", which
        // separates a failed write from a file that cannot be opened.
        EXPECT_EQ(writer->exportFile(L"/dev/full", L""), eWriteFailed);
        EXPECT_EQ(writer->exportStream(hvrxSystemServices()->createFile(L"/dev/full"), L""), eWriteFailed);
        EXPECT_TRUE(is_empty(folder.path()));
    };
    // Vertices alone do not count as something to write, whereas a point does, even with index 0.
    // For materials the empty writer has no library set at all.
    expectRefusals(writerOf(readObj(kSquare)), writerOf(readObj("p 0")));
    const HvMtlExportPtr materials = toolkit().createMtlExport();
    materials->setMtlDb(readMtl("newmtl a"));
    expectRefusals(toolkit().createMtlExport(), materials);
}

TEST(MtlExport, WritesTextThatReadsBackTheSame) {
    const auto rewrite = [](std::string_view text) {
        const HvMtlExportPtr writer = toolkit().createMtlExport();
        writer->setMtlDb(readMtl(text));
        const auto stream = HvMemoryStream::createNew();
        EXPECT_EQ(writer->exportStream(stream, L"note"), eOk);
        return std::string(stream->bytes());
    };
    // The result is sorted by name, so Brass comes first, and statements have a fixed order
    // whatever the source had. Tr 0.25 outweighs d 0.5 and is written as d 0.750000, that is 1 -
    // 0.25. The map options -type and -bm are not written.
    const std::string text = rewrite(
        "newmtl Zinc\nrefl -type 1 r.png\nbump -bm 2 b.png\nmap_Ns n.png\nTf xyz 1 2 3\nKs 0 0.5 1\nKa spectral a.rfl "
        "2\n"
        "illum 2\nmap_aat off\nsharpness 7\nNi 1.5\nNs 10\nd 0.5\nTr 0.25\nnewmtl Brass");
    EXPECT_EQ(text, withCrLf(R"(# note

newmtl Brass


newmtl Zinc

d 0.750000
Ns 10.000000
Ni 1.500000
sharpness 7
map_aat off
illum 2
Ka spectral a.rfl 2.000000
Ks 0.000000 0.500000 1.000000
Tf xyz 1.000000 2.000000 3.000000
map_ns n.png
bump b.png
refl r.png

)"));
    // The second pass must be a fixed point: the note is read as a comment and written afresh, not
    // doubled.
    EXPECT_EQ(rewrite(text), text);
}

// Separate readers and writers share nothing, so each thread writes what one thread alone writes.
TEST(ObjThreads, ReadAndWriteSeparateModelsSideBySide) {
    const test::TempDir folder;
    test::writeFile(folder / "model.mtl", "newmtl stone\nKd 0.5 0.5 0.5\n");
    std::string text = "mtllib model.mtl\nusemtl stone\n";
    for (int i = 0; i < 2'000; ++i) text += common::format("v %d 0 0\nv %d 1 0\nv %d 0 1\nf -3 -2 -1\n", i, i, i);
    test::writeFile(folder / "model.obj", text);
    // Each call reads the shared source into its own database and writes to its own folder. The
    // file is called copy.obj in all of them, so the mtllib line is the same and whole texts can
    // be compared.
    const auto copy = [&](const std::string& name) {
        create_directory(folder / name);
        const HvObjDbPtr database = readObjFile(folder / "model.obj");
        database->computeNormals(groupsOf(database)[0]);
        EXPECT_EQ(writerOf(database)->exportFile((folder / name / "copy.obj").wstring(), L""), eOk);
        return test::readFile(folder / name / "copy.obj") + test::readFile(folder / name / "copy.mtl");
    };
    const std::string alone = copy("alone");
    std::array<std::string, 4> written;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread assigns
        // its own array element, so no lock is needed, and the joins come before the array is
        // read.
        threads.emplace_back([&, i] { written[i] = copy(std::to_string(i)); });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_THAT(written, testing::Each(alone));
    // Shows that the computed normals reached the file, since the source has none.
    EXPECT_THAT(alone, HasSubstr("f 1//1 2//2 3//3"));
}

// The models of the package assimp-testmodels.
const std::filesystem::path kModels = "/usr/share/assimp/models";

struct Faces {
    std::vector<std::vector<float>> corners;  // of each face: positions, and normals where it has them
    std::vector<std::string> materials;
};

// Flattens a file to one list of floats for each face, three for a corner's position and three
// more if it has a normal, so that two files compare even when their index numbers differ.
// Triangulation is off because it would split polygons and change the number of faces.
Faces readIndependently(const std::filesystem::path& path) {
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    tinyobj::ObjReader reader;
    EXPECT_TRUE(reader.ParseFromFile(path, config)) << reader.Error();
    const tinyobj::attrib_t& data = reader.GetAttrib();
    Faces faces;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        // The corners of all faces of a shape lie in one flat list, so this iterator runs on from
        // face to face and must not restart.
        auto index = shape.mesh.indices.begin();
        for (const unsigned count : shape.mesh.num_face_vertices) {
            auto values = std::back_inserter(faces.corners.emplace_back());
            for (unsigned k = 0; k < count; ++k, ++index) {
                std::copy_n(&data.vertices.at(3 * index->vertex_index), 3, values);
                if (index->normal_index >= 0) std::copy_n(&data.normals.at(3 * index->normal_index), 3, values);
            }
        }
        for (const int id : shape.mesh.material_ids) {
            // A negative id means no material. The importer gives such a face Default_Plain_White,
            // and the copy names it, so the original has to be given the same name here.
            faces.materials.push_back(id < 0 ? "Default_Plain_White" : reader.GetMaterials().at(id).name);
        }
    }
    return faces;
}

TEST(RealModels, AreWrittenBackAsAnIndependentReaderSeesThem) {
    const test::TempDir folder;
    for (const std::string name :
         {"spider", "regr01", "regr_3429812", "WusonOBJ", "box", "box_longline", "box_mat_with_spaces",
          "box_without_lineending", "concave_polygon", "cube_usemtl", "cube_with_vertexcolors",
          "cube_with_vertexcolors_uni", "multiple_spaces", "space_in_material_name", "testmixed"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path original = kModels / "OBJ" / (name + ".obj"), copy = folder / (name + ".obj");
        ASSERT_EQ(writerOf(readObjFile(original))->exportFile(copy.wstring(), L""), eOk);
        const Faces expected = readIndependently(original), written = readIndependently(copy);
        ASSERT_EQ(written.corners.size(), expected.corners.size());
        for (std::size_t i = 0; i < expected.corners.size(); ++i) {
            // Six written decimals can move a value by up to half of 1e-6, which the tolerance
            // covers. Pointwise also fails when the lengths differ, as with a lost normal.
            ASSERT_THAT(written.corners[i], testing::Pointwise(testing::FloatNear(1e-6f), expected.corners[i]));
            // The writer puts names out as UTF-8, whereas an original may hold other bytes, so
            // both names are decoded in the same way before they are compared.
            ASSERT_EQ(HvString::fromUtf8(written.materials[i]), HvString::fromUtf8(expected.materials[i]));
        }
    }
}

// Gives the number of faces that reading keeps and the result of writing them. A model can keep
// faces and still fail to write, as malformed.obj does with six.
TEST(RealModels, ThatAreOddOrBrokenDoNoHarm) {
    const struct {
        const char* file;
        std::size_t faces;
        HvResult written;
    } cases[] = {
        {"OBJ/spider.obj", 1368, eOk},
        {"OBJ/empty_mat.obj", 256, eOk},
        {"OBJ/cube_mtllib_after_g.obj", 12, eOk},
        {"OBJ/number_formats.obj", 1, eOk},
        {"OBJ/box_UTF16BE.obj", 0, eNothingToWrite},
        {"OBJ/point_cloud.obj", 0, eNothingToWrite},
        {"invalid/empty.obj", 0, eNothingToWrite},
        {"invalid/malformed.obj", 6, eWriteFailed},
        {"invalid/malformed2.obj", 5, eOk},
    };
    for (const auto& [file, faces, written] : cases) {
        const HvObjDbPtr database = readObjFile(kModels / file);
        EXPECT_EQ(all<HvObjFace>(database).size(), faces) << file;
        // Normals are computed before the export, so this step too must cope with faces whose
        // indices the writer then refuses.
        for (const HvObjGroupPtr& group : groupsOf(database)) database->computeNormals(group);
        EXPECT_EQ(writerOf(database)->exportStream(HvMemoryStream::createNew(), L""), written) << file;
    }
}

}  // namespace
}  // namespace Facetry
