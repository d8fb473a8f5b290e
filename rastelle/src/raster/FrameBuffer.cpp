/*
 * Holds the picture's memory and decides which of its pixels a drawing call may touch. prepare
 * comes first, since it sets the size that rows and clip edges are reckoned from. A new clip
 * region drops the mask; setClipMask then hides the whole region, fillTriangleMask marks the
 * triangles of one contour, and closeMaskContour turns the marks into shown or hidden. fillSpan
 * and plotPixel paint just what region and mask leave visible.
 */
#include "raster/FrameBuffer.h"

#include "raster/Brush.h"

namespace raster {

namespace {

// Rounds up to whole multiples of kRowAlignment: 5 pixels use 15 bytes and get 16.
std::size_t rowSizeFor(std::int32_t width) {
    const std::size_t usedBytes = static_cast<std::size_t>(std::max(width, 0)) * kPixelSize;
    return (usedBytes + FrameBuffer::kRowAlignment - 1) / FrameBuffer::kRowAlignment * FrameBuffer::kRowAlignment;
}

}  // namespace

std::uint64_t FrameBuffer::bytesFor(std::int32_t width, std::int32_t height) {
    return std::uint64_t{rowSizeFor(width)} * static_cast<std::uint64_t>(std::max(height, 0));
}

void FrameBuffer::prepare(std::int32_t width, std::int32_t height, Color background) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t rowSize = rowSizeFor(width);
    // The slack follows the last row, so that the picture's last pixels have it too. The address
    // is taken after the resize, which can move the bytes.
    m_frameBuffer.resize(rowSize * height + kSlack);
    m_pFrame = m_frameBuffer.edit().data();
    m_width = width;
    m_height = height;
    m_scanLineSize = rowSize;
    m_clipRegion = {0, 0, width - 1, height - 1};
    clearClipMask();
    if (m_clipRegion.isEmpty()) return;

    // Made opaque so that the brush stores the colour instead of mixing it with the memory's old
    // contents.
    const Brush brush(withAlpha(background, kOpaque));
    for (std::int32_t row = 0; row < height; ++row) brush.paint(pixelAddress(0, row), width);
}

void FrameBuffer::setClipRegion(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // A low edge may reach `size` and a high edge -1, so a region beside the picture comes out
    // empty: with width 100, columns 150 to 200 become 100 to 99.
    const auto lowEdge = [](std::int64_t a, std::int64_t b, std::int32_t size) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::min(a, b), 0, size));
    };
    const auto highEdge = [](std::int64_t a, std::int64_t b, std::int32_t size) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::max(a, b), -1, size - 1));
    };
    m_clipRegion = {lowEdge(x0, x1, m_width), lowEdge(rowOf(y0), rowOf(y1), m_height), highEdge(x0, x1, m_width),
                    highEdge(rowOf(y0), rowOf(y1), m_height)};
    clearClipMask();
}

void FrameBuffer::setClipMask() {
    clearClipMask();
    // Emptied first because resize gives kHidden only to the bytes it adds.
    m_clipMask.clear();
    if (m_clipRegion.isEmpty()) return;
    const std::int64_t rows = std::int64_t{m_clipRegion.bottom} - m_clipRegion.top + 1;
    m_clipMask.resize(maskWidth() * rows, kHidden);
    m_pMask = m_clipMask.edit().data();
    m_contourColumns.assign(rows, kNoColumns);
    m_contourRows.clear();
    m_contourRows.reserve(rows);
}

void FrameBuffer::fillTriangleMask(PixelPoint a, PixelPoint b, PixelPoint c) {
    if (!hasClipMask()) return;
    // Sorts the corners by falling y, which is rising row: a gets the lowest row and c the
    // highest.
    if (b.y > a.y) std::swap(a, b);
    if (c.y > b.y) std::swap(b, c);
    if (b.y > a.y) std::swap(a, b);
    if (a.y == c.y) return markMaskSpan(rowOf(a.y), std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}));

    const auto columnAt = [this](std::int64_t row, PixelPoint from, PixelPoint to) -> std::int64_t {
        if (from.y == to.y) return from.x;
        return from.x + (row - rowOf(from.y)) * (std::int64_t{to.x} - from.x) / (rowOf(to.y) - rowOf(from.y));
    };
    const std::int64_t lastRow = std::min<std::int64_t>(rowOf(c.y), m_clipRegion.bottom);
    for (std::int64_t row = std::max<std::int64_t>(rowOf(a.y), m_clipRegion.top); row <= lastRow; ++row) {
        // The edge from a to c bounds every row; the other side changes from a-b to b-c at b's
        // row. A level a-b is thus never divided by its height of 0.
        markMaskSpan(row, columnAt(row, a, c), row < rowOf(b.y) ? columnAt(row, a, b) : columnAt(row, b, c));
    }
}

void FrameBuffer::markMaskSpan(std::int64_t row, std::int64_t xa, std::int64_t xb) {
    const std::int64_t first = std::max<std::int64_t>(std::min(xa, xb), m_clipRegion.left);
    const std::int64_t last = std::min<std::int64_t>(std::max(xa, xb), m_clipRegion.right);
    if (first > last || !m_clipRegion.holdsRow(row)) return;
    // Setting a bit, not counting, lets triangles of one contour overlap without cancelling each
    // other.
    for (std::uint8_t& value : std::span(maskAddress(first, row), last - first + 1)) value |= kInContour;
    Run& columns = m_contourColumns[row - m_clipRegion.top];
    if (columns.count == 0) {
        m_contourRows.push_back(row);
        columns = {first, last - first + 1};
    } else {
        // One run must hold all spans of the row, gaps included: columns 3 to 5 and then 10 to 12
        // give first 3 and count 10.
        const std::int64_t end = std::max(columns.first + columns.count, last + 1);
        columns.first = std::min(columns.first, first);
        columns.count = end - columns.first;
    }
}

// Bytes that the contour has not covered hold no kInContour, and stay as they are.
void FrameBuffer::closeMaskContour() {
    if (!hasClipMask()) return;
    for (const std::int64_t row : m_contourRows) {
        Run& columns = m_contourColumns[row - m_clipRegion.top];
        for (std::uint8_t& value : std::span(maskAddress(columns.first, row), columns.count)) {
            // A pixel shown before and covered now holds 3 and becomes hidden, which is how an
            // inner contour cuts a hole.
            value = value == kShown || value == kInContour ? kShown : kHidden;
        }
        columns = kNoColumns;
    }
    m_contourRows.clear();
}

FrameBuffer::Run FrameBuffer::nextUnmaskedRun(std::int64_t row, std::int64_t first, std::int64_t last) const {
    const std::span<const std::uint8_t> values(maskAddress(first, row), last - first + 1);
    // Marks of a contour not yet closed count as visible here, so close it before drawing.
    const auto shown = std::ranges::find_if(values, [](std::uint8_t value) { return value != kHidden; });
    return {first + (shown - values.begin()), std::find(shown, values.end(), kHidden) - shown};
}

void FrameBuffer::fillSpan(std::int64_t row, std::int64_t xa, std::int64_t xb, Color color) {
    const Brush brush(color);
    forEachRun(row, std::min(xa, xb), std::max(xa, xb),
               [&brush](std::uint8_t* pixels, std::int64_t, std::int64_t count) { brush.paint(pixels, count); });
}

void FrameBuffer::plotPixel(std::int64_t x, std::int64_t row, Color color) {
    if (isVisible(x, row)) blendPixel(pixelAddress(x, row), color);
}

}  // namespace raster
