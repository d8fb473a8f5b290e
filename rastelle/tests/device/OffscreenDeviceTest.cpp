/*
 * Renders small scenes through the loaded module and checks the stored pixels, the device's
 * properties and its state after a failed update. A test that draws sets up a Scene, adds
 * polygons, calls update and then reads the frame or the RasterImage property. The order counts at
 * 32 bits, where RasterImage stays empty until an update has run at that depth. Scene::at counts
 * rows from the top, while bytesAt counts them as they are stored, from the bottom.
 */
#include <gi/HvGiColorConverter.h>
#include <gmock/gmock.h>

#include "Rendering.h"

namespace {

using namespace rendering;

// The four bytes of a pixel of a 32-bit picture, in their stored order.
std::array<std::uint8_t, 4> bytesAt(const HvGiRasterImage& image, std::uint32_t x, std::uint32_t row) {
    // In a picture 4 rows high, row 3 here is row 0 of Scene::at.
    std::array<std::uint8_t, 4> bytes;
    std::memcpy(bytes.data(), image.scanLines() + row * image.scanLineSize() + x * 4, 4);
    return bytes;
}

TEST(BitmapModule, ReportsItsVersionAndKeepsOneObject) {
    // The -1 shows up in the comparison if a number is not written.
    int version[4] = {-1, -1, -1, -1};
    hvrxGetAPIVersion(version[0], version[1], version[2], version[3]);
    EXPECT_THAT(version, testing::ElementsAre(26, 11, 0, 0));

    const HvGsBaseModulePtr module = rastelle();
    int token = 0;
    HvModuleHandle handle = &token;
    // With the module loaded, the entry point must hand back the object that the linker holds and
    // leave the handle as it was.
    EXPECT_EQ(hvrxCreateModuleObject(&handle), module.get());
    EXPECT_EQ(handle, &token);
}

// Unloading deletes the module's object, and loading again makes a new one instead of handing out the old.
TEST(BitmapModule, MakesANewObjectWhenLoadedAgain) {
    // The returned pointer is dropped at once, so the test holds no reference to the module when
    // it is unloaded.
    rastelle();
    ASSERT_TRUE(hvrxDynamicLinker()->unloadModule(L"Rastelle"));
    const HvGsBaseModulePtr again = rastelle();
    ASSERT_TRUE(again);
    int token = 0;
    HvModuleHandle handle = &token;
    EXPECT_EQ(hvrxCreateModuleObject(&handle), again.get());
    EXPECT_EQ(handle, &token);
    EXPECT_TRUE(again->createBitmapDevice());
}

TEST(BitmapModule, MakesFreshDevicesAndViewsOfOneViewClass) {
    const HvGsDevicePtr offscreen = rastelle()->createBitmapDevice(), screen = rastelle()->createDevice();
    ASSERT_TRUE(offscreen && screen);
    EXPECT_NE(offscreen.get(), rastelle()->createBitmapDevice().get());
    const HvGsViewPtr a = offscreen->createView(), b = screen->createView();
    EXPECT_NE(a.get(), b.get());
    // Through a reference, typeid gives the class of the object itself and not that of the
    // pointer.
    const HvGsView &first = *a, &second = *b;
    EXPECT_EQ(typeid(first), typeid(second));
    // The view is still alive here, so a count of 1 shows that it holds no counted reference to
    // its device.
    EXPECT_EQ(offscreen->numRefs(), 1);
    // Each device is also an image and a dictionary, and a cast finds the face that its properties give.
    for (const HvGsDevicePtr& device : {offscreen, screen}) {
        EXPECT_TRUE(HvGiRasterImage::cast(device.get()));
        EXPECT_EQ(HvRxDictionary::cast(device.get()).get(), device->properties().get());
    }
}

TEST(OffscreenDevice, HasItsPropertiesInTheirOrderWithTheirDefaults) {
    const Scene scene(4, 3);
    const HvRxDictionaryPtr properties = scene.device->properties();
    // The indices run from 0 to 13, so 14 is the first that must throw.
    ASSERT_EQ(properties->numEntries(), 14U);
    EXPECT_EQ(properties->keyAt(10), HvString(L"RasterImage"));
    EXPECT_EQ(properties->keyAt(13), HvString(L"PrecisionMode"));
    EXPECT_THROW(properties->getAt(14), HvError);
    EXPECT_THROW(properties->remove(L"Deviation"), HvError);
    EXPECT_EQ(property(*scene.device, L"BitPerPixel").kind(), HvVariant::kUInt32);
    EXPECT_EQ(property(*scene.device, L"BitPerPixel").getUInt32(), 24U);
    EXPECT_EQ(property(*scene.device, L"MaxRegenThreads").getUInt16(), 4);
    EXPECT_EQ(property(*scene.device, L"Deviation").getDouble(), -1.0);
    EXPECT_TRUE(property(*scene.device, L"DoubleBufferEnabled").getBool());

    // The property is unsigned: a signed -1 is taken without an error and reads back as
    // 4,294,967,295. RasterImage is empty afterwards because no update has run in this scene.
    setProperty(*scene.device, L"BitPerPixel", std::int32_t{-1});
    EXPECT_EQ(property(*scene.device, L"BitPerPixel").getUInt32(), UINT32_MAX);
    EXPECT_FALSE(scene.device->properties()->getAt(L"RasterImage"));
    EXPECT_THROW(properties->putAt(L"RasterImage", hvrxCreateRxDictionary().get()), HvError_NotThatKindOfClass);
    setProperty(*scene.device, L"EnableSoftwareHLR", true);
    EXPECT_TRUE(scene.bitmap().softwareHLR());
}

TEST(OffscreenDevice, ClearsItsRowsToTheBackgroundOnlyWhenInvalid) {
    const Scene scene(3, 2, hvRgba(255, 0, 0));
    scene.device->update();
    const raster::FrameBuffer& frame = scene.bitmap().frame();
    // Three pixels take 9 bytes, padded to 12. Only the 9 are compared below, so the padding may
    // hold anything.
    ASSERT_EQ(frame.scanLineSize(), 12U);
    const std::uint8_t expected[] = {0, 0, 255, 0, 0, 255, 0, 0, 255};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(std::memcmp(frame.scanLines() + row * 12, expected, sizeof expected), 0);
    }
    // This paints the bottom row without telling the device, so the white survives the second
    // update only if a valid device skips its clearing.
    scene.bitmap().frame().fillSpan(0, 0, 2, raster::kWhite);
    scene.device->update();
    EXPECT_EQ(scene.at(0, 1), raster::kWhite);
}

