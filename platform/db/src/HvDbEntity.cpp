/*
 * Builds each drawable by capturing copies of its input in a function that later replays it to the
 * viewport's geometry. Points and curves are copied by the capture itself. Shells, meshes and
 * images only borrow their lists, so Lists copies these first and redirects the borrowed spans to
 * the copies.
 */
#include <db/HvDbEntity.h>

namespace {

// Keeps copies of the lists that a primitive borrows.
class Lists {
public:
    // Makes `list` refer to a copy, which lives as long as this object or a copy of it.
    template <class T>
    void keep(std::span<const T>& list) {
        // The copy must come before the reassignment below, as list is still the only way to the
        // caller's elements.
        const auto copy = std::make_shared<const std::vector<T>>(list.begin(), list.end());
        // The pointer to void still destroys the vector as its real type, so lists of different
        // element types fit in one array.
        m_copies.push_back(copy);
        // The span points into the shared vector, so it stays valid when this object and the
        // surface are copied together.
        list = *copy;
    }

    template <class Surface>
    void keepData(Surface& surface) {
        // These are the lists that shells and meshes have in common. A list left out would go on
        // pointing to the caller's memory after the factory returns.
        keep(surface.vertices);
        keep(surface.edgeData.visibility);
        keep(surface.faceData.normals);
        keep(surface.faceData.materials);
        keep(surface.vertexData.normals);
        keep(surface.vertexData.trueColors);
        keep(surface.vertexData.mappingCoords);
    }

private:
    std::vector<std::shared_ptr<const void>> m_copies;
};

}  // namespace

HvDbEntityPtr HvDbEntity::create(const Traits& traits, Emit emit) {
    return HvRxObjectImpl<HvDbEntity>::createObject(traits, std::move(emit));
}

void HvDbEntity::draw(HvGiViewportDraw& viewport) const {
    // The traits go first, so that they are in force when the primitive is emitted.
    viewport.subEntityTraits().set(m_traits);
    m_emit(viewport);
}

HvDbEntityPtr HvDbEntity::polyline(const HvArray<HvGePoint3d>& points, const Traits& traits) {
    return create(traits, [points](HvGiViewportDraw& viewport) { viewport.geometry().polylineProc(points); });
}

HvDbEntityPtr HvDbEntity::polygon(const HvArray<HvGePoint3d>& corners, const Traits& traits) {
    return create(traits, [corners](HvGiViewportDraw& viewport) { viewport.geometry().polygonProc(corners); });
}

HvDbEntityPtr HvDbEntity::points(const HvArray<HvGePoint3d>& points, std::int32_t size, const Traits& traits) {
    return create(traits,
                  [points, size](HvGiViewportDraw& viewport) { viewport.geometry().polypointProc(points, size); });
}

HvDbEntityPtr HvDbEntity::shell(const HvGiShell& shell, const Traits& traits) {
    Lists lists;
    // A shallow copy: its spans refer to the caller's lists until keepData and keep redirect them.
    HvGiShell own = shell;
    lists.keepData(own);
    lists.keep(own.faceList);
    // The function never reads lists, but must capture it: own only points into the vectors that
    // lists keeps.
    return create(traits, [lists, own](HvGiViewportDraw& viewport) { viewport.geometry().shellProc(own); });
}

HvDbEntityPtr HvDbEntity::mesh(const HvGiMesh& mesh, const Traits& traits) {
    Lists lists;
    HvGiMesh own = mesh;
    lists.keepData(own);
    return create(traits, [lists, own](HvGiViewportDraw& viewport) { viewport.geometry().meshProc(own); });
}

HvDbEntityPtr HvDbEntity::curve(const HvGeNurbCurve3d& curve, const Traits& traits) {
    return create(traits, [curve](HvGiViewportDraw& viewport) { viewport.geometry().nurbsProc(curve); });
}

HvDbEntityPtr HvDbEntity::image(const HvGiPlacedImage& placed, const Traits& traits) {
    Lists lists;
    HvGiPlacedImage own = placed;
    lists.keep(own.boundary);
    // Holds a reference to the image for as long as the function lives; the pixels are not copied.
    const HvSmartPtr<const HvGiRasterImage> pixels = placed.image;
    return create(traits,
                  [lists, pixels, own](HvGiViewportDraw& viewport) { viewport.geometry().rasterImageProc(own); });
}

HvDbEntityPtr HvDbEntity::group(const HvArray<HvGiDrawablePtr>& members, const HvGeMatrix3d& transform) {
    return create({}, [members, transform](HvGiViewportDraw& viewport) {
        // Applies to all members, and must be undone by the pop below, or whatever is drawn next
        // would be moved too.
        viewport.pushModelTransform(transform);
        for (const HvGiDrawablePtr& member : members) {
            if (member) viewport.draw(*member);
        }
        viewport.popModelTransform();
    });
}
