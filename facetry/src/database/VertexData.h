#pragma once

#include <ge/HvGePoint2d.h>
#include <ge/HvGePoint3d.h>
#include <root/HvArray.h>

#include <span>

namespace Facetry {

struct HvObjVertex {
    HvGePoint3d point;
    double w = 1;
};

struct ParameterVertex {
    HvGePoint2d point;
    double w = 1;
};

// The vertices, with their weights apart: those are kept only once one differs from 1.
class VertexList {
public:
    using value_type = HvObjVertex;

    VertexList() { append({}); }

    std::size_t size() const { return m_points.size(); }
    HvObjVertex operator[](std::size_t index) const {
        return {m_points[index], m_weights.empty() ? 1.0 : m_weights[index]};
    }

    void append(const HvObjVertex& vertex) {
        if (vertex.w != 1 && m_weights.empty()) m_weights.resize(m_points.size(), 1.0);
        m_points.append(vertex.point);
        if (!m_weights.empty()) m_weights.append(vertex.w);
    }

private:
    HvArray<HvGePoint3d> m_points;
    HvArray<double> m_weights;
};

// The lists that entities refer to. Each starts with a dummy and only grows, so a position holds for good. Reading one
// that is out of range, or negative, throws HvError_InvalidIndex.
struct VertexData {
    VertexList vertices;
    HvArray<HvGePoint2d> textureVertices = {HvGePoint2d()};
    HvArray<HvGeVector3d> normals = {HvGeVector3d()};
    HvArray<ParameterVertex> parameterVertices = {ParameterVertex()};
};

// The index list of an entity object, from a flat one.
inline HvArray<std::int32_t> listOf(std::span<const std::int32_t> indices) {
    return {indices.data(), indices.data() + indices.size()};
}

// Whether every index names an element of the list.
template <class List>
bool areInRange(std::span<const std::int32_t> indices, const List& list) {
    return std::ranges::all_of(indices, [&](std::int32_t i) { return static_cast<std::size_t>(i) < list.size(); });
}

// Returns the position of the new element.
template <class List>
std::int32_t appendTo(List& list, const typename List::value_type& element) {
    list.append(element);
    return static_cast<std::int32_t>(list.size() - 1);
}

// Appends the positions that the new elements take to `positions`.
template <class List, class Source>
void appendAll(List& list, std::span<const Source> elements, HvArray<std::int32_t>& positions) {
    positions.reserve(positions.size() + elements.size());
    for (const Source& element : elements) positions.append(appendTo(list, typename List::value_type{element}));
}

}  // namespace Facetry
