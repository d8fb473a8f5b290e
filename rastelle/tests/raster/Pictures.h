// Reading a frame buffer in tests.
#pragma once

#include <string>
#include <vector>

#include "raster/FrameBuffer.h"

namespace raster {

constexpr Color kRed = makeColor(255, 0, 0);
constexpr Color kGreen = makeColor(0, 255, 0);
constexpr Color kBlue = makeColor(0, 0, 255);

constexpr Color grey(std::uint8_t level) { return makeColor(level, level, level); }

struct TestFrame : FrameBuffer {
    TestFrame(std::int32_t columns, std::int32_t rows, Color background = kBlack) {
        prepare(columns, rows, background);
    }

    Color at(std::int64_t x, std::int64_t row) const {
        const std::uint8_t* const pixel = scanLines() + row * scanLineSize() + x * 3;
        return makeColor(pixel[2], pixel[1], pixel[0]);
    }

    // The pixel that a triangle's point falls on.
    Color atY(std::int64_t x, std::int64_t y) const { return at(x, height() - 1 - y); }

    // Top row first: '.' is black, '#' white and '+' anything else.
    std::vector<std::string> picture() const {
        std::vector<std::string> lines(height());
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) lines[y] += atY(x, y) == kBlack ? '.' : atY(x, y) == kWhite ? '#' : '+';
        }
        return lines;
    }
};

}  // namespace raster
