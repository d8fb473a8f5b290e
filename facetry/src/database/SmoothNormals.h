#pragma once

#include <facetry/HvObjEntity.h>

#include <vector>

#include "database/VertexData.h"

namespace Facetry {

// Appends a normal for each corner and makes the faces name them; HvObjDb::computeNormals states the contract.
void addSmoothNormals(std::vector<HvObjFace*> faces, VertexData& data);

}  // namespace Facetry
