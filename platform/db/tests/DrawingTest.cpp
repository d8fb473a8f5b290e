/*
 * Draws whole drawings on a recording device and checks what reaches it, then looks up files in
 * real temporary folders. The drawing tests fill the drawing first and call vectorize last,
 * because setupViews hands over only what is there at that moment.
 */
#include <db/HvDbDrawing.h>
#include <db/HvDbEntity.h>
#include <gtest/gtest.h>
#include <root/HvError.h>
#include <testing/Files.h>
#include <testing/ScopedVariable.h>

#include "RecordingModule.h"

namespace {

using Points = std::vector<HvGePoint3d>;

class Drawing : public testing::Test {
protected:
    // Returns the first view, which the device keeps. The view must be told to output world
    // coordinates before update does the drawing.
    RecordingView& vectorize() {
        const HvDbBaseDatabasePEPtr protocol(drawing);
        protocol->setupViews(device, protocol->createGiContext(drawing));
        auto& view = dynamic_cast<RecordingView&>(*device->viewAt(0));
        view.outputsWorld = true;
        device->update();
        return view;
    }

    HvDbDrawingPtr drawing = HvDbDrawing::createObject();
    HvGsDevicePtr device = RecordingModule::deviceOfSize(1000, 1000);
};

TEST_F(Drawing, ReachesAnExporterWholeAndUnroundedFromAnyCamera) {
    drawing->setSavedViews({{.position = {3, -7, 2}, .mode = kWireframe3d}, {}});
    // One face of 2 corners, vertices 0 and 1. The lists are temporaries that end with this
    // statement, so the entity can draw later only from its own copies.
    const auto edge = HvDbEntity::shell({Points{{500000.1, 6000000.2, 0.3}, {1, 2, 3}}, std::vector{2, 0, 1}});
    drawing->add(edge);
    drawing->add(HvDbEntity::group({HvDbEntity::group({edge}, HvGeMatrix3d::scaling(2, 2, 2))},
                                   HvGeMatrix3d::translation({0, 0, 1})));
    const RecordingView& view = vectorize();
    EXPECT_EQ(device->numViews(), 2);
    // In single precision 6000000.2 would become 6000000, as neighbouring values there are 0.5
    // apart.
    EXPECT_EQ(view.lines.at(0), (Points{{500000.1, 6000000.2, 0.3}, {1, 2, 3}}));
    // The inner group scales (1, 2, 3) to (2, 4, 6), and the outer one then moves it up by 1.
    EXPECT_EQ(view.lines.at(1).at(1), HvGePoint3d(2, 4, 7));
}

TEST_F(Drawing, ReportsEachChangeToAMaterialOfItsOwn) {
    HvGiMaterialMap wood;
    wood.setSourceFileName(L"wood.jpg");
    wood.mapper().transform = HvGeMatrix3d::scaling(0.5, 0.25, 1);
    HvGiMaterialTraitsData textured;
    textured.setDiffuse({}, wood);
    // The drawing that made this id is gone after this statement, yet the id matches none below,
    // since the counter is shared.
    HvDbStub* const foreign = HvDbDrawing::createObject()->addMaterial({});
    HvDbStub *const plain = drawing->addMaterial({}), *const oak = drawing->addMaterial(textured);
    for (HvDbStub* id : {plain, plain, foreign, static_cast<HvDbStub*>(nullptr), oak}) {
        drawing->add(HvDbEntity::points({{0, 0, 0}}, 0, {.material = id}));
    }
    const RecordingView& view = vectorize();
    // The repeated id is reported once, and the foreign and null ids not at all.
    EXPECT_EQ(view.materials, (std::vector{plain, oak}));
    ASSERT_TRUE(view.currentMapper());
    // x is 4 * 0.5 = 2 and y is 4 * 0.25 = 1; z is dropped.
    EXPECT_EQ(view.currentMapper()->mapCoords(Points{{4, 4, 9}})[0], HvGePoint2d(2, 1));
}

TEST(HostServices, FindOnlyRegularFilesInTheOrderOfTheFolders) {
    const test::TempDir folder;
    for (const char* name : {"a/maps/oak.png", "b/maps/oak.png", "b/ash.png"}) test::writeFile(folder / name, "x");
    const HvString root = HvString::fromUtf8(folder.path().native());
    // One folder comes without a final '/' and one with it; both must work.
    const HvDbBaseHostAppServices services({root + L"/a", root + L"/b/"});
    // Both folders have this file, and the first wins.
    EXPECT_EQ(services.findFile(L"maps\\oak.png"), root + L"/a/maps/oak.png");
    EXPECT_EQ(services.findFile(L"ash.png"), root + L"/b/ash.png");
    EXPECT_EQ(services.findFile(root + L"/b/ash.png"), root + L"/b/ash.png");
    // In turn: no name, a folder, an absolute name that must not be sought below b, and a device.
    for (const wchar_t* name : {L"", L"maps", L"/ash.png", L"/dev/null"}) EXPECT_EQ(services.findFile(name), L"");

    const test::ScopedVariable temporary("TMPDIR", folder.path().c_str());
    EXPECT_EQ(services.getTemporaryPath(), root + L"/");
}

}  // namespace
