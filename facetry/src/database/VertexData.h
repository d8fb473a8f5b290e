#pragma once

#include <ge/HvGePoint2d.h>
#include <ge/HvGePoint3d.h>
#include <root/HvArray.h>

namespace Facetry {

struct HvObjVertex {
    HvGePoint3d point;
    double w = 1;
};

struct ParameterVertex {
    HvGePoint2d point;
    double w = 1;
};

// The lists that entities refer to. Each starts with a dummy and only grows, so a position holds for good. Reading one
// that is out of range, or negative, throws HvError_InvalidIndex.
struct VertexData {
    HvArray<HvObjVertex> vertices = {HvObjVertex()};
    HvArray<HvGePoint2d> textureVertices = {HvGePoint2d()};
    HvArray<HvGeVector3d> normals = {HvGeVector3d()};
    HvArray<ParameterVertex> parameterVertices = {ParameterVertex()};
};

// Whether every index names an element of the list.
template <class Element>
bool areInRange(std::span<const std::int32_t> indices, const HvArray<Element>& list) {
    return std::ranges::all_of(indices, [&](std::int32_t i) { return static_cast<std::size_t>(i) < list.size(); });
}

// Returns the position of the new element.
template <class Element>
std::int32_t appendTo(HvArray<Element>& list, const Element& element) {
    list.append(element);
    return static_cast<std::int32_t>(list.size() - 1);
}

// Appends the positions that the new elements take to `positions`.
template <class Element, class Source>
void appendAll(HvArray<Element>& list, std::span<const Source> elements, HvArray<std::int32_t>& positions) {
    positions.reserve(positions.size() + elements.size());
    for (const Source& element : elements) positions.append(appendTo(list, Element{element}));
}

}  // namespace Facetry
