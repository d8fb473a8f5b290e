// The exclusive-or of two regions of the plane, to 1/1024 of a unit: it is meant for pixels.
#pragma once

#include <alloc/HvAlloc.h>

struct gpc_vertex {
    double x, y;
};

struct gpc_vertex_list {
    int num_vertices = 0;
    gpc_vertex* vertex = nullptr;
};

// A point is inside when an odd number of contours surround it.
struct gpc_polygon {
    int num_contours = 0;
    int* hole = nullptr;  // for each contour of a result; not read in an operand
    gpc_vertex_list* contour = nullptr;
};

enum gpc_op { GPC_XOR };

// Either operand may be empty, and may borrow its memory from anywhere. No contour of the result crosses or touches
// itself. `result` is overwritten, and must be given to gpc_free_polygon.
HV_EXPORT void gpc_polygon_clip(gpc_op operation, const gpc_polygon* subject, const gpc_polygon* clip,
                                gpc_polygon* result);

// Leaves the polygon empty.
HV_EXPORT void gpc_free_polygon(gpc_polygon* polygon);
