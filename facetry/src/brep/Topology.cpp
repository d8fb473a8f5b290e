/*
 * Links the entities into their owners' rings and answers questions about geometry from the
 * surface of the face and the parameter curve of each coedge. Constructors do the linking, so
 * entities appear in the order in which they are made, and must keep their address afterwards.
 * Queries that take an interface pointer first check that it is an entity of this kind.
 */
#include "brep/Topology.h"

#include <ge/HvGeSurfaceCurve2dTo3d.h>

namespace Facetry {

HvIBrShell* HvObjBrComplex::nextShell(const HvIBrShell* current, HvIBrShell*& out) { return shells.next(current, out); }

HvObjBrShell::HvObjBrShell(HvObjBrComplex& complex) : m_complex(complex) { complex.shells.append(*this); }

HvIBrFace* HvObjBrShell::nextFace(const HvIBrFace* current, HvIBrFace*& out) { return faces.next(current, out); }

HvObjBrFace::HvObjBrFace(HvObjBrShell& shell, HvGeNurbSurface surface) : m_shell(shell), m_surface(std::move(surface)) {
    shell.faces.append(*this);
}

HvIBrLoop* HvObjBrFace::nextLoop(const HvIBrLoop* current, HvIBrLoop*& out) { return loops.next(current, out); }

bool HvObjBrFace::getSurfaceType(HvBrGeometryType& type) const {
    type = HvBrGeometryType::kNurbSurface;
    return true;
}

bool HvObjBrFace::getSurface(HvGeNurbSurface& surface) const {
    surface = m_surface;
    return true;
}

HvObjBrLoop::HvObjBrLoop(HvObjBrFace& face) : m_face(face) { face.loops.append(*this); }

HvIBrCoedge* HvObjBrLoop::nextCoedge(const HvIBrCoedge* current, HvIBrCoedge*& out) {
    return coedges.next(current, out);
}

HvIBrCoedge* HvObjBrLoop::findCoedge(const HvIBrEdge* edge) const {
    const auto* own = dynamic_cast<const HvObjBrEdge*>(edge);
    // Null for an edge of another maker and for an edge of another loop.
    return own && own->coedge().ownerLoop() == this ? &own->coedge() : nullptr;
}

bool HvObjBrLoop::getParamCurve(const HvIBrCoedge* coedge, HvGeNurbCurve2d& curve) const {
    const auto* own = dynamic_cast<const HvObjBrCoedge*>(coedge);
    // When the result is false, the caller's curve is left as it was.
    if (own) curve = own->geometry();
    return own != nullptr;
}

bool HvObjBrVertex::getParameter(HvGePoint2d& parameters, const HvIBrLoop* loop) const {
    const auto* own = dynamic_cast<const HvObjBrLoop*>(loop);
    // A vertex knows no face, so the loop supplies the surface on which its parameters are sought.
    if (own) parameters = own->ownerFace()->geometry().paramOf(m_point);
    return own != nullptr;
}

std::unique_ptr<HvGeCurve3d> HvObjBrEdge::copyCurve() const {
    // Each call makes a new curve in space, which the caller owns.
    return std::make_unique<HvGeSurfaceCurve2dTo3d>(m_coedge.geometry(), m_coedge.ownerLoop()->ownerFace()->geometry());
}

HvIBrCoedge* HvObjBrEdge::nextCoedge(const HvIBrCoedge*, HvIBrCoedge*& out) { return out = &m_coedge; }

HvObjBrCoedge::HvObjBrCoedge(HvObjBrLoop& loop, HvGeNurbCurve2d curve, HvObjBrVertex& start, HvObjBrVertex& end)
    : m_loop(loop), m_curve(std::move(curve)), m_edge(std::make_unique<HvObjBrEdge>(*this, start, end)) {
    // Comes last, so that the ring takes in a coedge whose curve and edge are already there.
    loop.coedges.append(*this);
}

}  // namespace Facetry
