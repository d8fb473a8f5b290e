#pragma once

#include <gi/HvGiConveyorNode.h>

#include <memory>

// Removes hidden lines, in device space. While enabled it holds lines, points and the edges of faces back until
// process, and faces only hide what lies behind them. An image goes on at once; an opaque one hides lines too.
class HV_EXPORT HvGiHLRemover : public HvGiConveyorNode {
public:
    HVRX_DECLARE_MEMBERS(HvGiHLRemover);

    HvGiHLRemover();
    ~HvGiHLRemover() override;

    // Either way it forgets what it held.
    void enable(bool enabled);
    bool enabled() const { return m_store != nullptr; }

    // Whether the visible pieces of one polyline go on as polylines where they meet, not as single segments.
    void setJoinsPieces(bool joins) { m_joinsPieces = joins; }

    // Sends on what is visible, in the order of its arrival and with the traits that it came with. Then holds nothing.
    void process();

    void polylineProc(HvGiPoints points) override { target().polylineProc(points); }
    void polygonProc(HvGiPoints corners) override { target().polygonProc(corners); }
    void polypointProc(HvGiPoints points, std::int32_t size) override { target().polypointProc(points, size); }
    void shellProc(const HvGiShell& shell) override { target().shellProc(shell); }
    void meshProc(const HvGiMesh& mesh) override { target().meshProc(mesh); }
    void nurbsProc(const HvGeNurbCurve3d& curve) override { target().nurbsProc(curve); }
    void rasterImageProc(const HvGiPlacedImage& placed) override;

private:
    class Store;

    HvGiConveyorGeometry& target() { return m_store ? store() : next(); }
    HvGiConveyorGeometry& store();

    std::unique_ptr<Store> m_store;
    bool m_joinsPieces = true;
};
