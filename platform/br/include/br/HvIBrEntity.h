// What a module implements to show a body to the platform as a boundary representation.
//
// Entities point to each other with plain pointers; their maker owns them all. The next... operations walk a ring: with
// a null `current` they give its first element, and otherwise the one after `out`, or after `current` when `out` is
// null. They store their answer in `out` and return it. A walk is over when its first element comes back.
#pragma once

#include <ge/HvGeNurbCurve2d.h>
#include <ge/HvGeNurbSurface.h>
#include <root/HvResult.h>

#include <memory>

class HvIBrCoedge;
class HvIBrFace;
class HvIBrLoop;
class HvIBrShell;

enum class HvBrGeometryType : std::int32_t { kNurbSurface = 49, kSurfaceCurve = 56 };

// An interface without data: whether an entity may be copied is for the class that implements it to say.
class HV_EXPORT HvIBrEntity {
public:
    virtual ~HvIBrEntity() = default;

protected:
    HvIBrEntity() = default;
    HvIBrEntity(const HvIBrEntity&) = default;
    HvIBrEntity& operator=(const HvIBrEntity&) = default;
};

class HV_EXPORT HvIBrVertex : public HvIBrEntity {
public:
    virtual HvGePoint3d getPoint() const = 0;

    // Where the point lies on the surface of the loop's face. False for a loop of another maker.
    virtual bool getParameter(HvGePoint2d& parameters, const HvIBrLoop* loop) const = 0;
};

// The stretch of a curve between two vertices. The curve may run on beyond them.
class HV_EXPORT HvIBrEdge : public HvIBrEntity {
public:
    virtual HvIBrVertex* getVertex1() const = 0;
    virtual HvIBrVertex* getVertex2() const = 0;
    virtual HvBrGeometryType getCurveType() const = 0;
    virtual std::unique_ptr<HvGeCurve3d> copyCurve() const = 0;
    virtual HvIBrCoedge* nextCoedge(const HvIBrCoedge* current, HvIBrCoedge*& out) = 0;

    HvResult getCurve(std::unique_ptr<HvGeCurve3d>& curve) const {
        curve = copyCurve();
        return curve ? eOk : eEdgeWithoutCurve;
    }
};

// The use of an edge by one loop.
class HV_EXPORT HvIBrCoedge : public HvIBrEntity {
public:
    virtual HvIBrEdge* getEdge() const = 0;
    virtual HvIBrLoop* ownerLoop() const = 0;

    // Walks the coedges that share the edge.
    virtual HvIBrCoedge* nextCoedge(const HvIBrCoedge* current, HvIBrCoedge*& out) = 0;
};

class HV_EXPORT HvIBrLoop : public HvIBrEntity {
public:
    virtual HvIBrFace* ownerFace() const = 0;
    virtual HvIBrCoedge* nextCoedge(const HvIBrCoedge* current, HvIBrCoedge*& out) = 0;

    // Only a loop without edges has vertices of its own.
    virtual HvIBrVertex* nextVertex(const HvIBrVertex*, HvIBrVertex*& out) { return out = nullptr; }

    // Null when the loop does not use the edge.
    virtual HvIBrCoedge* findCoedge(const HvIBrEdge* edge) const = 0;

    // The coedge's curve in the parameters of the face. False, or null, when it has none.
    virtual bool getParamCurve(const HvIBrCoedge* coedge, HvGeNurbCurve2d& curve) const = 0;
    std::unique_ptr<HvGeNurbCurve2d> copyParamCurve(const HvIBrCoedge* coedge) const {
        auto curve = std::make_unique<HvGeNurbCurve2d>();
        return getParamCurve(coedge, *curve) ? std::move(curve) : nullptr;
    }
};

// Connected shells.
class HV_EXPORT HvIBrComplex : public HvIBrEntity {
public:
    virtual HvIBrShell* nextShell(const HvIBrShell* current, HvIBrShell*& out) = 0;
};

class HV_EXPORT HvIBrShell : public HvIBrEntity {
public:
    virtual HvIBrComplex* ownerComplex() const = 0;
    virtual HvIBrFace* nextFace(const HvIBrFace* current, HvIBrFace*& out) = 0;
};

class HV_EXPORT HvIBrFace : public HvIBrEntity {
public:
    virtual HvIBrShell* ownerShell() const = 0;
    virtual HvIBrLoop* nextLoop(const HvIBrLoop* current, HvIBrLoop*& out) = 0;
    virtual bool getSurfaceType(HvBrGeometryType& type) const = 0;

    // False, or null, when the face has no surface.
    virtual bool getSurface(HvGeNurbSurface& surface) const = 0;
    std::unique_ptr<HvGeNurbSurface> copySurface() const {
        auto surface = std::make_unique<HvGeNurbSurface>();
        return getSurface(*surface) ? std::move(surface) : nullptr;
    }
};

// A body.
class HV_EXPORT HvIBrBrep : public HvIBrEntity {};

// The root, which walks all entities of each kind. Of `current` it may heed only whether it is null, so two walks of
// one kind cannot nest.
class HV_EXPORT HvIBrFile : public HvIBrEntity {
public:
    virtual void next(const HvIBrBrep* current, HvIBrBrep*& out) = 0;
    virtual void next(const HvIBrComplex* current, HvIBrComplex*& out) = 0;
    virtual void next(const HvIBrShell* current, HvIBrShell*& out) = 0;
    virtual void next(const HvIBrFace* current, HvIBrFace*& out) = 0;
    virtual void next(const HvIBrEdge* current, HvIBrEdge*& out) = 0;
    virtual void next(const HvIBrVertex* current, HvIBrVertex*& out) = 0;

    // This HvIBrFile, as HvBrBrep::set takes it.
    virtual void* getIBr() = 0;
};
