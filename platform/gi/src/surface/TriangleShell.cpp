/*
 * Grows a shell of triangles from the vertices of another shell. The vertex lists begin as copies
 * and gain an entry with each added vertex, while the face lists begin empty and grow with each
 * triangle. An optional list that is empty in the source stays empty, so the others stay in step
 * with what they describe.
 */
#include "surface/TriangleShell.h"

namespace gi {

namespace {

template <class T>
std::vector<T> copyOf(std::span<const T> list) {
    return {list.begin(), list.end()};
}

}  // namespace

TriangleShell::TriangleShell(const HvGiShell& source, const HvGiConveyorContext& context)
    : m_sourceFaces(source.faceData),
      m_orientation(source.vertexData.orientation),
      m_vertices(copyOf(source.vertices)),
      m_normals(copyOf(source.vertexData.normals)),
      m_colors(copyOf(source.vertexData.trueColors)),
      m_mappingCoords(copyOf(source.vertexData.mappingCoords)) {
    // Resolved up front, so that addVertex can blend plain red, green and blue levels.
    for (HvCmEntityColor& color : m_colors) color = HvCmEntityColor::fromColorRef(context.resolveColor(color));
}

std::int32_t TriangleShell::addVertex(std::int32_t from, std::int32_t to, double fraction) {
    const auto between = [&](const auto& list) { return list[from] + (list[to] - list[from]) * fraction; };
    m_vertices.push_back(between(m_vertices));
    // A blend of two unit normals that differ is shorter than 1, so it is brought back to length.
    if (!m_normals.empty()) m_normals.push_back(between(m_normals).normal());
    if (!m_mappingCoords.empty()) m_mappingCoords.push_back(between(m_mappingCoords));
    if (!m_colors.empty()) {
        const HvCmEntityColor a = m_colors[from], b = m_colors[to];
        const auto level = [&](double x, double y) {
            // Rounds rather than cuts off: halfway from 10 to 21 is 15.5, stored as 16.
            return static_cast<std::uint8_t>(std::lround(std::lerp(x, y, fraction)));
        };
        m_colors.emplace_back(level(a.red(), b.red()), level(a.green(), b.green()), level(a.blue(), b.blue()));
    }
    return static_cast<std::int32_t>(m_vertices.size() - 1);
}

void TriangleShell::addTriangle(std::int32_t a, std::int32_t b, std::int32_t c, std::size_t face) {
    // The leading 3 is the corner count; visibility has one entry for each of the three edges.
    m_faceList.insert(m_faceList.end(), {3, a, b, c});
    m_visibility.resize(m_visibility.size() + 3, 0);
    if (!m_sourceFaces.normals.empty()) m_faceNormals.push_back(m_sourceFaces.normals[face]);
    if (!m_sourceFaces.materials.empty()) m_materials.push_back(m_sourceFaces.materials[face]);
}

void TriangleShell::addFan(Indices corners, std::size_t face) {
    // Five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4); fewer than three give nothing.
    for (std::size_t i = 2; i < corners.size(); ++i) addTriangle(corners[0], corners[i - 1], corners[i], face);
}

HvGiShell TriangleShell::shell() const {
    return {m_vertices,
            m_faceList,
            {m_visibility},
            {m_faceNormals, m_materials},
            {m_normals, m_colors, m_mappingCoords, m_orientation}};
}

}  // namespace gi
