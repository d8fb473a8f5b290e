// Reading the face list of a shell.
#pragma once

#include <gi/HvGiConveyorGeometry.h>

#include <functional>
#include <vector>

namespace gi {

using Indices = std::span<const std::int32_t>;

// Calls visit(corners, isHole) for each loop of a sound face list.
template <class Visit>
void forEachLoop(Indices faceList, Visit visit) {
    for (std::size_t at = 0; at < faceList.size();) {
        const std::size_t count = std::abs(faceList[at]);
        visit(faceList.subspan(at + 1, count), faceList[at] < 0);
        at += count + 1;
    }
}

// Every index is in range, and every list of data is empty or of the right length.
bool isSound(const HvGiShell& shell);
bool isSound(const HvGiMesh& mesh);

bool hasHoles(const HvGiShell& shell);

// Makes the face list of one polygon, reusing `storage`, which starts as {0} and may have served another polygon.
HvGiShell polygonAsShell(HvGiPoints corners, std::vector<std::int32_t>& storage);

// Without the edge data, which a mesh numbers differently.
HvGiShell meshAsShell(const HvGiMesh& mesh, std::vector<std::int32_t>& faceList);

// Hands over each visible edge once, in runs.
using PolylineSink = std::function<void(HvGiPoints)>;
void traceEdges(const HvGiShell& shell, const PolylineSink& sink);
void traceEdges(const HvGiMesh& mesh, const PolylineSink& sink);

}  // namespace gi
