#pragma once

#include <gi/HvGiBaseVectorizer.h>
#include <gs/HvGsDevice.h>
#include <gs/HvGsPropertiesDirectRenderOutput.h>

// Draws one view. An update calls the five operations below in their order; every pass is one that displays.
class HV_EXPORT HvGsBaseVectorizer : public HvGiBaseVectorizer {
public:
    enum ViewportProperties : std::uint32_t { kViewportBackground = 1, kAllViewportProperties = 3 };

    // Takes up the camera, mode, palette and context. The output is in eye space until told otherwise.
    virtual void beginViewVectorization();

    // Where a device limits its drawing to the viewport.
    virtual void loadViewport() {}

    // Draws each drawable, starting each with the default traits.
    virtual void display(bool update);

    // The view's frame, if it has one.
    virtual void drawViewportFrame();

    virtual void endViewVectorization() {}

protected:
    explicit HvGsBaseVectorizer(const HvGsView& view) : m_view(view) {}

    // The first reads those properties from the view, and the second draws what it read.
    void updateViewportProperties(std::uint32_t properties);
    void displayViewportProperties(HvGsPropertiesDirectRenderOutput& direct, std::uint32_t properties) const;

private:
    const HvGsView& m_view;
    HvGsBackground m_viewportBackground;
};

// A view that is its own vectorizer: what a module's views derive from.
class HV_EXPORT HvGsBaseVectorizeViewDef : public HvGsView, public HvGsBaseVectorizer {
protected:
    HvGsBaseVectorizeViewDef() : HvGsBaseVectorizer(static_cast<const HvGsView&>(*this)) {}

private:
    void vectorize() final;
};
