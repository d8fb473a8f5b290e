// The seven primitives, and what receives them. A primitive borrows all its data for the length of one call.
#pragma once

#include <ge/HvGeNurbCurve3d.h>
#include <gi/HvCmEntityColor.h>
#include <gi/HvGiRasterImage.h>

#include <span>

// Names a material of a drawing. It is never dereferenced.
class HvDbStub;

using HvGiPoints = std::span<const HvGePoint3d>;

// In the next three, each list is empty or has one entry for each edge, face or vertex.

struct HvGiEdgeData {
    std::span<const std::uint8_t> visibility{};  // 0 hides the edge
};

struct HvGiFaceData {
    std::span<const HvGeVector3d> normals{};
    std::span<HvDbStub* const> materials{};
};

struct HvGiVertexData {
    enum Orientation { kNoOrientation, kCounterClockwise, kClockwise };

    std::span<const HvGeVector3d> normals{};
    std::span<const HvCmEntityColor> trueColors{};
    HvGiPoints mappingCoords{};
    Orientation orientation = kNoOrientation;
};

// Faces that share vertices. The face list holds, for each face, a count and as many vertex indices; a negative count
// starts a hole in the face before it. Edges are numbered in that order too, each leading on from its corner.
struct HvGiShell {
    HvGiPoints vertices{};
    std::span<const std::int32_t> faceList{};
    HvGiEdgeData edgeData{};
    HvGiFaceData faceData{};
    HvGiVertexData vertexData{};
};

// A grid of quadrilaterals. Vertices and faces run row after row. The edges along each row are numbered first, then
// those along each column.
struct HvGiMesh {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    HvGiPoints vertices{};
    HvGiEdgeData edgeData{};
    HvGiFaceData faceData{};
    HvGiVertexData vertexData{};
};

// An image in space. The origin is its lower-left corner; u and v are one pixel long, to the right and up.
struct HV_EXPORT HvGiPlacedImage {
    HvGePoint3d origin{};
    HvGeVector3d u = HvGeVector3d::kXAxis;
    HvGeVector3d v = HvGeVector3d::kYAxis;
    const HvGiRasterImage* image = nullptr;

    // The part shown, in pixels: y runs down, and the centre of the top-left pixel is (0, 0). Two points are opposite
    // corners of a rectangle, and none is the whole image.
    std::span<const HvGePoint2d> boundary{};
    HvGiImageStyle style{};

    // The boundary as a polygon; empty when there are no pixels. A rectangle runs (x0, y0), (x0, y1), (x1, y1), (x1,
    // y0).
    HvArray<HvGePoint2d> outline() const;

    // Where a point of the boundary lies in space. There must be an image.
    HvGePoint3d pointAt(const HvGePoint2d& pixel) const;
};

// The vectorizer checks the lists of a shell or a mesh once, so what lies behind it may trust them.
class HV_EXPORT HvGiConveyorGeometry {
public:
    virtual ~HvGiConveyorGeometry() = default;

    virtual void polylineProc(HvGiPoints points) = 0;
    virtual void polygonProc(HvGiPoints corners) = 0;

    // The size is in pixels; 0 leaves it to the line weight.
    virtual void polypointProc(HvGiPoints points, std::int32_t pointSize) = 0;
    virtual void shellProc(const HvGiShell& shell) = 0;
    virtual void meshProc(const HvGiMesh& mesh) = 0;
    virtual void nurbsProc(const HvGeNurbCurve3d& curve) = 0;
    virtual void rasterImageProc(const HvGiPlacedImage& placed) = 0;
};
