/*
 * Answers type() with one fixed kind for each entity class, so an object's kind follows from its
 * class alone, whatever its lists hold.
 */
#include <facetry/HvObjEntity.h>

namespace Facetry {

HvObjEntity::~HvObjEntity() = default;

eOBJEntType HvObjPoints::type() const { return kObjPoints; }
eOBJEntType HvObjPolyline::type() const { return kObjPolyline; }
eOBJEntType HvObjFace::type() const { return kObjFace; }
eOBJEntType HvObjCurve::type() const { return kObjCurve; }
eOBJEntType HvObjCurve2D::type() const { return kObjCurve2D; }
eOBJEntType HvObjSurface::type() const { return kObjSurface; }

}  // namespace Facetry
