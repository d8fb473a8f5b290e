/*
 * Turns a colour index into RGB by arithmetic: ten fixed colours, a 6 by 6 by 6 cube, then a grey
 * ramp.
 */
#include <gi/HvCmEntityColor.h>

#include <iterator>

std::uint32_t HvCmEntityColor::lookUpRGB(std::uint8_t index) {
    static constexpr std::uint32_t kNamed[] = {0x000000, 0xff0000, 0xffff00, 0x00ff00, 0x00ffff,
                                               0x0000ff, 0xff00ff, 0xffffff, 0x808080, 0xc0c0c0};
    constexpr std::uint32_t kLevels = 6, kCubeStart = std::size(kNamed);
    constexpr std::uint32_t kRampStart = kCubeStart + kLevels * kLevels * kLevels;

    if (index < kCubeStart) return kNamed[index];
    // The ramp has neither black nor white: 226 gives 0x080808 and 255 gives 0xf6f6f6.
    if (index >= kRampStart) return (index - kRampStart + 1) * 255 / (257 - kRampStart) * 0x010101;
    const std::uint32_t cell = index - kCubeStart;
    return (cell / kLevels / kLevels << 16 | cell / kLevels % kLevels << 8 | cell % kLevels) * (255 / (kLevels - 1));
}
