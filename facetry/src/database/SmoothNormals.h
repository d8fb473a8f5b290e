#pragma once

#include "database/EntityStore.h"
#include "database/VertexData.h"

namespace Facetry {

// Appends a normal for each corner of the faces among the store's entities [first, end) and makes the faces name them;
// HvObjDb::computeNormals states the contract.
void addSmoothNormals(EntityStore& store, std::size_t first, std::size_t end, VertexData& data);

}  // namespace Facetry
