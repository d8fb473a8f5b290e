/*
 * Counts the converter's calls to show when the cache answers by itself.
 */
#include <gmock/gmock.h>

#include "view/ColorCache.h"

namespace {

class CountingInverter : public HvGiColorConverter {
public:
    HvColorRef convert(HvColorRef color) const override {
        ++calls;
        return hvRgba(255 - hvRed(color), 255 - hvGreen(color), 255 - hvBlue(color), 0);
    }
    bool convertsBackground() const override { return false; }

    mutable int calls = 0;
};

TEST(ColorCache, AsksTheConverterOnceForEachOfTheLastFourColours) {
    const HvSmartPtr<CountingInverter> converter = HvRxObjectImpl<CountingInverter>::createObject();
    ColorCache cache;
    EXPECT_EQ(cache.convert(hvRgba(1, 2, 3, 4)), hvRgba(1, 2, 3, 4));
    cache.setConverter(converter.get());
    // The converter returns alpha 0, but the cache puts back the alpha it was asked with.
    EXPECT_EQ(cache.convert(hvRgba(10, 20, 30, 128)), hvRgba(245, 235, 225, 128));
    for (std::uint8_t i = 1; i <= 4; ++i) cache.convert(hvRgba(i, 0, 0));
    EXPECT_EQ(converter->calls, 5);
    // The same four colours with another alpha still hit, so alpha is no part of the key.
    for (std::uint8_t i = 1; i <= 4; ++i) cache.convert(hvRgba(i, 0, 0, 7));
    EXPECT_EQ(converter->calls, 5);
    // The four later colours pushed this one out.
    cache.convert(hvRgba(10, 20, 30));
    EXPECT_EQ(converter->calls, 6);
    // Setting even the same converter empties the cache.
    cache.setConverter(converter.get());
    cache.convert(hvRgba(4, 0, 0));
    EXPECT_EQ(converter->calls, 7);
}

}  // namespace
