/*
 * Checks the property dictionary of the Win32 device and the copying of a frame to a window. The
 * property tests reach the device through its dictionary interface alone, boxing values on the way
 * in and unboxing them on the way out. The window test draws a frame, copies it through a device
 * context and reads the pixels back from the window.
 */
#include <gmock/gmock.h>
#include <root/HvVariant.h>

#include "device/ExGsWin32Device.h"
#include "raster/Pictures.h"
#include "window/WindowCopy.h"

namespace {

class DeviceProperties : public testing::Test {
protected:
    HvVariant get(const HvString& name) const { return HvRxVariant::unbox(properties->getAt(name)); }
    void set(const HvString& name, HvVariant value) { properties->putAt(name, HvRxVariant::box(std::move(value))); }

    // GoogleTest builds a new fixture for each test, so every test starts from the defaults. The
    // pointer is const, but the dictionary behind it can be changed.
    const HvRxDictionaryPtr properties = HvRxObjectImpl<ExGsWin32Device>::createObject();
};

TEST_F(DeviceProperties, ComeInTheirOrderWithTheirKindsAndDefaults) {
    // The position in this list is the expected id. The first seven are the flags that the next
    // test walks by number.
    const wchar_t* const names[] = {L"DoubleBufferEnabled",
                                    L"DrawSelection",
                                    L"DrawDragging",
                                    L"BlocksCache",
                                    L"DynamicSubEntHlt",
                                    L"EnableMultithread",
                                    L"ForcePartialUpdate",
                                    L"MaxRegenThreads",
                                    L"ColorConverter",
                                    L"Deviation",
                                    L"WindowHDC",
                                    L"WindowHWND",
                                    L"DPI"};
    ASSERT_EQ(properties->numEntries(), std::size(names));
    for (std::uint32_t id = 0; id < std::size(names); ++id) EXPECT_EQ(properties->idAt(names[id]), id);
    EXPECT_EQ(get(L"MaxRegenThreads").kind(), HvVariant::kUInt16);
    EXPECT_EQ(get(L"MaxRegenThreads").getUInt16(), 4);
    EXPECT_EQ(get(L"Deviation").getDouble(), -1.0);
    EXPECT_EQ(get(L"WindowHDC").kind(), HvVariant::kIntPtr);
    EXPECT_FALSE(properties->getAt(L"ColorConverter"));
}

TEST_F(DeviceProperties, EachFlagChangesAlone) {
    constexpr std::uint32_t kFlagCount = 7;
    for (std::uint32_t changed = 0; changed < kFlagCount; ++changed) {
        // Flag 0 starts as true and the other six as false, so this value flips whichever flag it
        // is put to. The call hands back the old value, which is restored below.
        const HvRxObjectPtr previous = properties->putAt(changed, HvRxVariant::box(changed != 0));
        for (std::uint32_t id = 0; id < kFlagCount; ++id) {
            // The default, id == 0, is inverted only for the changed flag. With flag 2 changed,
            // ids 0 and 2 read true and id 1 false; with flag 0 changed, all seven read false.
            EXPECT_EQ(get(properties->keyAt(id)).getBool(), (id == 0) != (id == changed));
        }
        properties->putAt(changed, previous);
    }
}

TEST_F(DeviceProperties, AScalarRefusesOtherObjectsButTheConverterTakesAny) {
    const HvRxDictionaryPtr object = hvrxCreateRxDictionary();
    EXPECT_THROW(properties->putAt(L"Deviation", object), HvError_NotThatKindOfClass);
    EXPECT_THROW(properties->putAt(L"Deviation", nullptr), HvError);
    // Neither refused value may leave a trace, so the default still stands.
    EXPECT_EQ(get(L"Deviation").getDouble(), -1.0);
    properties->putAt(L"ColorConverter", object);
    EXPECT_EQ(properties->getAt(L"ColorConverter").get(), static_cast<HvRxObject*>(object.get()));
}

TEST_F(DeviceProperties, DpiPrefersTheOverrideThenTheContextThenTheWindow) {
    // The four resolutions differ, so each answer names its source: 96 is the window's first
    // number and 150 the context's second.
    const GdiWindow window(1, 1, 96, 120), other(1, 1, 200, 150);
    const HDC context = GetDC(other.handle());
    // With no override, context or window, the answer is 1.
    EXPECT_EQ(get(L"DPI").getInt32(), 1);
    set(L"WindowHWND", reinterpret_cast<std::intptr_t>(window.handle()));
    EXPECT_EQ(get(L"DPI").getInt32(), 96);
    set(L"WindowHDC", reinterpret_cast<std::intptr_t>(context));
    EXPECT_EQ(get(L"DPI").getInt32(), 150);
    set(L"DPI", 72);
    EXPECT_EQ(get(L"DPI").getInt32(), 72);
    set(L"DPI", -1);
    // A value of -1 lifts the override, and the context again wins over the window.
    EXPECT_EQ(get(L"DPI").getInt32(), 150);
    ReleaseDC(other.handle(), context);
}

TEST(WindowCopy, ShowsThePictureUpright) {
    const GdiWindow window(4, 3);
    const HDC context = GetDC(window.handle());
    raster::TestFrame frame(3, 2, raster::kBlue);
    // Frame rows count from the bottom, so row 1 of two is the upper one and must land in window
    // row 0.
    frame.plotPixel(2, 1, raster::kRed);
    copyToWindow(frame, context);
    // A null context and an empty frame must both leave the picture already shown as it is.
    copyToWindow(frame, nullptr);
    copyToWindow(raster::TestFrame(0, 0), context);
    ReleaseDC(window.handle(), context);
    // GDI colours keep red in the lowest byte, so red is 0x0000ff and blue 0xff0000.
    EXPECT_EQ(window.pixel(2, 0), 0x0000ffU);
    EXPECT_EQ(window.pixel(2, 1), 0xff0000U);
    // This pixel lies outside the 3 by 2 frame, and the copy must not touch it.
    EXPECT_EQ(window.pixel(3, 2), 0U);
}

}  // namespace
