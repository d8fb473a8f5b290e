#pragma once

#include <gdi/Gdi.h>

#include "raster/FrameBuffer.h"

// Shows the whole picture at the window's origin. Without a window, or on any failure, nothing happens.
void copyToWindow(const raster::FrameBuffer& frame, HDC windowContext);