// 70,000 pixels square would take 14.7 GB; the device keeps the picture it had and stays invalid.
TEST(OffscreenDevice, RefusesAFrameBufferLargerThanAnImageBeforeAllocating) {
    const Scene scene(3, 2, hvRgba(255, 0, 0));
    scene.device->update();
    // Every size passes 2^31 - 1 bytes. The narrowest does so by little: 715,827,883 rows of 3
    // bytes are 2,147,483,649, even before the rows are padded.
    for (const auto& [width, height] : {std::pair{70'000, 70'000}, {INT32_MAX, 1}, {1, 715'827'883}}) {
        scene.device->onSize({{0, height}, {width, 0}});
        try {
            scene.device->update();
            ADD_FAILURE() << width << " x " << height;
        } catch (const HvError& error) {
            EXPECT_EQ(error.code(), eOutOfMemory);
        }
        EXPECT_FALSE(scene.device->isValid());
        EXPECT_EQ(scene.bitmap().frame().width(), 3);
        EXPECT_EQ(scene.at(2, 1), raster::makeColor(255, 0, 0));
    }
}

TEST(OffscreenDevice, HandsOutThePictureAtEachDepth) {
    const Scene scene(4, 2, hvRgba(0, 0, 0));
    scene.add(filled(scene.box(0, 0, 1, 1), {255, 255, 255}));
    scene.device->update();

    const HvGiRasterImagePtr live = HvGiRasterImage::cast(scene.device->properties()->getAt(L"RasterImage").get());
    // At 24 bits the property is the device itself, not a copy. The two pointers have different
    // types, so both are brought to HvRxObject before they are compared.
    EXPECT_EQ(static_cast<const HvRxObject*>(live.get()), static_cast<const HvRxObject*>(scene.device.get()));
    EXPECT_EQ(live->colorDepth(), 24U);

    // No update is needed between these depths: each image comes from the picture already drawn.
    for (const std::int32_t depth : {1, 4, 8}) {
        setProperty(*scene.device, L"BitPerPixel", depth);
        const HvGiRasterImagePtr image = HvGiRasterImage::cast(scene.device->properties()->getAt(L"RasterImage").get());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->colorDepth(), std::uint32_t(depth));
        EXPECT_EQ(image->numColors(), depth == 1 ? 2U : depth == 4 ? 16U : 256U);
    }
    setProperty(*scene.device, L"BitPerPixel", std::int32_t{32});
    // Unlike the smaller depths, 32 bits cannot be served from the earlier picture and gives
    // nothing before the next update.
    EXPECT_FALSE(scene.device->properties()->getAt(L"RasterImage"));
    scene.device->update();
    const HvGiRasterImagePtr opaque = HvGiRasterImage::cast(scene.device->properties()->getAt(L"RasterImage").get());
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->colorDepth(), 32U);
    // Stored row 1 is the top one, where the white box lies. The black pixel has an alpha of 255
    // too, because the background is opaque.
    EXPECT_THAT(bytesAt(*opaque, 0, 1), testing::ElementsAre(255, 255, 255, 255));
    EXPECT_THAT(bytesAt(*opaque, 3, 0), testing::ElementsAre(0, 0, 0, 255));
}

