// The statements that the writer of a database and the exporter of a drawing both write.
#pragma once

#include <facetry/HvMtl.h>

#include "database/VertexData.h"
#include "text/TextWriter.h"

namespace Facetry {

inline void writeRecord(TextWriter& out, const HvGePoint3d& p) { out.writeLine("v", p.x, p.y, p.z); }
inline void writeRecord(TextWriter& out, const HvGePoint2d& p) { out.writeLine("vt", p.x, p.y); }
inline void writeRecord(TextWriter& out, const HvGeVector3d& n) { out.writeLine("vn", n.x, n.y, n.z); }
inline void writeRecord(TextWriter& out, const ParameterVertex& v) { out.writeLine("vp", v.point.x, v.point.y, v.w); }

inline void writeRecord(TextWriter& out, const HvObjVertex& v) {
    out.writeLine("v", v.point.x, v.point.y, v.point.z, v.w);
}

// One of " v", " v/vt", " v//vn" and " v/vt/vn": a number that is 0 is left out.
inline void writeCorner(TextWriter& out, std::uint32_t vertex, std::uint32_t texture, std::uint32_t normal) {
    out << ' ' << vertex;
    if (texture != 0 || normal != 0) out << '/';
    if (texture != 0) out << texture;
    if (normal != 0) out << '/' << normal;
}

inline void writeMaterialUse(TextWriter& out, const HvMtl* material) {
    out.writeLine("usemtl", material ? material->name() : L"HV_Plain_White");
}

template <class... Degrees>
void writeSplineType(TextWriter& out, bool isRational, Degrees... degrees) {
    out.writeLine(isRational ? "cstype rat bspline" : "cstype bspline");
    out.writeLine("deg", degrees...);
}

inline void writeKnots(TextWriter& out, char direction, std::span<const double> knots) {
    out << "parm " << direction;
    for (const double knot : knots) out << ' ' << knot;
    out << kLineEnd;
}

}  // namespace Facetry
