// The entities below an HvObjBrFile, which owns them all. Each enters its owner's ring when it is made.
#pragma once

#include <br/HvIBrEntity.h>

#include "brep/Ring.h"

namespace Facetry {

// Owners and parts name each other, so some must be declared ahead. Ring stores only a pointer,
// which lets a class hold a ring of a type that is not yet complete.
class HvObjBrCoedge;
class HvObjBrFace;
class HvObjBrLoop;
class HvObjBrShell;

// Stands for the body as a whole and has no link to the tree, which is reached through the
// complex.
class HvObjBrBrep : public HvIBrBrep {};

class HvObjBrComplex : public HvIBrComplex {
public:
    HvIBrShell* nextShell(const HvIBrShell* current, HvIBrShell*& out) override;

    Ring<HvObjBrShell> shells;
};

class HvObjBrShell : public HvIBrShell {
public:
    explicit HvObjBrShell(HvObjBrComplex& complex);

    HvIBrComplex* ownerComplex() const override { return &m_complex; }
    HvIBrFace* nextFace(const HvIBrFace* current, HvIBrFace*& out) override;

    Ring<HvObjBrFace> faces;
    // Set by Ring::append and never null from then on: the last shell leads back to the first, so
    // a walk ends on meeting its start, not on null.
    HvObjBrShell* successor = nullptr;

private:
    HvObjBrComplex& m_complex;
};

class HvObjBrFace : public HvIBrFace {
public:
    HvObjBrFace(HvObjBrShell& shell, HvGeNurbSurface surface);

    HvIBrShell* ownerShell() const override { return &m_shell; }
    HvIBrLoop* nextLoop(const HvIBrLoop* current, HvIBrLoop*& out) override;
    bool getSurfaceType(HvBrGeometryType& type) const override;
    bool getSurface(HvGeNurbSurface& surface) const override;

    // The reference lives as long as the face. Edges and vertices evaluate on this one surface.
    const HvGeNurbSurface& geometry() const { return m_surface; }

    Ring<HvObjBrLoop> loops;
    HvObjBrFace* successor = nullptr;

private:
    HvObjBrShell& m_shell;
    HvGeNurbSurface m_surface;
};

class HvObjBrLoop : public HvIBrLoop {
public:
    explicit HvObjBrLoop(HvObjBrFace& face);

    // Returns the concrete class, so that code here reaches geometry() without a cast.
    HvObjBrFace* ownerFace() const override { return &m_face; }
    HvIBrCoedge* nextCoedge(const HvIBrCoedge* current, HvIBrCoedge*& out) override;
    HvIBrCoedge* findCoedge(const HvIBrEdge* edge) const override;
    bool getParamCurve(const HvIBrCoedge* coedge, HvGeNurbCurve2d& curve) const override;

    Ring<HvObjBrCoedge> coedges;
    HvObjBrLoop* successor = nullptr;

private:
    HvObjBrFace& m_face;
};

// Belongs to no ring and knows no owner; it is reached through the edges that end at it.
class HvObjBrVertex : public HvIBrVertex {
public:
    explicit HvObjBrVertex(const HvGePoint3d& point) : m_point(point) {}

    HvGePoint3d getPoint() const override { return m_point; }
    bool getParameter(HvGePoint2d& parameters, const HvIBrLoop* loop) const override;

private:
    HvGePoint3d m_point;
};

// A part of its one coedge, since a single face shares no edge.
class HvObjBrEdge : public HvIBrEdge {
public:
    // Runs while the coedge is still under construction, so it may only keep the reference and not
    // call the coedge.
    HvObjBrEdge(HvObjBrCoedge& coedge, HvObjBrVertex& start, HvObjBrVertex& end)
        : m_coedge(coedge), m_start(start), m_end(end) {}

    // The vertices follow the direction of the loop. Both are the same object when a loop has one
    // stretch.
    HvIBrVertex* getVertex1() const override { return &m_start; }
    HvIBrVertex* getVertex2() const override { return &m_end; }
    HvBrGeometryType getCurveType() const override { return HvBrGeometryType::kSurfaceCurve; }
    std::unique_ptr<HvGeCurve3d> copyCurve() const override;
    // Defined in Topology.cpp, because turning an HvObjBrCoedge into its interface needs the
    // complete class, which comes below.
    HvIBrCoedge* nextCoedge(const HvIBrCoedge* current, HvIBrCoedge*& out) override;

    HvObjBrCoedge& coedge() const { return m_coedge; }

private:
    HvObjBrCoedge& m_coedge;
    HvObjBrVertex& m_start;
    HvObjBrVertex& m_end;
};

class HvObjBrCoedge : public HvIBrCoedge {
public:
    HvObjBrCoedge(HvObjBrLoop& loop, HvGeNurbCurve2d curve, HvObjBrVertex& start, HvObjBrVertex& end);

    HvIBrEdge* getEdge() const override { return m_edge.get(); }
    HvObjBrLoop* ownerLoop() const override { return &m_loop; }
    // No second face meets here, so the coedge is its own neighbour.
    HvIBrCoedge* nextCoedge(const HvIBrCoedge*, HvIBrCoedge*& out) override { return out = this; }

    const HvGeNurbCurve2d& geometry() const { return m_curve; }

    HvObjBrCoedge* successor = nullptr;

private:
    HvObjBrLoop& m_loop;
    HvGeNurbCurve2d m_curve;
    // Owned here and not by the file, so the edge goes when its coedge goes.
    std::unique_ptr<HvObjBrEdge> m_edge;
};

}  // namespace Facetry
