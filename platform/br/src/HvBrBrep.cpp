/*
 * Turns the ring walks of the entity interfaces into arrays. Each method hands walk an owner and
 * the operation that steps through its ring, and walk calls it until the ring closes. A null file
 * gives an empty array.
 */
#include <br/HvBrBrep.h>

namespace {

// For a ring of A, B and C, the calls get null, A, B and C as current and answer A, B, C and A;
// the second A ends the walk and is not appended.
template <class Element, class Owner, class Result>
HvArray<Element*> walk(Owner* owner, Result (Owner::*next)(const Element*, Element*&)) {
    HvArray<Element*> ring;
    while (owner) {
        // Null again in each round, so that the operation steps on from current and not from out.
        Element* found = nullptr;
        (owner->*next)(ring.empty() ? nullptr : ring.back(), found);
        // A null answer ends an empty ring. Only the first element is compared, so a ring that
        // never returns to it would not end.
        if (!found || (!ring.empty() && found == ring.front())) break;
        ring.append(found);
    }
    return ring;
}

}  // namespace

// Naming the element type picks the matching overload of HvIBrFile::next.
HvArray<HvIBrBrep*> HvBrBrep::bodies() const { return walk<HvIBrBrep>(m_file, &HvIBrFile::next); }
HvArray<HvIBrComplex*> HvBrBrep::complexes() const { return walk<HvIBrComplex>(m_file, &HvIBrFile::next); }
HvArray<HvIBrShell*> HvBrBrep::shells() const { return walk<HvIBrShell>(m_file, &HvIBrFile::next); }
HvArray<HvIBrFace*> HvBrBrep::faces() const { return walk<HvIBrFace>(m_file, &HvIBrFile::next); }
HvArray<HvIBrEdge*> HvBrBrep::edges() const { return walk<HvIBrEdge>(m_file, &HvIBrFile::next); }
HvArray<HvIBrVertex*> HvBrBrep::vertices() const { return walk<HvIBrVertex>(m_file, &HvIBrFile::next); }

HvArray<HvIBrShell*> HvBrBrep::shellsOf(HvIBrComplex& complex) { return walk(&complex, &HvIBrComplex::nextShell); }
HvArray<HvIBrFace*> HvBrBrep::facesOf(HvIBrShell& shell) { return walk(&shell, &HvIBrShell::nextFace); }
HvArray<HvIBrLoop*> HvBrBrep::loopsOf(HvIBrFace& face) { return walk(&face, &HvIBrFace::nextLoop); }
HvArray<HvIBrCoedge*> HvBrBrep::coedgesOf(HvIBrLoop& loop) { return walk(&loop, &HvIBrLoop::nextCoedge); }
HvArray<HvIBrCoedge*> HvBrBrep::coedgesOf(HvIBrEdge& edge) { return walk(&edge, &HvIBrEdge::nextCoedge); }
