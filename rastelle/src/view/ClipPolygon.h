// A viewport's boundary as the clip mask takes it: contours that neither cross nor touch themselves.
#pragma once

#include <ge/HvGePoint2d.h>
#include <ge/HvGePolygonClip.h>
#include <root/HvArray.h>

// A polygon of the clipper that frees itself.
class ClipPolygon {
public:
    ClipPolygon() = default;
    ~ClipPolygon() { gpc_free_polygon(&m_polygon); }
    ClipPolygon(const ClipPolygon&) = delete;
    ClipPolygon& operator=(const ClipPolygon&) = delete;

    gpc_polygon* get() { return &m_polygon; }
    void swap(ClipPolygon& other) { std::swap(m_polygon, other.m_polygon); }

private:
    gpc_polygon m_polygon{};
};

// The exclusive-or of the contours, each given by its count of points. A point is inside where an odd number of them
// surround it.
void buildClipPolygon(const HvArray<std::int32_t>& counts, const HvArray<HvGePoint2d>& points, ClipPolygon& result);

void polygonToContours(const gpc_polygon& polygon, HvArray<std::int32_t>& counts, HvArray<HvGePoint2d>& points);
