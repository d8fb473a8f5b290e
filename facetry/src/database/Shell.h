// Faces as one indexed shell; HvObjDb::getGroupShell states the contract.
#pragma once

#include <facetry/HvObjEntity.h>

#include "database/VertexData.h"

namespace Facetry {

struct ShellOutput {
    HvArray<HvGePoint3d>& vertices;
    HvArray<HvGePoint2d>& textureCoordinates;
    HvArray<HvGeVector3d>& normals;
    HvArray<std::int32_t>& faceList;
};

void appendShell(std::span<HvObjFace* const> faces, const VertexData& data, const ShellOutput& shell);
void appendFaceMaterials(std::span<HvObjFace* const> faces, HvArray<HvMtlPtr>& materials);

}  // namespace Facetry
