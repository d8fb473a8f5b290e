#pragma once

#include <gi/HvGiDrawable.h>
#include <gi/HvGiXform.h>

// The start of a conveyor: takes the primitives of drawables from model space through eye space to its output.
class HV_EXPORT HvGiBaseVectorizer : public HvGiViewportDraw {
public:
    HvGiBaseVectorizer() = default;
    HvGiBaseVectorizer(const HvGiBaseVectorizer&) = delete;
    HvGiBaseVectorizer& operator=(const HvGiBaseVectorizer&) = delete;

    HvGiConveyorOutput& output() { return m_toOutput.output(); }

    // With getEyeToWorldTransform the output is in world coordinates, free of the rounding of a round trip.
    void setEyeToOutputTransform(const HvGeMatrix3d& transform);
    const HvGeMatrix3d& eyeToOutputTransform() const { return m_eyeToOutput; }

    // With the line-weight override applied; never negative.
    std::int32_t lineweightToPixels(std::int32_t lineWeight) const;

    double handleDeviationMultiplier(HvGiDeviationType /*type*/, double deviation) const { return deviation; }

    HvGiConveyorGeometry& geometry() final { return m_input; }
    void pushModelTransform(const HvGeMatrix3d& transform) final;
    void popModelTransform() final;
    HvGeMatrix3d getModelToEyeTransform() const final { return getWorldToEyeTransform() * m_modelToWorld.back(); }
    void draw(const HvGiDrawable& drawable) final;
    void ownerDrawDc(const HvGePoint3d&, const HvGeVector3d&, const HvGeVector3d&, const HvGiSelfGdiDrawable*, bool,
                     bool) override {}
    void updateLineweightOverride(const HvGiLineweightOverride& lineweights) override;

protected:
    // Starts afresh: default traits, no model transform, no override, and output in eye space.
    virtual void resetVectorizer(HvGiViewState state);

private:
    // An object of its own, so that a class can be both a vectorizer and a simplifier.
    class Input final : public HvGiConveyorGeometry {
    public:
        explicit Input(HvGiBaseVectorizer& owner) : m_owner(owner) {}

        void polylineProc(HvGiPoints points) override;
        void polygonProc(HvGiPoints corners) override;
        void polypointProc(HvGiPoints points, std::int32_t pointSize) override;
        void shellProc(const HvGiShell& shell) override;
        void meshProc(const HvGiMesh& mesh) override;
        void nurbsProc(const HvGeNurbCurve3d& curve) override;
        void rasterImageProc(const HvGiPlacedImage& placed) override;

    private:
        HvGiXform& ready();

        HvGiBaseVectorizer& m_owner;
    };

    void updateTransform();

    Input m_input{*this};
    HvGiXform m_toOutput;
    HvGeMatrix3d m_eyeToOutput;
    std::vector<HvGeMatrix3d> m_modelToWorld{HvGeMatrix3d::kIdentity};
    HvGiLineweightOverride m_lineweights;
};