// Another depth above 24 bits, -1 among them, gives an opaque picture on the background's colour.
TEST(OffscreenDevice, MattesOnlyAtExactly32Bits) {
    for (const std::int32_t depth : {31, 33, -1}) {
        // The background's alpha is 0, so a matte would show as a last byte of 0 where 255 is
        // expected.
        const Scene scene(2, 1, hvRgba(200, 100, 50, 0));
        setProperty(*scene.device, L"BitPerPixel", depth);
        scene.device->update();
        const HvGiRasterImagePtr image = HvGiRasterImage::cast(scene.device->properties()->getAt(L"RasterImage").get());
        ASSERT_TRUE(image) << depth;
        EXPECT_THAT(bytesAt(*image, 1, 0), testing::ElementsAre(50, 100, 200, 255)) << depth;
    }
}

// Throws as soon as it is drawn, which breaks an update off in the middle.
class Failing : public HvGiDrawable {
public:
    void draw(HvGiViewportDraw&) const override { throw HvError(eNotApplicable); }
};

TEST(OffscreenDevice, GivesTheBackgroundBackWhenATransparentUpdateFails) {
    const HvColorRef background = hvRgba(200, 100, 50, 0);
    const Scene scene(2, 1, background);
    setProperty(*scene.device, L"BitPerPixel", std::int32_t{32});
    scene.view->add(HvRxObjectImpl<Failing>::createObject().get());
    // An update at 32 bits draws on black and on white, so a throw on the way must not leave
    // either of them as the device's background.
    EXPECT_THROW(scene.device->update(), HvError);
    EXPECT_EQ(scene.device->getBackgroundColor(), background);
}

// Expected values from the composite: alpha = c + (1 - c) * Oa, colour = (c * S + (1 - c) * Oa * O) / alpha.
TEST(OffscreenDevice, MattesATransparentBackgroundInThePixelsOrder) {
    const HvColorRef background = hvRgba(200, 100, 50, 0);
    const Scene scene(8, 4, background);
    setProperty(*scene.device, L"BitPerPixel", std::int32_t{32});
    scene.add(filled(scene.box(0, 0, 1, 1), {10, 20, 30}));
    // One triangle, so that no pixel of its inside is blended twice.
    scene.add(filled({scene.point(4, 0), scene.point(7, 0), scene.point(7, 3)}, {0, 0, 0}, 128));
    scene.device->update();
    EXPECT_EQ(scene.device->getBackgroundColor(), background);

    const HvGiRasterImagePtr image = HvGiRasterImage::cast(scene.device->properties()->getAt(L"RasterImage").get());
    ASSERT_TRUE(image);
    // Full coverage, c = 1, gives the drawn colour back unchanged, stored as blue, green, red.
    EXPECT_THAT(bytesAt(*image, 0, 3), testing::ElementsAre(30, 20, 10, 255));
    // With c = 0 and Oa = 0 the alpha is 0 and the division has no value; the background's colour
    // is expected to stay in the bytes.
    EXPECT_THAT(bytesAt(*image, 3, 0), testing::ElementsAre(50, 100, 200, 0));
    // On white the pixel is 255 - (255 * 128 >> 8) = 128, so it covers 1 - 128 / 255 of its pixel.
    EXPECT_THAT(bytesAt(*image, 6, 2), testing::ElementsAre(0, 0, 0, 127));
}

