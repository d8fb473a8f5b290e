/*
 * Feeds primitives in model space to m_toOutput, the one transform that leads to the output. The
 * stack of model-to-world matrices and the eye-to-output matrix are folded into it when either
 * changes, not for each primitive. Changed traits wait instead: the Input methods hand them over
 * just before the next primitive.
 */
#include <gi/HvGiBaseVectorizer.h>
#include <root/HvError.h>

#include "surface/Faces.h"

void HvGiBaseVectorizer::resetVectorizer(HvGiViewState state) {
    setViewState(std::move(state));
    subEntityTraits().set({});
    m_lineweights = {};
    m_modelToWorld.resize(1);
    // Comes last, since it works out the transform from the view state and the stack set above.
    setEyeToOutputTransform(HvGeMatrix3d::kIdentity);
}

void HvGiBaseVectorizer::setEyeToOutputTransform(const HvGeMatrix3d& transform) {
    m_eyeToOutput = transform;
    updateTransform();
}

void HvGiBaseVectorizer::updateTransform() {
    // When the output is world space, the way through the eye would cancel out, so the top of the
    // stack is taken without rounding.
    const bool outputsWorld = m_eyeToOutput == getEyeToWorldTransform();
    m_toOutput.setTransform(outputsWorld ? m_modelToWorld.back() : m_eyeToOutput * getModelToEyeTransform());
}

void HvGiBaseVectorizer::pushModelTransform(const HvGeMatrix3d& transform) {
    m_modelToWorld.push_back(m_modelToWorld.back() * transform);
    updateTransform();
}

void HvGiBaseVectorizer::popModelTransform() {
    if (m_modelToWorld.size() == 1) throw HvError(eNotApplicable);
    m_modelToWorld.pop_back();
    updateTransform();
}

// Matrices that the drawable pushes and leaves are popped here. The traits come back through
// set(), which marks them modified for the next primitive.
void HvGiBaseVectorizer::draw(const HvGiDrawable& drawable) {
    const HvGiSavedTraits traits(subEntityTraits());
    const std::size_t depth = m_modelToWorld.size();
    drawable.draw(*this);
    while (m_modelToWorld.size() > depth) popModelTransform();
}

void HvGiBaseVectorizer::updateLineweightOverride(const HvGiLineweightOverride& lineweights) {
    m_lineweights = lineweights;
    subEntityTraits().setModified(true);
}

std::int32_t HvGiBaseVectorizer::lineweightToPixels(std::int32_t lineWeight) const {
    constexpr double kWidest = 1 << 20;
    const double pixels =
        m_lineweights.lineWeight.value_or(lineWeight) * m_lineweights.scale * viewState().pixelsPerLineWeight;
    // A weight of 25 at scale 1 and 0.5 pixels per unit gives 12.5, rounded to 13. Zero, negative
    // and NaN products give 0, and the cap keeps the cast within 32 bits.
    return pixels > 0 ? static_cast<std::int32_t>(std::lround(std::min(pixels, kWidest))) : 0;
}

HvGiXform& HvGiBaseVectorizer::Input::ready() {
    if (m_owner.subEntityTraits().isModified()) m_owner.onTraitsModified();
    return m_owner.m_toOutput;
}

void HvGiBaseVectorizer::Input::polylineProc(HvGiPoints points) { ready().polylineProc(points); }
void HvGiBaseVectorizer::Input::polygonProc(HvGiPoints corners) { ready().polygonProc(corners); }
void HvGiBaseVectorizer::Input::nurbsProc(const HvGeNurbCurve3d& curve) { ready().nurbsProc(curve); }
void HvGiBaseVectorizer::Input::rasterImageProc(const HvGiPlacedImage& placed) { ready().rasterImageProc(placed); }

void HvGiBaseVectorizer::Input::polypointProc(HvGiPoints points, std::int32_t pointSize) {
    ready().polypointProc(points, pointSize);
}

void HvGiBaseVectorizer::Input::shellProc(const HvGiShell& shell) {
    // Checked before ready(), so a bad shell throws with changed traits still pending.
    if (!gi::isSound(shell)) throw HvError(eInvalidInput);
    ready().shellProc(shell);
}

void HvGiBaseVectorizer::Input::meshProc(const HvGiMesh& mesh) {
    if (!gi::isSound(mesh)) throw HvError(eInvalidInput);
    ready().meshProc(mesh);
}
