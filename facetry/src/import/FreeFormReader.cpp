/*
 * Builds B-spline curves, parameter-space curves and surfaces over several statements and hands
 * each finished one to the database. Type, rational flag and degrees are kept between lines and
 * copied into the next shape, so they have to be read before it. The shape then waits in m_entity
 * or m_curve2d while knots and loops are added, until readEnd gives it away. With m_swapUV set,
 * points, degrees, ranges and knots are exchanged as they are read, but the control net only at
 * the end.
 */
#include "import/FreeFormReader.h"

#include "import/CornerReader.h"

#include <limits>

namespace Facetry {
namespace {

using Type = HvObjFreeFormType;

// An entity keeps its degree in a byte: one that does not fit is taken as none, as 0 is, not as its low byte.
bool isDegree(std::int32_t degree) { return degree > 0 && degree <= std::numeric_limits<std::uint8_t>::max(); }

// Only the beginning of the word counts, in any case. What matches nothing becomes kOther, which
// startEntity refuses.
Type typeNamed(std::string_view word) {
    if (startsWithNoCase(word, "bspline")) return Type::kBSpline;
    if (startsWithNoCase(word, "bezier")) return Type::kBezier;
    if (startsWithNoCase(word, "cardinal")) return Type::kCardinal;
    return startsWithNoCase(word, "taylor") ? Type::kTaylor : Type::kOther;
}

// False when a control point is missing.
template <class List>
bool takeWeights(HvObjFreeForm& shape, const HvObjIndices& indices, const List& vertices) {
    // The indices come unchecked from the text and are used as subscripts below, so the whole list
    // is tested before the first weight is taken.
    if (!areInRange(indices, vertices)) return false;
    for (const std::int32_t index : indices) shape.weights.append(vertices[index].w);
    return true;
}

// From rows of `countV` to rows of `countU`. A list that does not fit the net stays as it is.
template <class Element>
void transpose(HvArray<Element>& net, std::size_t countU, std::size_t countV) {
    if (net.size() != countU * countV) return;
    HvArray<Element> transposed;
    // With countU 2 and countV 3, the net a b c d e f becomes a d b e c f.
    for (std::size_t v = 0; v < countV; ++v) {
        for (std::size_t u = 0; u < countU; ++u) transposed.append(net[u * countV + v]);
    }
    net = std::move(transposed);
}

// The degrees and knots are exchanged already, but only they tell the shape of the net.
void transposeControlNet(HvObjSurface& surface) {
    // A B-spline has as many control points as knots less the degree less one: 8 knots of degree 3
    // give 4 points. The sizes are unsigned, so with too few knots the subtractions below would
    // wrap around.
    if (surface.knotsU.size() <= surface.degreeU + 1u || surface.knotsV.size() <= surface.degreeV + 1u) return;
    const std::size_t countU = surface.knotsU.size() - surface.degreeU - 1;
    const std::size_t countV = surface.knotsV.size() - surface.degreeV - 1;
    transpose(surface.weights, countU, countV);
    for (HvObjIndices* list : {&surface.vertexIndices, &surface.textureIndices, &surface.normalIndices}) {
        transpose(*list, countU, countV);
    }
}

}  // namespace

bool FreeFormReader::readParameterVertex(Tokens tokens) {
    const auto uv = tokens.nextReals<2>();
    if (!uv) return false;
    auto [u, v] = *uv;
    if (m_swapUV) std::swap(u, v);
    m_database.vertexData().parameterVertices.append({{u, v}, tokens.nextRealOr(1)});
    return true;
}

// A line without "rat" clears the flag of the line before. "rat" with no word after it sets the
// flag and keeps the type.
void FreeFormReader::readType(Tokens tokens) {
    if (tokens.done()) return;
    m_isRational = tokens.peekToken() == "rat";
    if (m_isRational) tokens.nextToken();
    if (!tokens.done()) m_type = typeNamed(tokens.nextToken());
}

// A missing number keeps its old value: "deg 3" after "deg 2 2" leaves 3 and 2. The range is
// tested when a shape starts.
void FreeFormReader::readDegrees(Tokens tokens) {
    if (!tokens.done()) m_degreeU = tokens.nextInteger();
    if (!tokens.done()) m_degreeV = tokens.nextInteger();
}

// Whether a B-spline may follow. A start of any known type discards what was left unclosed.
bool FreeFormReader::startEntity(bool hasDegrees) {
    if (!hasDegrees || m_type == Type::kOther) return false;
    m_entity.reset();
    return m_type == Type::kBSpline;
}

// Fills in what curves and surfaces share. If a control point is missing, the shape is destroyed
// here and m_entity stays null, as startEntity left it.
template <class Entity>
void FreeFormReader::holdIfComplete(std::unique_ptr<Entity> entity, Tokens controlPoints, std::uint32_t line) {
    const VertexData& data = m_database.vertexData();
    entity->isRational = m_isRational;
    entity->line = line;
    CornerReader(data).read(controlPoints, *entity);
    if (takeWeights(*entity, entity->vertexIndices, data.vertices)) m_entity = std::move(entity);
}

void FreeFormReader::readCurve(Tokens tokens, std::uint32_t line) {
    const auto range = tokens.nextReals<2>();
    // startEntity stands first so that it discards the pending shape even when the range is
    // missing.
    if (!startEntity(isDegree(m_degreeU)) || !range) return;
    auto curve = std::make_unique<HvObjCurve>();
    curve->degree = static_cast<std::uint8_t>(m_degreeU);
    std::tie(curve->u0, curve->u1) = std::tuple_cat(*range);
    holdIfComplete(std::move(curve), tokens, line);
}

void FreeFormReader::readSurface(Tokens tokens, std::uint32_t line) {
    const auto ranges = tokens.nextReals<4>();
    if (!startEntity(isDegree(m_degreeU) && isDegree(m_degreeV)) || !ranges) return;
    auto surface = std::make_unique<HvObjSurface>();
    surface->degreeU = static_cast<std::uint8_t>(m_degreeU);
    surface->degreeV = static_cast<std::uint8_t>(m_degreeV);
    std::tie(surface->s0, surface->s1, surface->t0, surface->t1) = std::tuple_cat(*ranges);
    // Knots are still to come and are exchanged by knotsFor. The control net has to wait for them,
    // since its row length follows from their number.
    if (m_swapUV) {
        std::swap(surface->degreeU, surface->degreeV);
        std::swap(surface->s0, surface->t0);
        std::swap(surface->s1, surface->t1);
    }
    holdIfComplete(std::move(surface), tokens, line);
}

// False here ends the import, unlike in readCurve: for an empty line, an unusable degree, a type
// other than B-spline or a missing parameter vertex.
bool FreeFormReader::readCurve2d(Tokens tokens) {
    if (tokens.done() || !isDegree(m_degreeU)) return false;
    m_curve2d.reset();
    if (m_type != Type::kBSpline) return false;

    const HvArray<ParameterVertex>& vertices = m_database.vertexData().parameterVertices;
    HvObjCurve2D curve;
    curve.isRational = m_isRational;
    curve.degree = static_cast<std::uint8_t>(m_degreeU);
    for (; !tokens.done(); tokens.nextToken()) curve.controlPointIndices.append(tokens.nextSlashField(vertices.size()));
    if (!takeWeights(curve, curve.controlPointIndices, vertices)) return false;
    m_curve2d = std::move(curve);
    return true;
}

// Null when nothing pending has that direction.
HvArray<double>* FreeFormReader::knotsFor(bool isU) {
    // With the swap on, "u" gives true != true, which is false, and so selects knotsV.
    if (auto* surface = pending<HvObjSurface>()) return isU != m_swapUV ? &surface->knotsU : &surface->knotsV;
    if (!isU) return nullptr;
    if (auto* curve = pending<HvObjCurve>()) return &curve->knots;
    return m_curve2d ? &m_curve2d->knots : nullptr;
}

// Knots are appended, so several lines can fill one list. Any other direction word drops the
// pending entity.
void FreeFormReader::readKnots(Tokens tokens) {
    const std::string_view direction = tokens.nextToken();
    if (direction != "u" && direction != "v") {
        m_entity.reset();
    } else if (HvArray<double>* knots = knotsFor(direction == "u")) {
        while (!tokens.done()) knots->append(tokens.nextReal());
    }
}

void FreeFormReader::readLoop(HvObjLoop::Kind kind, Tokens tokens) {
    auto* surface = pending<HvObjSurface>();
    if (!surface) return;
    HvObjLoop loop{kind, {}};
    // Each segment takes two reals and an integer: "0 1 2 0 1 3" gives two segments. A last pair
    // without its integer is left out.
    while (const auto range = tokens.nextReals<2>()) {
        if (!tokens.done()) loop.segments.append({range->front(), range->back(), tokens.nextInteger()});
    }
    surface->loops.append(std::move(loop));
}

void FreeFormReader::readEnd() {
    if (m_entity) {
        if (auto* surface = pending<HvObjSurface>(); surface && m_swapUV) transposeControlNet(*surface);
        m_database.addEntity(std::move(m_entity));
    } else if (m_curve2d) {
        m_database.addCurve2d(std::move(*m_curve2d));
        // Moving the value out leaves the optional engaged, so without the reset the next "end"
        // would add the emptied curve again.
        m_curve2d.reset();
    }
}

}  // namespace Facetry
