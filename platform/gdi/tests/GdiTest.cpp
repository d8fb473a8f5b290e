/*
 * Draws through the GDI calls and checks the outcome in the bitmap's bytes and in the window's
 * pixels. One scenario runs on two threads at once, each with its own handles, so they share only
 * the tables.
 */
#include <gdi/Gdi.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr COLORREF kOrange = 0x0080FF;

BITMAPINFOHEADER headerOf(std::int32_t width, std::int32_t height) {
    return {.biWidth = width, .biHeight = height, .biPlanes = 1, .biBitCount = 24};
}

// Reads 4 by 3 pixels whatever the size of the window; a smaller one would make pixel throw.
std::string pictureOf(const GdiWindow& window) {
    std::string picture;
    for (int y = 0; y < 3; ++y, picture += '|') {
        for (int x = 0; x < 4; ++x) picture += window.pixel(x, y) == kOrange ? '#' : '.';
    }
    return picture;
}

void fillAndBlitOverTheEdges() {
    std::uint8_t* pixels = nullptr;
    const HBITMAP bitmap = CreateDIBSection(headerOf(3, 2), &pixels);
    const HDC memory = CreateCompatibleDC(nullptr);
    DeleteObject(SelectObject(memory, bitmap));
    SetViewportOrgEx(memory, -10, -20);
    // The origin moves column 11 to 1 and the lower edge 21 to 1, so only pixels 1 and 2 of the
    // top row are filled.
    FillRect(memory, {11, INT32_MIN, INT32_MAX, 21}, kOrange);
    EXPECT_EQ(pixels[12 + 3 + 2], 0xFF) << "the top row is stored last, and red last in a pixel";

    const GdiWindow window(4, 3);
    const HDC screen = GetDC(window.handle());
    EXPECT_TRUE(BitBlt(screen, 2, 1, INT32_MAX, 100, memory, 10, 20));
    EXPECT_EQ(pictureOf(window), "....|...#|....|");
    // Column offset 0 falls off the left edge. The orange pixel at (3, 1) is copied to (2, 2) and
    // itself stays, as column 3 is not written.
    EXPECT_TRUE(BitBlt(screen, -1, 1, 4, 3, screen, 0, 0));
    EXPECT_EQ(pictureOf(window), "....|...#|..#.|");
    EXPECT_TRUE(ReleaseDC(window.handle(), screen) && DeleteDC(memory) && DeleteObject(bitmap));
}

TEST(Gdi, FillsAndBlitsAreClippedAlsoOnSeveralThreads) {
    // The jthread joins when the test's scope ends.
    const std::jthread other(fillAndBlitOverTheEdges);
    fillAndBlitOverTheEdges();
}

TEST(Gdi, BadSizesAndStaleHandlesFailQuietly) {
    std::uint8_t* pixels = nullptr;
    EXPECT_FALSE(CreateDIBSection(headerOf(0, 5), &pixels));
    EXPECT_FALSE(CreateDIBSection(headerOf(INT32_MAX, INT32_MAX), &pixels));

    const GdiWindow window(4, 3, 96, 120);
    const HDC screen = GetDC(window.handle());
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, screen, 0, 0));
    ReleaseDC(window.handle(), screen);
    EXPECT_FALSE(FillRect(screen, {0, 0, 1, 1}, kOrange));
}

}  // namespace
