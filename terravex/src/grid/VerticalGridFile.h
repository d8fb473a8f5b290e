// The geoid files of a vertical grid-interpolation transformation, and the table of their formats.
#pragma once

#include "grid/GridFile.h"

// Heights N of the geoid above the ellipsoid, in metres. Immutable, so threads may share it.
class Geoid {
public:
    virtual ~Geoid() = default;

    // The spacing of the nodes at the point, in degrees; 0 when the file does not cover it.
    virtual double density(const double ll[3]) const = 0;

    // Each answers kGridOk, kGridOutside or kGridFailed, and writes its result only with kGridOk.
    virtual int geoidHeight(double& height, const double ll[3]) const = 0;
    int forward(const double in[3], double& height) const { return add(-1, in, height); }  // H = h - N
    int inverse(const double in[3], double& height) const { return add(1, in, height); }   // h = H + N

private:
    int add(double sign, const double in[3], double& height) const {
        double separation;
        const int status = geoidHeight(separation, in);
        if (status == kGridOk) height = in[2] + sign * separation;
        return status;
    }
};

struct cs_VGridFileObject_ {
    std::string path;  // see resolveGridPath
    double densityOverride = 0;
    std::unique_ptr<const Geoid> geoid = nullptr;  // set by the format's init
};

// As cs_GridFormatRow_.
struct VerticalGridFormatRow {
    const char* key;
    int (*init)(cs_VGridFileObject_& file);
    void (*check)(const std::string& path, ErrorList& errors);
    VerticalGridFormat code;
    const char* description;
};

// Null for a code that names no format.
const VerticalGridFormatRow* findVerticalGridFormat(VerticalGridFormat code);
