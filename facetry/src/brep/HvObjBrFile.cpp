/*
 * Derives the flat lists of shells, faces, edges and vertices from the tree below the complex. The
 * lists hold plain pointers to entities that the file owns, so they are formed after the tree is
 * complete and emptied together with it.
 */
#include <br/HvBrBrep.h>
#include <facetry/HvObjBrFile.h>

#include <map>

namespace Facetry {
namespace {

// Points sorted along a direction that no model favours, so that equal ones are found among a few neighbours.
class PlaceSet {
public:
    // False when an equal point is there already.
    bool insert(const HvGePoint3d& point) {
        constexpr HvGeVector3d kDirection(0.2718281828, 0.3141592654, 0.1618033989);
        constexpr double kRounding = 1e-15;
        const double key = point.asVector().dotProduct(kDirection);
        // The direction is about 0.45 long, so the keys of two points differ by less than their
        // distance, and a reach of gTol misses no equal point. The second term covers rounding,
        // which grows with the coordinates: at 1e6 it adds 1e-9.
        const double reach = gTol + kRounding * std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
        const bool isNew = std::none_of(m_points.lower_bound(key - reach), m_points.upper_bound(key + reach),
                                        [&](const auto& entry) { return entry.second.isEqualTo(point); });
        if (isNew) m_points.emplace(key, point);
        return isNew;
    }

private:
    std::multimap<double, HvGePoint3d> m_points;
};

}  // namespace

void HvObjBrFile::formEntityList() {
    m_shells = {m_complex ? HvBrBrep::shellsOf(*m_complex) : HvArray<HvIBrShell*>()};
    m_faces = {};
    m_edges = {};
    m_vertices = {};
    for (HvIBrShell* shell : m_shells.entities) m_faces.entities.appendAll(HvBrBrep::facesOf(*shell));
    for (HvIBrFace* face : m_faces.entities) {
        for (HvIBrLoop* loop : HvBrBrep::loopsOf(*face)) {
            for (HvIBrCoedge* coedge : HvBrBrep::coedgesOf(*loop)) m_edges.entities.append(coedge->getEdge());
        }
    }
    PlaceSet places;
    for (const HvIBrEdge* edge : m_edges.entities) {
        for (HvIBrVertex* vertex : {edge->getVertex1(), edge->getVertex2()}) {
            // Neighbouring edges share a vertex, and separate vertices may lie at one place; the
            // first one met stands for them all.
            if (places.insert(vertex->getPoint())) m_vertices.entities.append(vertex);
        }
    }
}

void HvObjBrFile::clearEntityList() {
    m_body = nullptr;
    m_complex = nullptr;
    m_shells = {};
    m_faces = {};
    m_edges = {};
    m_vertices = {};
    m_owned.reset();
}

}  // namespace Facetry
