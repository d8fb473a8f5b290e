// Small grid files, made from functions of the node's column and row.
#pragma once

#include <common/Format.h>
#include <gmock/gmock.h>
#include <testing/Files.h>

#include <array>
#include <functional>

#include "grid/GridFile.h"
#include "gridfile/InputFile.h"

namespace fixtures {

using Point = std::array<double, 3>;
using NodeValue = std::function<double(int column, int row)>;

// The column and row are ignored, so a grid made with it has one value at its nodes, whatever its
// size.
inline NodeValue constant(double value) {
    return [value](int, int) { return value; };
}

// Packs the numbers in argument order without padding, each as wide as its own type: an int takes
// four bytes and a double eight. A wrong argument type therefore moves whatever follows it.
// Reversing works number by number, not on the string as a whole.
template <class... Numbers>
std::string bytesOf(bool reversed, Numbers... numbers) {
    std::string bytes;
    const auto append = [&](auto number) {
        if (reversed) number = byteReversed(number);
        bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
    };
    (append(numbers), ...);
    return bytes;
}

// The type of the number decides how many bytes are replaced: an int literal overwrites four, a
// double eight.
template <class Number>
std::string patched(std::string bytes, std::size_t offset, Number number) {
    return bytes.replace(offset, sizeof number, bytesOf(false, number));
}

// Row 0 is written first. The two strings that frame a row are copied as they stand, even when the
// floats are reversed.
inline std::string floatRows(int columns, int rows, const NodeValue& value, const std::string& before = "",
                             const std::string& after = "", bool reversed = false) {
    std::string bytes;
    for (int row = 0; row < rows; ++row) {
        bytes += before;
        for (int column = 0; column < columns; ++column)
            bytes += bytesOf(reversed, static_cast<float>(value(column, row)));
        bytes += after;
    }
    return bytes;
}

// 25 columns.
inline std::string nadconFile(float west, float south, float step, const NodeValue& value, int rows = 5) {
    constexpr int kColumns = 25;
    std::string header = "NADCON EXTRACTED REGION";
    header.resize(64, ' ');
    header += bytesOf(false, kColumns, rows, 1, west, step, south, step, 0.0f);
    // The 64 characters and eight numbers make 96 bytes. Zeros fill the header up to 104, the
    // length of a row record: a leading int and 25 floats.
    header.resize(4 * (kColumns + 1));
    return header + floatRows(kColumns, rows, value, bytesOf(false, 0));
}

inline std::unique_ptr<const GridShift> openGrid(GridFormat format, const std::string& path,
                                                 const IterationLimits& limits = {1e-6, 1e-11, 10}) {
    cs_GridFileObject_ file{path, limits};
    const int status = findGridFormat(format)->init(file);
    // The status must agree with the result, 0 with a shift and -1 without one, so tests need to
    // look at the pointer alone.
    EXPECT_EQ(status, file.shift ? 0 : -1);
    return std::move(file.shift);
}

// The error that opening the file posts.
inline Error refusal(GridFormat format, const std::string& path) {
    // Cleared first, so that an error left by an earlier call cannot pass for this one.
    CS_lastErrorCode = Error::None;
    EXPECT_EQ(openGrid(format, path), nullptr) << path;
    return CS_lastErrorCode;
}

// A template because the rows of the horizontal and the vertical format tables are different
// types.
template <class Row>
std::vector<Error> problems(const Row* format, const std::string& path) {
    ErrorList errors;
    format->check(path, errors);
    return errors.errors();
}

using Slot = int (GridShift::*)(double*, const double*) const;

// In place, as the conversions call the slots.
inline Point run(const GridShift& grid, Slot slot, Point point, int expectedStatus = kGridOk) {
    EXPECT_EQ((grid.*slot)(point.data(), point.data()), expectedStatus) << point[0] << ' ' << point[1];
    return point;
}

inline auto isNear(const Point& point, double degrees = 1e-10, double metres = 1e-6) {
    using testing::DoubleNear;
    return testing::ElementsAre(DoubleNear(point[0], degrees), DoubleNear(point[1], degrees),
                                DoubleNear(point[2], metres));
}

inline Point moved(const Point& point, double eastSeconds, double northSeconds, double up = 0) {
    return {point[0] + eastSeconds / 3600, point[1] + northSeconds / 3600, point[2] + up};
}

inline void expectShift(const GridShift& grid, const Point& from, const Point& to, double degrees = 1e-10,
                        double metres = 1e-6) {
    EXPECT_GT(grid.density(from.data(), Direction::Forward), 0);
    // The inverse starts from the given target, not from the forward result, so errors in the two
    // directions cannot cancel out. The 2D slots must keep the height exactly.
    EXPECT_THAT(run(grid, &GridShift::forward3D, from), isNear(to, degrees, metres));
    EXPECT_THAT(run(grid, &GridShift::inverse3D, to), isNear(from, degrees, metres));
    EXPECT_EQ(run(grid, &GridShift::forward2D, from)[2], from[2]);
    EXPECT_EQ(run(grid, &GridShift::inverse2D, to)[2], to[2]);
}

inline void expectUnconverted(const GridShift& grid, const Point& point) {
    for (const Slot slot :
         {&GridShift::forward2D, &GridShift::forward3D, &GridShift::inverse2D, &GridShift::inverse3D}) {
        EXPECT_EQ(run(grid, slot, point, kGridOutside), point);
    }
}

}  // namespace fixtures
