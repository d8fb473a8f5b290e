// The entities of one database, kept flat: every index of every point set, polyline and face in one array, and for
// each entity where its indices start, the line it was read from and a byte that says how its lists are laid out.
// Materials are runs over the faces. An entity becomes an object of its class only when something asks for one: then
// that object holds it, and is kept for as long as the store lives. Curves and surfaces are always objects.
//
// A point set of one index takes 13 bytes this way; as an object of its own it took well over a hundred.
#pragma once

#include <facetry/HvObjEntity.h>

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace Facetry {

class MaterialStore;

// The material of a face: one of the database's library, by its number, so that it is no object until asked for; or
// any other, as an object. Neither is none.
class FaceMaterial {
public:
    FaceMaterial() = default;
    FaceMaterial(MaterialStore& store, std::uint32_t material) : m_store(&store), m_material(material) {}
    explicit FaceMaterial(const HvMtlPtr& object) : m_object(&object) {}

    bool isNone() const { return !m_store && !(m_object && *m_object); }
    // Made when the material is one of the library's; empty for none.
    HvMtlPtr object() const;
    // Whether both are the same material, however each is held.
    bool operator==(const FaceMaterial& other) const { return identity() == other.identity(); }
    // What tells materials apart: a store and a number, or an object's address; null for none.
    std::pair<const void*, std::uintptr_t> identity() const;

private:
    MaterialStore* m_store = nullptr;
    std::uint32_t m_material = 0;
    const HvMtlPtr* m_object = nullptr;
};

// What the readers of a database need of an entity, without making it an object. The lists hold until the next change
// to the store.
struct EntityView {
    eOBJEntType kind = kObjPoints;
    std::span<const std::int32_t> vertices;
    std::span<const std::int32_t> textures;  // of polylines, faces and surfaces
    std::span<const std::int32_t> normals;   // of faces and surfaces
    FaceMaterial material;                   // of faces; none for the others
    std::uint32_t line = 0;
    const HvObjGeomEntity* object = nullptr;  // when the entity is one
};

class EntityStore {
public:
    EntityStore() = default;
    EntityStore(const EntityStore&) = delete;
    EntityStore& operator=(const EntityStore&) = delete;

    std::size_t size() const { return m_starts.size(); }

    // The store of the database's library, whose materials faces hold by their numbers. The store shares it.
    void setLibrary(std::shared_ptr<MaterialStore> library) { m_library = std::move(library); }

    // A point set, polyline or face, flat. Lists that a kind does not have are left out. Throws std::bad_alloc when
    // the store would hold more indices than its offsets reach.
    void add(eOBJEntType kind, std::span<const std::int32_t> vertices, std::span<const std::int32_t> textures,
             std::span<const std::int32_t> normals, const FaceMaterial& material, std::uint32_t line);

    // Any entity; a point set, polyline or face is laid flat, and the object goes.
    void add(std::unique_ptr<HvObjGeomEntity> entity);

    // Throw HvError_InvalidIndex past the end.
    eOBJEntType kind(std::size_t index) const;
    EntityView view(std::size_t index) const;

    // The entity as an object, made the first time that it is asked for; the same object from then on.
    HvObjGeomEntity& object(std::size_t index);

    // Gives a face other normal indices. One that is not an object stays flat: its lists move to the end of a second
    // array of indices.
    void setNormals(std::size_t index, std::span<const std::int32_t> normals);

private:
    // How the lists of a flat entity lie in the array of indices, one byte for each entity.
    struct Shape {
        static constexpr std::uint8_t kObject = 0;  // in place of a kind: the entity is in m_objects
        static constexpr std::uint8_t kMoved = 7;   // in place of a kind: the entity is in m_moves
        enum List : std::uint8_t { kNone = 0, kOwn = 1, kAsVertices = 2, kAsTextures = 3 };

        std::uint8_t kind : 3;
        std::uint8_t textures : 2;
        std::uint8_t normals : 2;
        std::uint8_t isCounted : 1;  // two counts, of texture and normal indices, come before the lists
    };
    static_assert(sizeof(Shape) == 1);

    // Where the lists of a flat entity are after they changed, in m_movedIndices.
    struct Move {
        std::uint32_t entity;
        std::uint32_t start;
        std::uint32_t count;
        Shape shape;
    };

    struct MaterialRun {
        std::uint64_t firstEntity;
        std::uint32_t material;  // of the library, or in m_materials
        bool isOfLibrary;

        bool operator==(const MaterialRun& other) const {
            return material == other.material && isOfLibrary == other.isOfLibrary;
        }
    };

    void checkIndex(std::size_t index) const;
    static Shape layOut(eOBJEntType kind, std::span<const std::int32_t> vertices,
                        std::span<const std::int32_t> textures, std::span<const std::int32_t> normals,
                        HvArray<std::int32_t>& indices);
    static void readLists(Shape shape, std::span<const std::int32_t> indices, EntityView& view);
    const Move* moveOf(std::size_t index) const;
    std::span<const std::int32_t> indicesOf(std::size_t index) const;
    FaceMaterial materialOf(std::size_t index) const;
    FaceMaterial materialOf(const MaterialRun& run) const;
    MaterialRun makeRoom(const FaceMaterial* material);
    void addRecord(std::uint32_t start, Shape shape, const MaterialRun* material, std::uint32_t line);

    HvArray<std::int32_t> m_indices;
    HvArray<std::uint32_t> m_starts;  // in m_indices; an entity's indices end where the next one's start
    HvArray<std::uint32_t> m_lines;
    HvArray<Shape> m_shapes;
    HvArray<Move> m_moves;  // by entity
    HvArray<std::int32_t> m_movedIndices;
    HvArray<MaterialRun> m_materialRuns;
    std::shared_ptr<MaterialStore> m_library;
    std::vector<HvMtlPtr> m_materials;  // those of no library, or of another
    std::unordered_map<const HvMtl*, std::uint32_t> m_materialNumbers;
    std::unordered_map<std::size_t, std::unique_ptr<HvObjGeomEntity>> m_objects;
};

// A run of the store: the entities of one group.
struct EntityRange {
    const EntityStore& store;
    std::size_t first;
    std::size_t end;

    // Calls `visit` with the view of every entity, in order.
    template <class Visit>
    void forEachEntity(Visit visit) const {
        for (std::size_t index = first; index < end; ++index) visit(store.view(index));
    }

    // Calls `visit` with the view of every face that has corners, in order.
    template <class Visit>
    void forEachFace(Visit visit) const {
        for (std::size_t index = first; index < end; ++index) {
            if (store.kind(index) != kObjFace) continue;
            if (const EntityView face = store.view(index); !face.vertices.empty()) visit(face, index);
        }
    }
};

}  // namespace Facetry
