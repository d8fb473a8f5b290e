// The files of a grid-interpolation transformation, and the table of their formats.
//
// A point is longitude and latitude in degrees, positive east and north, and an ellipsoidal height in metres. A file is
// read whole when it is opened and never changes afterwards: look-ups allocate nothing, and threads may share it. NTv2
// alone reads its sub-grids' tables when it is opened and each sub-grid's shifts when a point first needs them, once
// for all threads: that first look-up reads the file and allocates.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/support/Error.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gridfile/GridCell.h"

// When an iterative inverse stops. Degrees.
struct IterationLimits {
    double errorValue = 0;        // a larger miss after the last iteration is a failure
    double convergenceValue = 0;  // a miss up to this ends the iteration
    int maxIterations = 0;
};

// The data of one grid file, in whatever format.
class GridShift {
public:
    virtual ~GridShift() = default;

    // The spacing of the nodes at the point, which holds source coordinates when asked for the forward shift and target
    // coordinates for the inverse; 0 when the file does not cover it. No format tells the two apart.
    virtual double density(const double ll[3], Direction direction) const = 0;

    // Each answers kGridOk; a positive value for a point that is not covered or an inverse that only came near; or
    // kGridFailed. All of `out` is written, and it may be `in`. Unless the answer is kGridOk it is the input, except
    // that FRGEO's forward applies its mean translation outside the grid. The 2D forms copy the height.
    virtual int forward2D(double out[3], const double in[3]) const = 0;
    virtual int inverse2D(double out[3], const double in[3]) const = 0;
    virtual int forward3D(double out[3], const double in[3]) const { return forward2D(out, in); }
    virtual int inverse3D(double out[3], const double in[3]) const { return inverse2D(out, in); }
};

struct cs_GridFileObject_ {
    std::string path;  // see resolveGridPath
    IterationLimits limits;
    double densityOverride = 0;                        // reported in place of the file's own density, unless 0
    std::uint32_t flags = 0;                           // for the format's reader
    std::unique_ptr<const GridShift> shift = nullptr;  // set by the format's init
};

struct cs_GridFormatRow_ {
    const char* key;
    int (*init)(cs_GridFileObject_& file);                      // 0, or -1 with the error posted
    void (*check)(const std::string& path, ErrorList& errors);  // a quick look at the file; see resolveGridPath
    GridFormat code;
    bool reentrant;  // may run without the engine lock
    std::uint32_t epsgMethod;
    const char* description;
};

// Null for a code that names no format.
const cs_GridFormatRow_* findGridFormat(GridFormat code);
