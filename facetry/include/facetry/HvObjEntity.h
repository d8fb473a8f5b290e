// The elements of an OBJ scene: plain records, owned by their group or database.
//
// An index is a position in a list of the database. Position 0 holds a dummy, so the numbers of a file stand as they
// are. Nothing here is checked: an index may name no element, and the lists of a face may differ in length.
#pragma once

#include <facetry/HvMtl.h>

#include <cstdint>
#include <memory>

namespace Facetry {

class HvObjBrFile;

using HvObjIndices = HvArray<std::int32_t>;

// What a file's index becomes when it lies beyond the range of 32 bits: a position that no list has.
constexpr std::int32_t kIndexBeyondRange = INT32_MIN;

enum eOBJEntType : std::int32_t {
    kObjPoints = 1,
    kObjPolyline = 2,
    kObjFace = 3,
    kObjCurve = 4,
    kObjCurve2D = 5,
    kObjSurface = 6,
};

// Only B-splines are ever stored.
enum class HvObjFreeFormType : std::int32_t { kBSpline = 0, kBezier = 1, kCardinal = 2, kTaylor = 3, kOther = 4 };

struct FACETRY_EXPORT HvObjEntity {
    virtual ~HvObjEntity();
    virtual eOBJEntType type() const = 0;

    static void* operator new(std::size_t size) { return hvrxAlloc(size); }
    static void operator delete(void* block) { hvrxFree(block); }
};

struct FACETRY_EXPORT HvObjGeomEntity : HvObjEntity {
    HvObjIndices vertexIndices;
    std::uint32_t line = 0;  // where the entity's statement starts in the file that it was read from, from 1; or 0
};

struct FACETRY_EXPORT HvObjTextureEntity : HvObjGeomEntity {
    HvObjIndices textureIndices;
    HvMtlPtr material;  // only faces are given one
};

struct FACETRY_EXPORT HvObjNormalEntity : HvObjTextureEntity {
    HvObjIndices normalIndices;
};

struct FACETRY_EXPORT HvObjPoints : HvObjGeomEntity {
    eOBJEntType type() const override;
};

struct FACETRY_EXPORT HvObjPolyline : HvObjTextureEntity {
    eOBJEntType type() const override;
};

struct FACETRY_EXPORT HvObjFace : HvObjNormalEntity {
    eOBJEntType type() const override;
};

// What curves and surfaces have in common.
struct FACETRY_EXPORT HvObjFreeForm {
    HvObjFreeFormType freeFormType = HvObjFreeFormType::kBSpline;
    bool isRational = false;
    HvArray<double> weights;  // the w of each control point; empty in a curve that comes from a drawing
};

// A curve in model space, whose control points are its vertices.
struct FACETRY_EXPORT HvObjCurve : HvObjGeomEntity, HvObjFreeForm {
    eOBJEntType type() const override;

    std::uint8_t degree = 0;
    double u0 = 0;
    double u1 = 0;
    HvArray<double> knots;
};

// A curve in the parameter space of a surface, whose control points are parameter vertices.
struct FACETRY_EXPORT HvObjCurve2D : HvObjEntity, HvObjFreeForm {
    eOBJEntType type() const override;

    std::uint8_t degree = 0;
    HvArray<double> knots;
    HvObjIndices controlPointIndices;
};

// A closed boundary on a surface, made of stretches of the database's 2-D curves.
struct HvObjLoop {
    enum Kind : std::int32_t { kTrim = 0, kHole = 1 };

    struct Segment {
        double u0 = 0;
        double u1 = 0;
        std::int32_t curveIndex = 0;
    };

    Kind kind = kTrim;
    HvArray<Segment> segments;
};

// A surface whose control points are its vertices, with u varying fastest.
struct FACETRY_EXPORT HvObjSurface : HvObjNormalEntity, HvObjFreeForm {
    eOBJEntType type() const override;

    std::uint8_t degreeU = 0;
    std::uint8_t degreeV = 0;
    double s0 = 0;  // the range of u
    double s1 = 0;
    double t0 = 0;  // the range of v
    double t1 = 0;
    HvArray<double> knotsU;
    HvArray<double> knotsV;
    HvArray<HvObjLoop> loops;
    std::shared_ptr<HvObjBrFile> brepCache;  // made by HvObjDb::buildBrep; copies of the surface share it
};

}  // namespace Facetry
