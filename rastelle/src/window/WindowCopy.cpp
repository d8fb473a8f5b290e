/*
 * Copies the frame's rows into a temporary bitmap and blits that to the window.
 */
#include "window/WindowCopy.h"

#include "window/DibSection.h"

void copyToWindow(const raster::FrameBuffer& frame, HDC windowContext) {
    if (!windowContext) return;
    const DibSection bitmap(frame.width(), frame.height(), windowContext);
    if (!bitmap.pixels()) return;
    // One copy does for all rows, because both sides pad them alike.
    std::memcpy(bitmap.pixels(), frame.scanLines(), frame.scanLineSize() * frame.height());
    BitBlt(windowContext, 0, 0, frame.width(), frame.height(), bitmap.context(), 0, 0);
}
