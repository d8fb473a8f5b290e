/*
 * Ties the material library, the vertex data and the groups together. Additions go to the end: new
 * vertices give back the positions they take, and addElement stores such positions as an entity of
 * the last group. Queries that take a group pass it through ownGroup first, because a group's
 * index means nothing in another database.
 */
#include "database/HvObjDbImpl.h"

#include <root/HvError.h>

#include <functional>

#include "database/Iterators.h"
#include "database/Shell.h"
#include "database/SmoothNormals.h"

namespace Facetry {
namespace {

template <class Out, class List, class Projection = std::identity>
bool appendElements(HvArray<Out>& out, const List& list, const HvObjIndices& indices, Projection project = {}) {
    // All indices are checked before the first append, so a false result leaves `out` untouched.
    // An empty index list also counts as failure. With indices 2, 0 the call appends list[2] and
    // then list[0], after whatever `out` held.
    if (indices.empty() || !areInRange(indices, list)) return false;
    out.reserve(out.size() + indices.size());
    for (const std::int32_t index : indices) out.append(std::invoke(project, list[index]));
    return true;
}

}  // namespace

HVRX_DEFINE_MEMBERS(HvObjDb, HvRxObject, HvObjDbImpl);
HVRX_DEFINE_MEMBERS(HvObjDbImpl, HvObjDb, HvObjDbImpl);

// The store gets the library before any face can refer to a material by number. The first group
// has to exist before the first entity: it starts at position 0, and an entity added earlier would
// lie in no group's run.
HvObjDbImpl::HvObjDbImpl() : m_library(HvMtlDbImpl::createObject()) {
    const MaterialId plain = m_library->createMaterial(kDefaultMaterialName, {});
    m_library->store().setColor(plain, kMtlDiffuse, {kColorRgb, {1, 1, 1}});
    m_groups.entities().setLibrary(m_library->sharedStore());
    addGroup(L"default");
}

// Members end in reverse order, so m_groups goes first and detaches the group objects still held
// by clients.
HvObjDbImpl::~HvObjDbImpl() = default;

bool HvObjDbImpl::isEmpty() const { return m_groups.areEmpty(); }

HvObjGroupIteratorPtr HvObjDbImpl::newGroupIterator() {
    const HvSmartPtr<HvObjGroupIteratorImpl> iterator = HvObjGroupIteratorImpl::createObject();
    iterator->setDatabase(this);
    return iterator;
}

HvResult HvObjDbImpl::getGroupShell(HvObjGroupPtr group, HvArray<HvGePoint3d>& vertices,
                                    HvArray<HvGePoint2d>& textureCoordinates, HvArray<HvGeVector3d>& normals,
                                    HvArray<std::int32_t>& faceList, HvArray<HvMtlPtr>& faceMaterials) const {
    const HvObjGroupImpl* own = ownGroup(group);
    // Returns before anything is appended, so the caller's arrays stay as they were.
    if (!own) return eWrongDatabase;
    const EntityRange faces = entitiesOf(*own);
    appendShell(faces, m_vertexData, {vertices, textureCoordinates, normals, faceList});
    appendFaceMaterials(faces, faceMaterials);
    return eOk;
}

HvResult HvObjDbImpl::getGroupFaceMaterials(const HvObjGroup* group, HvArray<HvMtlPtr>& faceMaterials) const {
    const HvObjGroupImpl* own = ownGroup(group);
    if (!own) return eWrongDatabase;
    appendFaceMaterials(entitiesOf(*own), faceMaterials);
    return eOk;
}

bool HvObjDbImpl::getVertices(HvArray<HvGePoint3d>& points, const HvObjIndices& indices) const {
    // The projection drops the weight that is stored with each point.
    return appendElements(points, m_vertexData.vertices, indices,
                          [](const HvObjVertex& vertex) { return vertex.point; });
}

bool HvObjDbImpl::getTextureVertices(HvArray<HvGePoint2d>& points, const HvObjIndices& indices) const {
    return appendElements(points, m_vertexData.textureVertices, indices);
}

bool HvObjDbImpl::getNormals(HvArray<HvGeVector3d>& vectors, const HvObjIndices& indices) const {
    return appendElements(vectors, m_vertexData.normals, indices);
}

bool HvObjDbImpl::getParameterVertices(HvArray<HvGePoint3d>& uvw, const HvObjIndices& indices) const {
    // The third parameter is stored apart from the other two and becomes z: point (0.25, 0.5) with
    // w = 1 gives (0.25, 0.5, 1).
    return appendElements(uvw, m_vertexData.parameterVertices, indices, [](const ParameterVertex& vertex) {
        return HvGePoint3d{vertex.point.x, vertex.point.y, vertex.w};
    });
}

void HvObjDbImpl::computeNormals(HvObjGroupPtr group) {
    // A group that is not bound to this database is passed over without an error.
    if (const HvObjGroupImpl* own = ownGroup(group)) {
        const EntityRange range = entitiesOf(*own);
        addSmoothNormals(m_groups.entities(), range.first, range.end, m_vertexData);
    }
}

void HvObjDbImpl::addVertices(std::span<const HvGePoint3d> points, HvObjIndices& indices) {
    appendAll(m_vertexData.vertices, points, indices);
}

void HvObjDbImpl::addWeightedVertices(std::span<const HvGePoint3d> points, std::span<const double> weights,
                                      HvObjIndices& indices) {
    // Checked before the loop, so that a mismatch adds no vertices and every point has a weight to
    // read.
    if (weights.size() != points.size()) throw HvError_InvalidIndex();
    indices.reserve(indices.size() + points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        indices.append(appendTo(m_vertexData.vertices, {points[k], weights[k]}));
    }
}

void HvObjDbImpl::addTextureVertices(std::span<const HvGePoint2d> points, HvObjIndices& indices) {
    appendAll(m_vertexData.textureVertices, points, indices);
}

void HvObjDbImpl::addFace(std::span<const HvGePoint3d> points, std::span<const HvGePoint2d> texturePoints) {
    if (points.empty()) return;
    HvObjIndices vertices, textures;
    addVertices(points, vertices);
    // Texture points are taken all or not at all: four points with three texture points make a
    // face without texture indices, and no texture vertices are added.
    if (texturePoints.size() == points.size()) addTextureVertices(texturePoints, textures);
    addElement(kObjFace, vertices, textures, {}, 0);
}

void HvObjDbImpl::addElement(eOBJEntType kind, std::span<const std::int32_t> vertices,
                             std::span<const std::int32_t> textures, std::span<const std::int32_t> normals,
                             std::uint32_t line) {
    const std::optional<MaterialId> current = m_library->currentId();
    // A FaceMaterial made from an object keeps the address of the pointer it is given, so `other`
    // must be a named local that lives until the add below returns. It stays empty for kinds other
    // than faces, and is not needed when the current material has a number in the library.
    const HvMtlPtr other = kind == kObjFace && !current ? HvMtlPtr(m_library->currentMaterial()) : HvMtlPtr();
    const FaceMaterial material = current ? FaceMaterial(m_library->store(), *current) : FaceMaterial(other);
    m_groups.entities().add(kind, vertices, textures, normals, material, line);
}

const HvObjGroupImpl* HvObjDbImpl::ownGroup(const HvObjGroup* group) const {
    // The cast gives null for a null group and for one of another class. A detached group, or one
    // made by createObject, has a null database and so fails the comparison.
    const auto* own = dynamic_cast<const HvObjGroupImpl*>(group);
    return own && own->database() == this ? own : nullptr;
}

}  // namespace Facetry
