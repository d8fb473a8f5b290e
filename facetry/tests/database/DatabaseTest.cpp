/*
 * Checks the database that a read OBJ text fills: its groups and entities, the index getters, the
 * shell arrays of a group, computed normals and the iterators. Most tests read a short text built
 * on kSquare, call one operation and compare whole arrays, so order and duplicates count as well
 * as values. Several keep groups, entities or iterators past the object that handed them out,
 * because their lifetime is part of what is tested.
 */
#include "Toolkit.h"

namespace Facetry {
namespace {

// The arrays of the last group's shell. A result other than eOk is recorded as a failure, while an
// exception from getShell leaves the constructor and reaches the test.
struct Shell {
    explicit Shell(HvObjDbPtr database) {
        EXPECT_EQ(groupsOf(database).back()->getShell(vertices, textures, normals, faceList, materials), eOk);
    }

    HvArray<HvGePoint3d> vertices;
    HvArray<HvGePoint2d> textures;
    HvArray<HvGeVector3d> normals;
    HvArray<std::int32_t> faceList;
    HvArray<HvMtlPtr> materials;
};

// For each face, after computeNormals.
std::vector<HvArray<HvGeVector3d>> computedNormals(const std::string& text) {
    const HvObjDbPtr database = readObj(text);
    // Only the last group is computed, which is the sole group in texts without a "g" line.
    database->computeNormals(groupsOf(database).back());
    std::vector<HvArray<HvGeVector3d>> normals;
    for (const HvObjFace* face : all<HvObjFace>(database)) {
        // Each face gets a fresh array, so one without normal indices shows up as an empty array
        // at its own place.
        database->getNormals(normals.emplace_back(), face->normalIndices);
    }
    return normals;
}

// The expected direction is normalised here, so a test can write (0, 1, 1) for the mean of y and
// z.
MATCHER_P3(Along, x, y, z, "") { return arg.isEqualTo(HvGeVector3d(x, y, z).normal()); }

TEST(ObjDatabase, StartsWithTheDefaultGroupAndMaterial) {
    // The database is created directly and not through the module, so the module has to be loaded
    // first.
    toolkit();
    const HvObjDbPtr database = HvObjDb::createObject();
    EXPECT_TRUE(database->isEmpty());
    EXPECT_EQ(groupsOf(database).at(0)->name(), L"default");
    EXPECT_EQ(colorOf(*database->mtlDb()->findMaterial(L"Default_Plain_White")), (Color{kColorRgb, 1, 1, 1}));
    EXPECT_THAT(Shell(database).materials, IsEmpty());
}

TEST(ObjDatabase, ListsEveryGroupAndFillsTheLastOneThatItHandedOut) {
    const HvObjImportPtr reader = toolkit().createObjImport();
    // The two groups named "a" stay separate entries, and the reader's database is kept for the
    // second import below.
    reader->importStream(HvMemoryStream::createNew("v 0 0 0\ng a\ng a\ng \xc3\xa9t\xc3\xa9\ng last"));
    const std::vector<HvObjGroupPtr> before = groupsOf(reader->objDb());
    std::vector<HvString> names;
    for (const HvObjGroupPtr& group : before) names.push_back(group->name());
    EXPECT_THAT(names, ElementsAre(L"default", L"a", L"a", L"\u00e9t\u00e9", L"last"));

    // The second import goes on in the group that was current at the end of the first. The point
    // must therefore show up in the group object that the test already holds.
    reader->importStream(HvMemoryStream::createNew("p 1\n"));
    EXPECT_FALSE(before.back()->isEmpty());
    EXPECT_EQ(groupsOf(reader->objDb()).back(), before.back());
    EXPECT_TRUE(groupsOf(reader->objDb())[1]->isEmpty());
}

TEST(ObjDatabase, HandsOutTheSameEntityForItsLifeAndWritesWhatAClientMadeOfIt) {
    // Four entities fall into the default group and the last polyline into b, so entities[4] is
    // the line from 3 to 4.
    HvObjDbPtr database = readObj(kSquare + "f 1 2 3\nf 2 3 4\nl 1 2\np 4\ng b\nl 3 4\n");
    const std::vector<HvObjGeomEntity*> entities = all<HvObjGeomEntity>(database);
    ASSERT_EQ(entities.size(), 5u);
    // Every group that handed them out is gone by now.
    EXPECT_EQ(all<HvObjGeomEntity>(database), entities);
    entities[1]->vertexIndices = {4, 3, 2, 1};
    // Texture indices count from 0 and are written counting from 1, so 0 becomes the 1 in "3/1".
    // Vertex indices are kept as they stand in the text.
    static_cast<HvObjPolyline*>(entities[4])->textureIndices = {0, 0};
    EXPECT_THAT(objText(database), HasSubstr("f 1 2 3\r\nf 4 3 2 1\r\n"));
    EXPECT_THAT(objText(database), HasSubstr("l 3/1 4/1\r\n"));

    // What a held group holds outlives the database.
    HvObjGroupPtr held = groupsOf(database)[0];
    // The iterator is made while the database lives and used after it is gone, so it has to keep
    // the entities alive itself.
    const HvObjEntityIteratorPtr iterator = held->newEntityIterator();
    database.reset();
    EXPECT_EQ(held->name(), L"default");
    std::vector<eOBJEntType> kinds;
    for (iterator->start(false); !iterator->done(); iterator->step(false)) {
        EXPECT_EQ(iterator->elementType(), iterator->element()->type());
        kinds.push_back(iterator->elementType());
    }
    EXPECT_THAT(kinds, ElementsAre(kObjFace, kObjFace, kObjPolyline, kObjPoints));
    // Seek brings a finished iterator back to the second face, which still has the indices that
    // the client gave it.
    ASSERT_TRUE(iterator->seek(1));
    EXPECT_THAT(static_cast<HvObjGeomEntity*>(iterator->element())->vertexIndices, ElementsAre(4, 3, 2, 1));
}

TEST(ObjDatabase, GettersAppendAllOrNothing) {
    const HvObjDbPtr database = readObj(kSquare);
    HvArray<HvGePoint3d> points;
    // Vertex indices count from 1, and index 0 is accepted too and gives the origin.
    EXPECT_TRUE(database->getVertices(points, {4, 0}));
    EXPECT_TRUE(database->getVertices(points, {2}));
    // The list {1, 5} begins with a valid index. It must still add nothing, because index 5 is
    // past the four vertices. An empty list counts as a failure as well.
    for (const HvObjIndices& bad : {HvObjIndices{}, {1, 5}, {-1}}) EXPECT_FALSE(database->getVertices(points, bad));
    EXPECT_THAT(points, ElementsAre(HvGePoint3d(0, 1, 0), HvGePoint3d(), HvGePoint3d(1, 0, 0)));
}

TEST(GroupShell, HasOneVertexForEachDistinctCorner) {
    const Shell plain(readObj(kSquare + "f 1 2 3\np 1\nf 1 3 4"));
    // The list holds a corner count and then that many positions for each face. Corners 1 and 3
    // occur in both faces and are reused as 0 and 2, while the point entity between the faces adds
    // nothing.
    EXPECT_THAT(plain.faceList, ElementsAre(3, 0, 1, 2, 3, 0, 2, 3));
    EXPECT_THAT(plain.normals, IsEmpty());
    EXPECT_EQ(plain.materials.size(), 1u);

    // A corner is the pair of vertex and texture index. The pair 3/3 is shared as position 2, but
    // 1/4 differs from 1/1 and gets the new position 3, and 4/2 gets 4.
    const Shell textured(readObj(kSquare + "vt 1 0\nvt 2 0\nvt 3 0\nvt 4 0\nf 1/1 2/2 3/3\nf 1/4 3/3 4/2"));
    EXPECT_THAT(textured.faceList, ElementsAre(3, 0, 1, 2, 3, 3, 2, 4));
    EXPECT_EQ(textured.vertices[4], HvGePoint3d(0, 1, 0));
    EXPECT_EQ(textured.textures[4], HvGePoint2d(2, 0));
}

TEST(GroupShell, KeepsItsArraysParallelWhenFacesDiffer) {
    // Vertices 1 and 2 occur once without and once with a normal, so they make four corners. The
    // two without get a zero normal, which keeps each array as long as the vertices.
    const HvObjDbPtr database = readObj(kSquare + "vn 0 0 1\nf 1 2\nf 1//1 2//1");
    // A face without a material must keep its place in the material list as a null entry, or the
    // later materials would move to the wrong faces.
    all<HvObjFace>(database)[0]->material.reset();
    const Shell shell(database);
    EXPECT_THAT(shell.normals, ElementsAre(HvGeVector3d(), HvGeVector3d(), HvGeVector3d::kZAxis, HvGeVector3d::kZAxis));
    EXPECT_EQ(shell.textures.size(), 4u);
    HvArray<HvMtlPtr> materials;
    EXPECT_EQ(groupsOf(database)[0]->getFaceMaterials(materials), eOk);
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_TRUE(!materials[0] && materials[1] && materials == shell.materials);
}

TEST(GroupShell, ThrowsForAMissingElement) {
    // The reader accepts all these faces. The bad index is noticed only when the shell looks it
    // up: a vertex past the end, one counted back before the start, and texture or normal indices
    // for lists that are empty.
    for (const std::string face : {"f 4 12 2", "f 1 -9 2", "f 1/1 2/1", "f 1//1 2//1", "f 1/0 2"}) {
        EXPECT_THROW(Shell{readObj(kSquare + face)}, HvError_InvalidIndex) << face;
    }
}

TEST(GroupShell, NeedsTheGroupsOwnLivingDatabase) {
    HvObjDbPtr database = readObj(kSquare + "f 1 2 3\ng empty\ng last\nf 1 2 3");
    // The groups are held so that they outlast the database, which is reset below. The empty one
    // shows that the missing database is reported even where there would be nothing to convert.
    const HvObjGroupPtr group = groupsOf(database)[0], empty = groupsOf(database)[1];
    Shell s(database);
    EXPECT_EQ(readObj("")->getGroupShell(group, s.vertices, s.textures, s.normals, s.faceList, s.materials),
              eWrongDatabase);
    database.reset();
    for (const HvObjGroupPtr& held : {group, empty})
        EXPECT_EQ(held->getShell(s.vertices, s.textures, s.normals, s.faceList, s.materials), eNullObject);
    // A group that never belonged to a database gives the same result as one whose database is
    // gone.
    EXPECT_EQ(HvObjGroup::createObject()->getFaceMaterials(s.materials), eNullObject);
}

TEST(ComputeNormals, AveragesTheFacesAroundEachVertex) {
    // The second face stands upright on the edge between vertices 1 and 2 and points along +y.
    // Those two corners average z and y, while the others keep the direction of their single face.
    const auto normals = computedNormals(kSquare + "v 0 0 1\nf 1 2 3 4\nf 2 1 5");
    EXPECT_THAT(normals[0], ElementsAre(Along(0, 1, 1), Along(0, 1, 1), Along(0, 0, 1), Along(0, 0, 1)));
    EXPECT_THAT(normals[1], ElementsAre(Along(0, 1, 1), Along(0, 1, 1), Along(0, 1, 0)));
}

TEST(ComputeNormals, GivesTheWriterTheNormalsOfFacesThatNoClientAskedFor) {
    // The test asks for no entity before computing, so the writer has to find the new normals by
    // itself. Each corner gets its own normal: two triangles give 6, numbered on from face to
    // face. The group that was not computed is written without any.
    const HvObjDbPtr database = readObj(kSquare + "vt 0 0\nf 1/1 2/1 3/1\nf 1/1 3/1 4/1\np 1\ng other\nf 4 3 2\n");
    database->computeNormals(groupsOf(database)[0]);
    EXPECT_THAT(objText(database), HasSubstr("vn 0.000000 0.000000 1.000000\r\nvn 0.000000 0.000000 1.000000\r\n"
                                             "vn 0.000000 0.000000 1.000000\r\nvn 0.000000 0.000000 1.000000\r\n"
                                             "vn 0.000000 0.000000 1.000000\r\nvn 0.000000 0.000000 1.000000\r\n"
                                             "usemtl Default_Plain_White\r\nf 1/1/1 2/1/2 3/1/3\r\n"
                                             "f 1/1/4 3/1/5 4/1/6\r\np 1\r\n"));
    EXPECT_THAT(objText(database), HasSubstr("g other\r\n\r\nf 4 3 2\r\n"));
}

TEST(ComputeNormals, IsNotMisledByTheFirstThreeCorners) {
    // Vertex 5 comes second in the face. At (0.5, 0.25) the first three corners turn clockwise and
    // alone would give -z, at (0.5, 0) they lie on one line, and at (0, 0) two of them coincide.
    for (const std::string corner : {"0.5 0.25", "0.5 0", "0 0"}) {
        const auto normals = computedNormals(kSquare + "v " + corner + " 0\nf 1 5 2 3 4");
        EXPECT_THAT(normals[0], testing::AllOf(testing::SizeIs(5), testing::Each(Along(0, 0, 1)))) << corner;
    }
}

// A face with fewer than three distinct corners, or of no area, has no direction to give or to take.
TEST(ComputeNormals, LetsAFaceWithoutAreaTurnNoNormal) {
    EXPECT_THAT(computedNormals(kSquare + "f 1 1 2\nf 1 2 2 1\nf 1 2 3"), testing::Each(testing::Each(Along(0, 0, 1))));
    // With no neighbour that has an area, the corners still get normals, but zero ones.
    EXPECT_THAT(computedNormals(kSquare + "f 1 1 2\nf 1 2 2 1")[1],
                ElementsAre(HvGeVector3d(), HvGeVector3d(), HvGeVector3d(), HvGeVector3d()));
}

TEST(ComputeNormals, PassesOverFacesThatHaveNormalsOrLackAVertex) {
    const std::string start = kSquare + "vn 1 0 0\n";
    // The first face names the missing vertex 9 and gets nothing. The third keeps its own normal
    // along x, which must not be mixed into the second and fourth at the vertices they share.
    const auto normals = computedNormals(start + "f 1 2 9\nf 1 2 3\nf 1//1 2//1 3//1\nf 1 3 4");
    EXPECT_THAT(normals[0], IsEmpty());
    EXPECT_THAT(normals[1][0], Along(0, 0, 1));
    EXPECT_THAT(normals[2][0], Along(1, 0, 0));
    EXPECT_THAT(normals[3][0], Along(0, 0, 1));
    // Here the face with normals comes first, and the face after it is expected to get none.
    EXPECT_THAT(computedNormals(start + "f 1//1 2//1 3//1\nf 1 3 4")[1], IsEmpty());
}

TEST(Iterators, WalkGroupsBackwardsAndSkipFaces) {
    // The database is a temporary that ends with this line, so the iterator must keep the groups
    // alive.
    const HvObjGroupIteratorPtr groups = readObj("g a\ng b\nf 1\nl 1\nf 1\np 1\nf 1")->newGroupIterator();
    std::vector<HvString> names;
    for (groups->start(false); !groups->done(); groups->step(false)) names.push_back(groups->element()->name());
    EXPECT_THAT(names, ElementsAre(L"b", L"a", L"default"));
    EXPECT_THROW(groups->element(), HvError_InvalidIndex);
    EXPECT_FALSE(groups->seek(3));
    // Positions count from the front even after a backward walk: 2 is group b, the last of three.
    ASSERT_TRUE(groups->seek(2));

    const HvObjEntityIteratorPtr entities = groups->element()->newEntityIterator();
    std::vector<std::uint32_t> positions;
    // Without a call of start the iterator already stands on the first entity that is not a face.
    // The positions still count the skipped faces, which gives 1 and 3 of the five entities.
    for (; !entities->done(); entities->step()) positions.push_back(entities->position());
    EXPECT_THAT(positions, ElementsAre(1, 3));
    EXPECT_THROW(entities->element(), HvError_InvalidIndex);
    EXPECT_FALSE(entities->seek(5));
    // Seek can land on a face although the default walk passes over it.
    ASSERT_TRUE(entities->seek(0));
    EXPECT_EQ(entities->element()->type(), kObjFace);
}

}  // namespace
}  // namespace Facetry
