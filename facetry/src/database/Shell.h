// Faces as one indexed shell; HvObjDb::getGroupShell states the contract.
#pragma once

#include "database/EntityStore.h"
#include "database/VertexData.h"

namespace Facetry {

struct ShellOutput {
    HvArray<HvGePoint3d>& vertices;
    HvArray<HvGePoint2d>& textureCoordinates;
    HvArray<HvGeVector3d>& normals;
    HvArray<std::int32_t>& faceList;
};

void appendShell(const EntityRange& faces, const VertexData& data, const ShellOutput& shell);
void appendFaceMaterials(const EntityRange& faces, HvArray<HvMtlPtr>& materials);

}  // namespace Facetry
