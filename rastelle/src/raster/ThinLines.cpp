/*
 * Draws single points, whole-pixel lines and anti-aliased lines into a FrameBuffer. Line ends
 * given in device coordinates become places of column and row, `clipLine` cuts them to the clip
 * region, and what is left is walked along its longer axis. `drawLine` works in integers and, when
 * there is no clip mask, writes straight to memory, so it depends on that cut. `drawSmoothLine`
 * works in doubles and leaves each pixel to `plotPixel`.
 */
#include "raster/ThinLines.h"

#include <functional>

#include "raster/GuardBand.h"

namespace raster {
namespace {

enum Axis { kColumn, kRow };

constexpr Axis across(Axis axis) { return axis == kColumn ? kRow : kColumn; }

// A place in the buffer, indexed by Axis.
template <class Number>
using Place = std::array<Number, 2>;

// Moves `end` along the line onto a bound that it lies beyond. False when the whole line does.
template <class Number, class Compare>
bool clipEnd(Place<Number>& end, const Place<Number>& other, Axis axis, Number bound, Compare isBeyond) {
    if (!isBeyond(end[axis], bound)) return true;
    if (isBeyond(other[axis], bound)) return false;
    // `end` is beyond the bound and `other` is not, so the divisor is not zero. This step reads
    // the old `end[axis]` and must come before it is overwritten. In integers, an end at (-4, 0)
    // with the other at (6, 5) and a left bound of 0 gains 5 * 4 / 10 = 2 rows and becomes (0, 2).
    end[across(axis)] += (other[across(axis)] - end[across(axis)]) * (bound - end[axis]) / (other[axis] - end[axis]);
    end[axis] = bound;
    return true;
}

template <class Number>
bool clipLine(Place<Number>& a, Place<Number>& b, const ClipRegion& region) {
    // Both bounds are inclusive. An end moved onto a row bound takes a column between two that
    // already fit, so clipping the rows last does not undo the columns.
    const auto clipAxis = [&](Axis axis, Number low, Number high) {
        return clipEnd(a, b, axis, low, std::less()) && clipEnd(a, b, axis, high, std::greater()) &&
               clipEnd(b, a, axis, low, std::less()) && clipEnd(b, a, axis, high, std::greater());
    };
    return !region.isEmpty() && clipAxis(kColumn, region.left, region.right) &&
           clipAxis(kRow, region.top, region.bottom);
}

// Calls plot(x, row) for each pixel. The sideways step is arithmetic, since no processor predicts it.
template <Axis kMajor, class Plot>
void walkAlong(Place<std::int64_t> at, Place<std::int64_t> end, Plot plot) {
    constexpr Axis kMinor = across(kMajor);
    const std::int64_t length = std::abs(end[kMajor] - at[kMajor]);
    const std::int64_t rise = std::abs(end[kMinor] - at[kMinor]);
    const std::int64_t forward = end[kMajor] < at[kMajor] ? -1 : 1;
    const std::int64_t sideways = end[kMinor] < at[kMinor] ? -1 : 1;
    std::int64_t error = 2 * rise - length;
    for (std::int64_t i = 0; i <= length; ++i) {
        plot(at[kColumn], at[kRow]);
        // Either 0 or -1, which has all bits set, so the masks below add nothing or the full
        // amount. With a length of 4 and a rise of 2, the error runs 0, 4, 0, 4 and the pixels lie
        // 0, 0, 1, 1, 2 steps aside.
        const std::int64_t stepsAside = -std::int64_t{error > 0};
        at[kMajor] += forward;
        at[kMinor] += sideways & stepsAside;
        error += 2 * rise - (2 * length & stepsAside);
    }
}

template <class Plot>
void walkLine(Place<std::int64_t> a, Place<std::int64_t> b, Plot plot) {
    // `walkAlong` steps aside at most once per pixel, so its major axis has to be the longer one.
    if (std::abs(b[kColumn] - a[kColumn]) < std::abs(b[kRow] - a[kRow])) {
        walkAlong<kRow>(a, b, plot);
    } else {
        walkAlong<kColumn>(a, b, plot);
    }
}

double fractionOf(double value) { return value - std::trunc(value); }

// An end that overhangs the first row or column has a negative fraction, and so a coverage outside 0 to 1.
void plotCoverage(FrameBuffer& frame, Place<std::int64_t> at, Color color, double coverage) {
    // Clamped before the cast, because converting a double that a byte cannot hold is undefined.
    const double alpha = std::clamp<double>(alphaOf(color) * coverage, kTransparent, kOpaque);
    frame.plotPixel(at[kColumn], at[kRow], withAlpha(color, static_cast<std::uint8_t>(alpha)));
}

}  // namespace

void drawPoint(FrameBuffer& frame, PixelPoint point, Color color) {
    frame.plotPixel(point.x, frame.rowOf(point.y), color);
}

void drawLine(FrameBuffer& frame, PixelPoint from, PixelPoint to, Color color) {
    Place<std::int64_t> a = {from.x, frame.rowOf(from.y)};
    Place<std::int64_t> b = {to.x, frame.rowOf(to.y)};
    if (!clipLine(a, b, frame.clipRegion())) return;
    if (frame.hasClipMask()) {
        return walkLine(a, b, [&](std::int64_t x, std::int64_t row) { frame.plotPixel(x, row, color); });
    }
    // No bounds are tested from here on: `clipLine` has put both ends, and so each pixel between
    // them, inside the region. The writer is picked once for the whole line.
    std::uint8_t* const origin = frame.pixelAddress(0, 0);
    const auto rowSize = static_cast<std::int64_t>(frame.scanLineSize());
    withPixelWriter(alphaOf(color), [&](auto write) {
        walkLine(a, b, [=](std::int64_t x, std::int64_t row) {
            write(origin + row * rowSize + x * kPixelSize, pixelOf(color));
        });
    });
}

void drawSmoothLine(FrameBuffer& frame, double x0, double y0, double x1, double y1, Color color) {
    CutCorner<0> from{x0, y0}, to{x1, y1};
    if (!GuardBand(frame).cut(from, to)) return;
    Place<double> a = {from.x, frame.height() - from.y};
    Place<double> b = {to.x, frame.height() - to.y};
    if (!clipLine(a, b, frame.clipRegion())) return;

    const Axis major = std::abs(b[kRow] - a[kRow]) < std::abs(b[kColumn] - a[kColumn]) ? kColumn : kRow;
    const Axis minor = across(major);
    // The walk below only counts upwards.
    if (b[major] < a[major]) std::swap(a, b);
    const double gradient = b[major] == a[major] ? 0 : (b[minor] - a[minor]) / (b[major] - a[major]);

    // Shares a weight between the two pixels that the line passes between.
    const auto plotPair = [&](std::int64_t along, double aside, double weight) {
        Place<std::int64_t> at;
        at[major] = along;
        at[minor] = static_cast<std::int64_t>(aside);
        // An `aside` of 3.25 with a weight of 1 gives 0.75 to pixel 3 and 0.25 to pixel 4. That
        // second pixel may lie one beyond the clip region, which `plotPixel` has to catch.
        plotCoverage(frame, at, color, (1 - fractionOf(aside)) * weight);
        ++at[minor];
        plotCoverage(frame, at, color, fractionOf(aside) * weight);
    };
    const auto first = static_cast<std::int64_t>(a[major] + 0.5);
    const auto last = static_cast<std::int64_t>(b[major] + 0.5);
    // Slides the start from its exact place to the centre of its pixel. An end at 2.2 rounds to
    // pixel 2, so `aside` goes back by 0.2 of the gradient, and the pixel's weight is 1 - 0.7 =
    // 0.3.
    double aside = a[minor] + gradient * (static_cast<double>(first) - a[major]);
    plotPair(first, aside, 1 - fractionOf(a[major] + 0.5));
    plotPair(last, b[minor] + gradient * (static_cast<double>(last) - b[major]), fractionOf(b[major] + 0.5));
    // Both end pixels are already plotted, and blending them again would make them too strong.
    for (std::int64_t along = first + 1; along < last; ++along) {
        aside += gradient;
        plotPair(along, aside, 1);
    }
}

}  // namespace raster
