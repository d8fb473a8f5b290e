// A conveyor is a chain of nodes, each of which changes the primitives and hands them to the next. It never reorders,
// lights or culls them, and does not clip in x and y.
#pragma once

#include <gi/HvGiConveyorContext.h>
#include <gi/HvGiConveyorGeometry.h>

#include <array>

// Where a vectorizer or a node sends its primitives. It does not own the destination; without one they are dropped.
class HV_EXPORT HvGiConveyorOutput {
public:
    HvGiConveyorOutput();

    HvGiConveyorGeometry& destGeometry() const { return *m_destination; }
    void setDestGeometry(HvGiConveyorGeometry& destination) { m_destination = &destination; }

private:
    HvGiConveyorGeometry* m_destination;
};

// How far an approximation may stray, in pixels, for each kind of geometry.
enum HvGiDeviationType { kForCircle, kForCurve, kForBoundary, kForIsoline, kForFacet, kHvGiDeviationTypes };
using HvGiDeviation = std::array<double, kHvGiDeviationTypes>;

// What nodes and the simplifier share.
class HV_EXPORT HvGiConveyorStage : public HvGiConveyorGeometry {
public:
    // Borrowed. Until one is set the stage sees the default traits, in a wireframe.
    virtual void setDrawContext(HvGiConveyorContext* context) { m_context = context; }
    void setDeviation(const HvGiDeviation& deviation) { m_deviation = deviation; }

protected:
    HvGiConveyorContext* drawContext() const { return m_context; }
    const HvGiConveyorContext& conveyorContext() const { return m_context ? *m_context : defaultContext(); }
    const HvGiDeviation& stageDeviation() const { return m_deviation; }

private:
    static const HvGiConveyorContext& defaultContext();

    HvGiConveyorContext* m_context = nullptr;
    HvGiDeviation m_deviation{0.5, 0.5, 0.5, 0.5, 0.5};
};

// Hands everything on as it is. A node is its own input: `source.output().setDestGeometry(*node)` attaches it.
class HV_EXPORT HvGiConveyorNode : public HvGiConveyorStage, public HvRxObject {
public:
    HvGiConveyorOutput& output() { return m_output; }

    void polylineProc(HvGiPoints points) override { next().polylineProc(points); }
    void polygonProc(HvGiPoints corners) override { next().polygonProc(corners); }
    void polypointProc(HvGiPoints points, std::int32_t pointSize) override { next().polypointProc(points, pointSize); }
    void shellProc(const HvGiShell& shell) override { next().shellProc(shell); }
    void meshProc(const HvGiMesh& mesh) override { next().meshProc(mesh); }
    void nurbsProc(const HvGeNurbCurve3d& curve) override { next().nurbsProc(curve); }
    void rasterImageProc(const HvGiPlacedImage& placed) override { next().rasterImageProc(placed); }

protected:
    HvGiConveyorGeometry& next() const { return m_output.destGeometry(); }

    // The deviation of curves, as a length in eye space.
    double eyeDeviation() const;

private:
    HvGiConveyorOutput m_output;
};
