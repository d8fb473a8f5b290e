/*
 * Keeps the entities of a database as numbers in shared arrays, and makes an object of one only
 * when it is asked for. A record is a start in m_indices, a line and a shape that says how its
 * lists are laid out; layOut writes that form and readLists reads it back. An entity leaves the
 * flat form when object() makes it an object, or when setNormals writes its lists anew to
 * m_movedIndices. Face materials are kept as runs over entity numbers, so a long stretch of faces
 * in one material costs one entry.
 */
#include "database/EntityStore.h"

#include "database/VertexData.h"
#include "material/HvMtlImpl.h"

#include <root/HvError.h>

#include <algorithm>
#include <limits>

namespace Facetry {
namespace {

bool isTextureKind(eOBJEntType kind) { return kind == kObjPolyline || kind == kObjFace || kind == kObjSurface; }
bool isNormalKind(eOBJEntType kind) { return kind == kObjFace || kind == kObjSurface; }

// Sees only kinds that are kept flat; free-form entities are stored as objects from the start.
std::unique_ptr<HvObjGeomEntity> newEntityOf(eOBJEntType kind) {
    switch (kind) {
        case kObjPolyline: return std::make_unique<HvObjPolyline>();
        case kObjFace: return std::make_unique<HvObjFace>();
        default: return std::make_unique<HvObjPoints>();
    }
}

}  // namespace

HvMtlPtr FaceMaterial::object() const {
    if (m_store) return m_store->materialObject(m_material);
    return m_object ? *m_object : HvMtlPtr();
}

// A material of a library, as an object or by its number, is known by its store and number.
std::pair<const void*, std::uintptr_t> FaceMaterial::identity() const {
    if (m_store) return {m_store, m_material};
    if (!m_object || !*m_object) return {nullptr, 0};
    if (const auto* own = dynamic_cast<const HvMtlImpl*>(m_object->get())) return {&own->store(), own->id()};
    // A material from elsewhere has no number, so its address identifies it.
    return {nullptr, reinterpret_cast<std::uintptr_t>(m_object->get())};
}

// Appends the lists to `indices`, as the shape that it returns says. Throws std::bad_alloc when they would lie beyond
// the reach of 32-bit offsets.
EntityStore::Shape EntityStore::layOut(eOBJEntType kind, std::span<const std::int32_t> vertices,
                                       std::span<const std::int32_t> textures, std::span<const std::int32_t> normals,
                                       HvArray<std::int32_t>& indices) {
    // A list that the kind cannot carry is dropped here, before it can affect the shape.
    if (!isTextureKind(kind)) textures = {};
    if (!isNormalKind(kind)) normals = {};
    Shape shape{static_cast<std::uint8_t>(kind), Shape::kNone, Shape::kNone, 0};
    const std::size_t count = vertices.size();
    // An empty list is no mismatch. Four vertices with three texture indices are one, and are
    // stored as 3, 0, the four vertices and the three textures: 9 numbers.
    shape.isCounted = (!textures.empty() && textures.size() != count) || (!normals.empty() && normals.size() != count);
    if (!shape.isCounted) {
        if (!textures.empty())
            shape.textures = std::ranges::equal(textures, vertices) ? Shape::kAsVertices : Shape::kOwn;
        if (!normals.empty()) {
            // The triangle 1/1/5 2/2/5 3/3/5 keeps its textures as kAsVertices and its normals as
            // kOwn, which stores 6 numbers in place of 9.
            shape.normals = std::ranges::equal(normals, vertices)   ? Shape::kAsVertices
                            : std::ranges::equal(normals, textures) ? Shape::kAsTextures
                                                                    : Shape::kOwn;
        }
    }

    const bool hasOwnTextures = shape.textures == Shape::kOwn || shape.isCounted;
    const bool hasOwnNormals = shape.normals == Shape::kOwn || shape.isCounted;
    const std::size_t stored = (shape.isCounted ? 2 : 0) + count + (hasOwnTextures ? textures.size() : 0) +
                               (hasOwnNormals ? normals.size() : 0);
    if (indices.size() + stored > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    // Reserving everything at once keeps an allocation from failing between two appends, which
    // would leave half a record in the array.
    indices.reserve(indices.size() + stored);
    if (shape.isCounted) {
        indices.append(static_cast<std::int32_t>(textures.size()));
        indices.append(static_cast<std::int32_t>(normals.size()));
    }
    // readLists relies on this order: vertices, textures, normals.
    indices.appendAll(vertices);
    if (hasOwnTextures) indices.appendAll(textures);
    if (hasOwnNormals) indices.appendAll(normals);
    return shape;
}

void EntityStore::add(eOBJEntType kind, std::span<const std::int32_t> vertices, std::span<const std::int32_t> textures,
                      std::span<const std::int32_t> normals, const FaceMaterial& material, std::uint32_t line) {
    const FaceMaterial* ofFace = kind == kObjFace ? &material : nullptr;
    // Steps that can throw come first: room and material, then the lists, and the record last. An
    // entity therefore counts only once all its parts are stored.
    const MaterialRun run = makeRoom(ofFace);
    const auto start = static_cast<std::uint32_t>(m_indices.size());
    const Shape shape = layOut(kind, vertices, textures, normals, m_indices);
    addRecord(start, shape, ofFace ? &run : nullptr, line);
}

void EntityStore::add(std::unique_ptr<HvObjGeomEntity> entity) {
    // Points, polylines and faces are copied into the arrays and the object is destroyed on
    // return, so no pointer to it may be kept. Other kinds stay as the object that was passed in.
    const eOBJEntType kind = entity->type();
    if (kind == kObjPoints || kind == kObjPolyline || kind == kObjFace) {
        const auto* textured = dynamic_cast<const HvObjTextureEntity*>(entity.get());
        const auto* normal = dynamic_cast<const HvObjNormalEntity*>(entity.get());
        return add(kind, entity->vertexIndices, textured ? std::span(textured->textureIndices) : std::span<const int>(),
                   normal ? std::span(normal->normalIndices) : std::span<const int>(),
                   textured ? FaceMaterial(textured->material) : FaceMaterial(), entity->line);
    }
    makeRoom(nullptr);
    // Read before the move below empties the pointer.
    const std::uint32_t line = entity->line;
    // The key is size(), the number that the record gets when addRecord appends it.
    m_objects.emplace(size(), std::move(entity));
    addRecord(static_cast<std::uint32_t>(m_indices.size()), {Shape::kObject, Shape::kNone, Shape::kNone, 0}, nullptr,
              line);
}

// Makes room for the record of one more entity, and gives the run of its material, when it has one: a material of the
// library by its number, any other as an object in m_materials. A failure leaves the store as it was, so that what was
// added before an allocation failed stays whole.
EntityStore::MaterialRun EntityStore::makeRoom(const FaceMaterial* material) {
    // Runs and moves hold entity numbers in 32 bits.
    if (size() >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    m_starts.reserve(size() + 1);
    m_lines.reserve(size() + 1);
    m_shapes.reserve(size() + 1);
    if (!material) return {};
    m_materialRuns.reserve(m_materialRuns.size() + 1);
    const auto [store, number] = material->identity();
    if (m_library && store == m_library.get()) return {size(), static_cast<std::uint32_t>(number), true};
    const HvMtlPtr object = material->object();
    // A null material gets an entry like any other, so a face without one ends the run before it.
    // Addresses are usable as keys because m_materials keeps the objects alive.
    auto found = m_materialNumbers.find(object.get());
    if (found == m_materialNumbers.end()) {
        m_materials.push_back(object);
        try {
            found = m_materialNumbers.emplace(object.get(), m_materials.size() - 1).first;
        } catch (...) {
            // Takes the material out again, so that m_materials holds none without a number.
            m_materials.pop_back();
            throw;
        }
    }
    return {size(), found->second, false};
}

// Throws nothing once makeRoom has made room.
void EntityStore::addRecord(std::uint32_t start, Shape shape, const MaterialRun* material, std::uint32_t line) {
    if (material && (m_materialRuns.empty() || !(m_materialRuns.back() == *material))) {
        m_materialRuns.append(*material);
    }
    // The three arrays grow together; one index means the same entity in each.
    m_starts.append(start);
    m_lines.append(line);
    m_shapes.append(shape);
}

void EntityStore::checkIndex(std::size_t index) const {
    if (index >= size()) throw HvError_InvalidIndex();
}

eOBJEntType EntityStore::kind(std::size_t index) const {
    checkIndex(index);
    const Shape shape = m_shapes[index];
    // kObject and kMoved say where an entity is stored, not what it is, so the kind comes from the
    // object or the move.
    if (shape.kind == Shape::kObject) return m_objects.at(index)->type();
    return static_cast<eOBJEntType>(shape.kind == Shape::kMoved ? moveOf(index)->shape.kind : shape.kind);
}

const EntityStore::Move* EntityStore::moveOf(std::size_t index) const {
    // m_moves is sorted by entity, which this search needs. Null means that the entity was never
    // moved.
    const auto move = std::ranges::lower_bound(m_moves, index, {}, &Move::entity);
    return move != m_moves.end() && move->entity == index ? move : nullptr;
}

// The index is in range.
std::span<const std::int32_t> EntityStore::indicesOf(std::size_t index) const {
    const std::uint32_t* starts = m_starts.data();
    // With starts 0, 6, 10 and 13 indices in all, entity 1 has 6 to 9 and entity 2 has 10 to 12.
    // Entities that became objects or were moved leave their old numbers in place, since removing
    // them would shift these bounds.
    const std::size_t end = index + 1 < size() ? starts[index + 1] : m_indices.size();
    return {m_indices.data() + starts[index], end - starts[index]};
}

FaceMaterial EntityStore::materialOf(const MaterialRun& run) const {
    return run.isOfLibrary ? FaceMaterial(*m_library, run.material) : FaceMaterial(m_materials[run.material]);
}

// Faces between two runs keep the material of the run before them.
FaceMaterial EntityStore::materialOf(std::size_t index) const {
    // One run suits every flat face, since the first flat face always opens the first run.
    if (m_materialRuns.size() == 1) return materialOf(m_materialRuns[0]);
    // Finds the first run that starts after the entity and steps back one. With runs from 0 and
    // 10, face 9 gets the first and face 10 the second.
    const auto after = std::upper_bound(m_materialRuns.begin(), m_materialRuns.end(), index,
                                        [](std::size_t i, const MaterialRun& run) { return i < run.firstEntity; });
    return after == m_materialRuns.begin() ? FaceMaterial() : materialOf(*(after - 1));
}

// The lists in the view point into the store and are not copies, so adding or changing entities
// can invalidate them.
EntityView EntityStore::view(std::size_t index) const {
    checkIndex(index);
    const Shape shape = m_shapes.data()[index];
    EntityView view;
    view.line = m_lines.data()[index];
    if (shape.kind == Shape::kObject) {
        const HvObjGeomEntity& object = *m_objects.at(index);
        view.kind = object.type();
        view.object = &object;
        view.vertices = object.vertexIndices;
        if (const auto* textured = dynamic_cast<const HvObjTextureEntity*>(&object)) {
            view.textures = textured->textureIndices;
            if (view.kind == kObjFace) view.material = FaceMaterial(textured->material);
        }
        if (const auto* normal = dynamic_cast<const HvObjNormalEntity*>(&object)) view.normals = normal->normalIndices;
        return view;
    }

    if (shape.kind == Shape::kMoved) {
        const Move& move = *moveOf(index);
        readLists(move.shape, std::span(m_movedIndices).subspan(move.start, move.count), view);
    } else {
        readLists(shape, indicesOf(index), view);
    }
    // Moving changes only the lists, so a moved face still finds its material by its entity
    // number.
    if (view.kind == kObjFace) view.material = materialOf(index);
    return view;
}

void EntityStore::readLists(Shape shape, std::span<const std::int32_t> indices, EntityView& view) {
    view.kind = static_cast<eOBJEntType>(shape.kind);
    if (shape.isCounted) {
        const auto textureCount = static_cast<std::size_t>(indices[0]);
        const auto normalCount = static_cast<std::size_t>(indices[1]);
        // The vertex count is what remains: 9 numbers headed by 3 and 0 leave 9 - 2 - 3 - 0 = 4.
        const std::size_t vertexCount = indices.size() - 2 - textureCount - normalCount;
        view.vertices = indices.subspan(2, vertexCount);
        view.textures = indices.subspan(2 + vertexCount, textureCount);
        view.normals = indices.subspan(2 + vertexCount + textureCount, normalCount);
        return;
    }
    // Without counts, the stored lists are equally long: 6 numbers with own normals and shared
    // textures are 2 lists of 3.
    const std::size_t lists = 1 + (shape.textures == Shape::kOwn) + (shape.normals == Shape::kOwn);
    const std::size_t count = indices.size() / lists;
    view.vertices = indices.first(count);
    indices = indices.subspan(count);
    if (shape.textures == Shape::kOwn) {
        view.textures = indices.first(count);
        indices = indices.subspan(count);
    } else if (shape.textures == Shape::kAsVertices) {
        view.textures = view.vertices;
    }
    if (shape.normals == Shape::kOwn) view.normals = indices.first(count);
    if (shape.normals == Shape::kAsVertices) view.normals = view.vertices;
    // Textures must be settled before this line, as the normals take over their view.
    if (shape.normals == Shape::kAsTextures) view.normals = view.textures;
}

// The first call makes the object and later calls return the same one, so changes made through the
// reference stay and show in view().
HvObjGeomEntity& EntityStore::object(std::size_t index) {
    const EntityView flat = view(index);
    if (flat.object) return *m_objects.at(index);

    std::unique_ptr<HvObjGeomEntity> entity = newEntityOf(flat.kind);
    entity->vertexIndices = listOf(flat.vertices);
    entity->line = flat.line;
    if (auto* textured = dynamic_cast<HvObjTextureEntity*>(entity.get())) {
        // Lists that are the same share their storage, as they did when they were read.
        textured->textureIndices =
            flat.textures.data() == flat.vertices.data() ? entity->vertexIndices : listOf(flat.textures);
        textured->material = flat.material.object();
    }
    if (auto* normal = dynamic_cast<HvObjNormalEntity*>(entity.get())) {
        normal->normalIndices = flat.normals.data() == flat.vertices.data()   ? entity->vertexIndices
                                : flat.normals.data() == flat.textures.data() ? normal->textureIndices
                                                                              : listOf(flat.normals);
    }
    HvObjGeomEntity& made = *entity;
    // The object is stored before the shape is changed. If storing it throws, the record is still
    // flat and readable.
    m_objects[index] = std::move(entity);
    m_shapes.edit(index).kind = Shape::kObject;
    return made;
}

// Meant for faces and surfaces: the cast for objects is unchecked, and layOut drops normals for
// other flat kinds.
void EntityStore::setNormals(std::size_t index, std::span<const std::int32_t> normals) {
    const EntityView now = view(index);
    if (now.object) {
        static_cast<HvObjNormalEntity&>(*m_objects.at(index)).normalIndices = listOf(normals);
        return;
    }
    // The lists may be in m_movedIndices, which grows.
    const std::vector<std::int32_t> vertices(now.vertices.begin(), now.vertices.end());
    // The normals are not copied like this, so they must not come from a view of this store.
    const std::vector<std::int32_t> textures(now.textures.begin(), now.textures.end());
    const auto start = static_cast<std::uint32_t>(m_movedIndices.size());
    const Shape shape = layOut(now.kind, vertices, textures, normals, m_movedIndices);
    // A move carries its own count, because m_moves is ordered by entity and the next entry does
    // not tell where these numbers end.
    const Move move{static_cast<std::uint32_t>(index), start, static_cast<std::uint32_t>(m_movedIndices.size() - start),
                    shape};
    if (m_shapes[index].kind == Shape::kMoved) {
        // A second change replaces the entry; the numbers of the earlier one stay in
        // m_movedIndices unread.
        m_moves.edit(static_cast<std::size_t>(moveOf(index) - m_moves.begin())) = move;
    } else {
        const auto after = std::ranges::upper_bound(m_moves, index, {}, &Move::entity);
        // Inserted at its sorted place, and before the shape says kMoved, so that a failure here
        // leaves the old lists in force.
        m_moves.insertAt(static_cast<std::size_t>(after - m_moves.begin()), move);
        m_shapes.edit(index).kind = Shape::kMoved;
    }
}

}  // namespace Facetry
