#pragma once

#include <br/HvIBrEntity.h>
#include <facetry/Export.h>

#include <memory>
#include <vector>

namespace Facetry {

// The root and owner of the boundary representation of one surface: a body of one complex, shell and face, with a loop
// for each trim or hole, and an edge for each of their segments that is more than a point.
//
// A copy is a second root of the same tree: the copies share its entities, which live until the last copy that holds
// them is cleared or destroyed.
class FACETRY_EXPORT HvObjBrFile : public HvIBrFile {
public:
    HvObjBrFile() = default;
    HvObjBrFile(const HvObjBrFile&) = default;
    HvObjBrFile& operator=(const HvObjBrFile&) = default;
    ~HvObjBrFile() override = default;

    void next(const HvIBrBrep*, HvIBrBrep*& out) override { out = getBody(); }
    void next(const HvIBrComplex*, HvIBrComplex*& out) override { out = getComplex(); }
    void next(const HvIBrShell* current, HvIBrShell*& out) override { out = m_shells.next(current); }
    void next(const HvIBrFace* current, HvIBrFace*& out) override { out = m_faces.next(current); }
    void next(const HvIBrEdge* current, HvIBrEdge*& out) override { out = m_edges.next(current); }
    void next(const HvIBrVertex* current, HvIBrVertex*& out) override { out = m_vertices.next(current); }
    void* getIBr() override { return static_cast<HvIBrFile*>(this); }

    // A new entity that lives as long as the file.
    template <class Entity, class... Arguments>
    Entity& make(Arguments&&... arguments) {
        if (!m_owned) m_owned = std::make_shared<Entities>();
        m_owned->push_back(std::make_unique<Entity>(std::forward<Arguments>(arguments)...));
        return static_cast<Entity&>(*m_owned->back());
    }

    HvIBrBrep* getBody() const { return m_body; }
    void setBody(HvIBrBrep* body) { m_body = body; }
    HvIBrComplex* getComplex() const { return m_complex; }
    void setComplex(HvIBrComplex* complex) { m_complex = complex; }

    // Lists what the finished complex holds. Of vertices at one place only the first is listed.
    void formEntityList();

    // Leaves the file empty, and deletes every entity that it made unless a copy still holds them.
    void clearEntityList();

private:
    template <class Entity>
    struct List {
        Entity* next(const Entity* current) {
            cursor = current && cursor + 1 < entities.size() ? cursor + 1 : 0;
            return entities[cursor];
        }

        HvArray<Entity*> entities;
        std::size_t cursor = 0;
    };

    using Entities = std::vector<std::unique_ptr<HvIBrEntity>>;

    std::shared_ptr<Entities> m_owned;
    HvIBrBrep* m_body = nullptr;
    HvIBrComplex* m_complex = nullptr;
    List<HvIBrShell> m_shells;
    List<HvIBrFace> m_faces;
    List<HvIBrEdge> m_edges;
    List<HvIBrVertex> m_vertices;
};

}  // namespace Facetry