// A half-opaque grey background under the scene composites as the scene drawn straight on that grey.
TEST(OffscreenDevice, MattesLikeADirectRenderOnTheBackground) {
    const auto draw = [](HvColorRef background, std::int32_t depth) {
        auto scene = std::make_unique<Scene>(8, 8, background);
        setProperty(*scene->device, L"BitPerPixel", depth);
        scene->add(filled(scene->box(1, 1, 6, 6), {250, 20, 40}, 100));
        scene->add(filled(scene->box(3, 0, 4, 7), {0, 90, 255}));
        scene->device->update();
        return scene;
    };
    // The two scenes differ only in the depth and in the background's alpha, 128 against opaque.
    const auto matted = draw(hvRgba(60, 160, 90, 128), 32);
    const auto direct = draw(hvRgba(60, 160, 90), 24);
    const HvGiRasterImagePtr image = HvGiRasterImage::cast(matted->device->properties()->getAt(L"RasterImage").get());
    for (std::uint32_t row = 0; row < 8; ++row) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            const auto bytes = bytesAt(*image, x, row);
            // The direct picture is read from the top and the matted one from the bottom, hence 7
            // - row.
            const raster::Color expected = direct->at(x, 7 - row);
            // Where nothing is drawn the byte is 128 and red is 60, so 60 * 128 / 255 + 60 * 127 /
            // 255 gives 60 again. The 0.5 added below makes the cast round instead of truncate.
            const double alpha = bytes[3] / 255.0;
            // Composited over the background's own colour, a partly covered pixel gives back the direct render.
            const std::uint8_t onBackground[] = {static_cast<std::uint8_t>(bytes[2] * alpha + 60 * (1 - alpha) + 0.5),
                                                 static_cast<std::uint8_t>(bytes[1] * alpha + 160 * (1 - alpha) + 0.5),
                                                 static_cast<std::uint8_t>(bytes[0] * alpha + 90 * (1 - alpha) + 0.5)};
            // The colours have been rounded to whole bytes on the way, so a small difference is
            // allowed.
            EXPECT_NEAR(onBackground[0], hvRed(expected), 3) << x << ", " << row;
            EXPECT_NEAR(onBackground[1], hvGreen(expected), 3) << x << ", " << row;
            EXPECT_NEAR(onBackground[2], hvBlue(expected), 3) << x << ", " << row;
        }
    }
}

TEST(OffscreenDevice, ConvertsTheBackgroundOnlyWhenTheConverterAsks) {
    for (const bool backgrounds : {false, true}) {
        const Scene scene(2, 1, hvRgba(255, 0, 0));
        scene.device->properties()->putAt(L"ColorConverter",
                                          HvRxObjectImpl<SwapRedAndBlue>::createObject(backgrounds).get());
        // The blue of 1 makes the swap visible, since pure green would look the same after it.
        // This pixel must come out swapped in both runs; only the background's depends on the
        // flag.
        scene.add(filled(scene.box(1, 0, 1, 0), {0, 255, 1}));
        scene.device->update();
        EXPECT_EQ(scene.at(0, 0), backgrounds ? raster::makeColor(0, 0, 255) : raster::makeColor(255, 0, 0));
        EXPECT_EQ(scene.at(1, 0), raster::makeColor(1, 255, 0));
    }
}

// Turns each channel v into 255 - v, so that black and white change places, and leaves the alpha
// alone.
class Invert : public HvGiColorConverter {
public:
    HvColorRef convert(HvColorRef c) const override {
        return hvRgba(255 - hvRed(c), 255 - hvGreen(c), 255 - hvBlue(c), hvAlpha(c));
    }
    bool convertsBackground() const override { return true; }
};

// Converted, the black and the white pass would trade places and leave no coverage to recover.
TEST(OffscreenDevice, MattesOverTheConvertedBackgroundFromUnconvertedPasses) {
    const HvColorRef background = hvRgba(200, 100, 50, 0);
    const Scene scene(4, 1, background);
    setProperty(*scene.device, L"BitPerPixel", std::int32_t{32});
    scene.device->properties()->putAt(L"ColorConverter", HvRxObjectImpl<Invert>::createObject().get());
    scene.add(filled(scene.box(0, 0, 1, 0), {10, 20, 30}));
    scene.device->update();
    // The device must still report the colour it was given, not the converted one.
    EXPECT_EQ(scene.device->getBackgroundColor(), background);
    const HvGiRasterImagePtr image = HvGiRasterImage::cast(scene.device->properties()->getAt(L"RasterImage").get());
    ASSERT_TRUE(image);
    // The box's 10, 20, 30 becomes 245, 235, 225, and in the stored order 225, 235, 245.
    EXPECT_THAT(bytesAt(*image, 0, 0), testing::ElementsAre(225, 235, 245, 255));
    // The background's 200, 100, 50 becomes 55, 155, 205 and keeps its alpha of 0.
    EXPECT_THAT(bytesAt(*image, 3, 0), testing::ElementsAre(205, 155, 55, 0));
}

}  // namespace
