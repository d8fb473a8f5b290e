#pragma once

#include <gi/HvGiConveyorNode.h>

#include <limits>

// Keeps what lies between two planes of eye space: back <= z <= front. What lies wholly between them passes untouched.
// A surface that is cut goes on as triangles with invisible edges, or as the polylines of its edges, or for hidden
// lines as both.
class HV_EXPORT HvGiOrthoClipper : public HvGiConveyorNode {
public:
    HVRX_DECLARE_MEMBERS(HvGiOrthoClipper);

    void setClipPlanes(bool clipsBack, double back, bool clipsFront, double front);

    void polylineProc(HvGiPoints points) override;
    void polygonProc(HvGiPoints corners) override;
    void polypointProc(HvGiPoints points, std::int32_t pointSize) override;
    void shellProc(const HvGiShell& shell) override;
    void meshProc(const HvGiMesh& mesh) override;
    void nurbsProc(const HvGeNurbCurve3d& curve) override;
    void rasterImageProc(const HvGiPlacedImage& placed) override;

private:
    static constexpr double kFar = std::numeric_limits<double>::infinity();

    bool keeps(const HvGePoint3d& p) const { return p.z >= m_back && p.z <= m_front; }
    bool keepsAll(HvGiPoints points) const;
    bool wantsFaces() const;
    bool needsTriangles() const;
    void cutPolyline(HvGiPoints points);
    void cutShell(const HvGiShell& shell);
    void cutFaces(const HvGiShell& shell);

    bool m_isEnabled = false;
    double m_back = -kFar;
    double m_front = kFar;
};
