#pragma once

#include <gi/HvGiConveyorNode.h>

#include <vector>

// The end of a conveyor: breaks primitives down into polylines and triangles. A device or an exporter overrides the
// callbacks for what it draws, and any ...Proc that it would rather have whole.
class HV_EXPORT HvGiGeometrySimplifier : public HvGiConveyorStage {
public:
    // Also takes the context's render mode.
    void setDrawContext(HvGiConveyorContext* context) override;
    HvGiRenderMode renderMode() const { return m_renderMode; }
    void setRenderMode(HvGiRenderMode mode) { m_renderMode = mode; }

    void polylineProc(HvGiPoints points) override;

    // Goes to shellProc as one face.
    void polygonProc(HvGiPoints corners) override;

    // Each point goes to polylineOut as two equal points.
    void polypointProc(HvGiPoints points, std::int32_t pointSize) override;

    // Gives faces or wires, as the render mode and the fill type ask. The faces of a shell with holes are triangulated
    // and come here again, each triangle with the data of its face.
    void shellProc(const HvGiShell& shell) override;
    void meshProc(const HvGiMesh& mesh) override;
    void nurbsProc(const HvGeNurbCurve3d& curve) override;

    // initTexture, the triangles of the boundary, and uninitTexture even after an exception.
    void rasterImageProc(const HvGiPlacedImage& placed) override;

protected:
    virtual void polylineOut(HvGiPoints /*points*/) {}

    // Indices into vertexDataList and the lists of vertexData. The normal is the face's, if it was given one.
    virtual void triangleOut(std::span<const std::int32_t, 3> /*corners*/, const HvGeVector3d* /*normal*/) {}

    // Both hold during triangleOut only. Every colour has been resolved to red, green and blue.
    HvGiPoints vertexDataList() const { return m_shell->vertices; }
    const HvGiVertexData& vertexData() const { return m_shell->vertexData; }

    // The origin is the centre of the lower-left pixel; u and v are one pixel long.
    virtual void initTexture(const HvGePoint3d& /*origin*/, const HvGeVector3d& /*u*/, const HvGeVector3d& /*v*/,
                             const HvGiRasterImage* /*image*/, const HvGiImageStyle& /*style*/) {}
    virtual void uninitTexture() {}

    // Sends the mesh to shellProc as quadrilaterals.
    virtual void generateMeshFaces(const HvGiMesh& mesh);

    // Each visible edge goes to polylineOut once, joined to its neighbours where they follow on.
    void generateMeshWires(const HvGiMesh& mesh);
    void generateShellWires(const HvGiShell& shell);

    // Both go straight to triangleOut, whatever the mode. A loop that crosses itself is filled wherever it winds; a
    // face with holes, wherever an odd number of its loops do.
    void generateShellFaces(const HvGiShell& shell);
    void polygonOut(HvGiPoints corners);

private:
    bool wantsFaces() const { return hvgiWantsFaces(m_renderMode, conveyorContext().effectiveTraits().fillType); }
    void sendFans(const HvGiShell& shell);

    HvGiRenderMode m_renderMode = kWireframe2d;
    const HvGiShell* m_shell = nullptr;
    std::vector<std::int32_t> m_polygonFace{0};  // a count, then 0, 1, 2...
};
