#pragma once

#include <root/HvArray.h>

#include <algorithm>
#include <vector>

#include "raster/Color.h"
#include "raster/PixelPoint.h"

namespace raster {

// Columns and rows of the buffer, all four edges included.
struct ClipRegion {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = -1;
    std::int32_t bottom = -1;

    bool isEmpty() const { return left > right || top > bottom; }
    bool holdsRow(std::int64_t row) const { return row >= top && row <= bottom; }
    bool holds(std::int64_t x, std::int64_t row) const { return x >= left && x <= right && holdsRow(row); }

    friend bool operator==(const ClipRegion&, const ClipRegion&) = default;
};

// A 24-bit picture in rows padded to four bytes, and the part of it that may be drawn on: a clip region and, within
// that, perhaps a mask.
//
// Row 0 comes first in memory and is the bottom of the picture, where device y grows downward. Lines, dots and clipping
// put y on row height - y; triangles put it one row lower.
class FrameBuffer {
public:
    static constexpr std::size_t kRowAlignment = 4;

    // So many bytes from any pixel on may be read and written back.
    static constexpr std::size_t kSlack = 32;

    FrameBuffer() = default;
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Sizes the buffer, fills it with the colour, whatever its alpha, and opens all of it to drawing.
    void prepare(std::int32_t width, std::int32_t height, Color background);

    // The bytes of the rows that prepare gives a buffer of that size; a negative size counts as 0.
    static std::uint64_t bytesFor(std::int32_t width, std::int32_t height);

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    std::size_t scanLineSize() const { return m_scanLineSize; }
    const std::uint8_t* scanLines() const { return m_pFrame; }

    std::int64_t rowOf(std::int32_t y) const { return std::int64_t{m_height} - y; }
    std::uint8_t* pixelAddress(std::int64_t x, std::int64_t row) {
        return m_pFrame + row * static_cast<std::int64_t>(m_scanLineSize) + x * kPixelSize;
    }

    // Takes two opposite corners in device coordinates, of any size. Drops the mask.
    void setClipRegion(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    const ClipRegion& clipRegion() const { return m_clipRegion; }

    // Lays a mask over the clip region that hides all of it. To open it, cover a contour with fillTriangleMask and
    // then call closeMaskContour: a pixel shows when an odd number of contours cover it.
    void setClipMask();
    void fillTriangleMask(PixelPoint a, PixelPoint b, PixelPoint c);
    void closeMaskContour();
    void clearClipMask() { m_pMask = nullptr; }
    bool hasClipMask() const { return m_pMask != nullptr; }

    bool isVisible(std::int64_t x, std::int64_t row) const {
        return m_clipRegion.holds(x, row) && (!m_pMask || *maskAddress(x, row) != kHidden);
    }

    // Calls paint(address, x, count) for each unbroken run of visible pixels from column `first` to `last` of a row.
    template <class Paint>
    void forEachRun(std::int64_t row, std::int64_t first, std::int64_t last, Paint paint);

    class Rows;

    // Both ends are included, in any order.
    void fillSpan(std::int64_t row, std::int64_t xa, std::int64_t xb, Color color);
    void plotPixel(std::int64_t x, std::int64_t row, Color color);

private:
    enum MaskValue : std::uint8_t { kHidden = 0, kShown = 1, kInContour = 2 };

    std::int64_t maskWidth() const { return std::int64_t{m_clipRegion.right} - m_clipRegion.left + 1; }
    std::uint8_t* maskAddress(std::int64_t x, std::int64_t row) const {
        return m_pMask + (row - m_clipRegion.top) * maskWidth() + (x - m_clipRegion.left);
    }
    void markMaskSpan(std::int64_t row, std::int64_t xa, std::int64_t xb);

    friend class Rows;

    struct Run {
        std::int64_t first, count;
    };
    static constexpr Run kNoColumns = {0, 0};

    // An empty run behind `last` when the mask hides all of these columns.
    Run nextUnmaskedRun(std::int64_t row, std::int64_t first, std::int64_t last) const;

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::size_t m_scanLineSize = 0;
    HvArray<std::uint8_t> m_frameBuffer;
    std::uint8_t* m_pFrame = nullptr;
    ClipRegion m_clipRegion;
    HvArray<std::uint8_t> m_clipMask;  // one byte for each pixel of the clip region
    std::uint8_t* m_pMask = nullptr;   // null while no mask applies
    // The columns that the contour being drawn covers, by row of the mask, so that closing it costs no more than
    // drawing it; and the rows that it covers.
    std::vector<Run> m_contourColumns;
    std::vector<std::int64_t> m_contourRows;
};

// The frame buffer's runs of visible pixels, for loops that write many rows. It holds copies of the buffer's address
// and clip region: as far as the compiler knows, a store through a pixel's address may change any member of the
// buffer, which would then be read again for every row. A Rows serves until the buffer or its clip changes.
class FrameBuffer::Rows {
public:
    explicit Rows(FrameBuffer& frame)
        : m_frame(frame),
          m_pFrame(frame.m_pFrame),
          m_scanLineSize(static_cast<std::int64_t>(frame.m_scanLineSize)),
          m_clipRegion(frame.m_clipRegion),
          m_hasMask(frame.m_pMask != nullptr) {}

    // As FrameBuffer::forEachRun.
    template <class Paint>
    void forEachRun(std::int64_t row, std::int64_t first, std::int64_t last, Paint paint) const {
        first = std::max<std::int64_t>(first, m_clipRegion.left);
        last = std::min<std::int64_t>(last, m_clipRegion.right);
        if (!m_clipRegion.holdsRow(row) || first > last) return;
        if (!m_hasMask) return paint(addressOf(first, row), first, last - first + 1);
        while (first <= last) {
            const Run run = m_frame.nextUnmaskedRun(row, first, last);
            if (run.count > 0) paint(addressOf(run.first, row), run.first, run.count);
            first = run.first + run.count;
        }
    }

private:
    std::uint8_t* addressOf(std::int64_t x, std::int64_t row) const {
        return m_pFrame + row * m_scanLineSize + x * kPixelSize;
    }

    const FrameBuffer& m_frame;
    std::uint8_t* m_pFrame;
    std::int64_t m_scanLineSize;
    ClipRegion m_clipRegion;
    bool m_hasMask;
};

template <class Paint>
void FrameBuffer::forEachRun(std::int64_t row, std::int64_t first, std::int64_t last, Paint paint) {
    Rows(*this).forEachRun(row, first, last, paint);
}

}  // namespace raster
