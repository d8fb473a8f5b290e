/*
 * Declares a drawable made of traits and a stored function. Each factory captures its own data in
 * such a function, and draw sets the traits and then calls it, so a new kind of primitive needs a
 * factory but no new class.
 */
#pragma once

#include <gi/HvGiDrawable.h>

#include <functional>

class HvDbEntity;
using HvDbEntityPtr = HvSmartPtr<HvDbEntity>;

// A ready-made drawable: one primitive with its traits, or a group. It keeps copies of all that it is given, and a
// reference to an image.
class HV_EXPORT HvDbEntity : public HvGiDrawable {
public:
    using Traits = HvGiSubEntityTraitsData;

    static HvDbEntityPtr polyline(const HvArray<HvGePoint3d>& points, const Traits& traits = {});
    static HvDbEntityPtr polygon(const HvArray<HvGePoint3d>& corners, const Traits& traits = {});
    static HvDbEntityPtr points(const HvArray<HvGePoint3d>& points, std::int32_t size = 0, const Traits& traits = {});
    static HvDbEntityPtr shell(const HvGiShell& shell, const Traits& traits = {});
    static HvDbEntityPtr mesh(const HvGiMesh& mesh, const Traits& traits = {});
    static HvDbEntityPtr curve(const HvGeNurbCurve3d& curve, const Traits& traits = {});
    static HvDbEntityPtr image(const HvGiPlacedImage& placed, const Traits& traits = {});
    // Has default traits of its own. The list is copied but the members are shared; null members
    // are skipped.
    static HvDbEntityPtr group(const HvArray<HvGiDrawablePtr>& members, const HvGeMatrix3d& transform = {});

    void draw(HvGiViewportDraw& viewport) const override;

protected:
    using Emit = std::function<void(HvGiViewportDraw&)>;

    // The function must not be empty, as draw calls it without a check.
    HvDbEntity(const Traits& traits, Emit emit) : m_traits(traits), m_emit(std::move(emit)) {}

private:
    static HvDbEntityPtr create(const Traits& traits, Emit emit);

    Traits m_traits;
    // Owns the captured data through its closure. It runs once for each draw, so it must leave
    // that data as it was.
    Emit m_emit;
};
