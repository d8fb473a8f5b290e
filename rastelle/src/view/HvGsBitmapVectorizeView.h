#pragma once

#include <gi/HvGiGeometrySimplifier.h>
#include <gi/HvGiHLRemover.h>
#include <gi/HvGiOrthoClipper.h>
#include <gi/HvGiPerspectivePreprocessor.h>
#include <gs/HvGsBaseVectorizer.h>

#include "device/HvGsBitmapVectorizeDevice.h"
#include "raster/GuardBand.h"
#include "view/ColorCache.h"

// The view of a frame-buffer device. Its drawables go down a conveyor (front and back clipping, perspective, the
// transform to device coordinates, hidden-line removal) to its own simplifier, which hands points, lines, triangles and
// textures to the device's rasterizers with the view's colour, opacity and line weight.
//
// It has no depth buffer and no lighting: later geometry paints over earlier geometry. A device with more than one view
// clips each to its rectangle and, where the viewport has a boundary, to that.
class HvGsBitmapVectorizeView : public HvGsBaseVectorizeViewDef,
                                public HvGiGeometrySimplifier,
                                public HvGsPropertiesDirectRenderOutput {
public:
    HvGsBitmapVectorizeView();

    // Hidden lines only where the device removes them; every other mode above 1 becomes 1.
    void setMode(HvGiRenderMode mode) override;

    void getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region) override;

    void updateLineweightOverride(const HvGiLineweightOverride& lineweights) override;
    void beginViewVectorization() override;
    void loadViewport() override;
    void display(bool update) override;
    void drawViewportFrame() override;
    void endViewVectorization() override;
    void onTraitsModified() override;

    std::uint32_t directRenderOutputFlags() const override;
    void directRenderOutputPoint(const HvGePoint3d& point, HvCmEntityColor color) override;
    void directRenderOutputLine(const HvGePoint3d& from, const HvGePoint3d& to, HvCmEntityColor color) override;
    void directRenderOutputPolyline(HvGiPoints, HvCmEntityColor) override {}
    void directRenderOutputTriangle(HvGiPoints corners, HvCmEntityColor color) override;
    void directRenderOutputShadedTriangle(HvGiPoints corners, Colors colors) override;
    void directRenderOutputPolygon(HvGiPoints corners, HvCmEntityColor color) override;
    void directRenderOutputShadedPolygon(HvGiPoints corners, Colors colors) override;
    void directRenderOutputImage(const HvGiRasterImage* image, HvGiPoints corners,
                                 std::span<const HvGePoint2d> textureCoords) override;

protected:
    HvGsBitmapVectorizeDevice& bitmapDevice() const;

    void polypointProc(HvGiPoints points, std::int32_t pointSize) override;
    void polylineOut(HvGiPoints points) override;
    void generateMeshFaces(const HvGiMesh& mesh) override;
    void triangleOut(std::span<const std::int32_t, 3> corners, const HvGeVector3d* normal) override;
    void initTexture(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                     const HvGiRasterImage* image, const HvGiImageStyle& style) override;
    void uninitTexture() override;

private:
    // The view's rectangle on the device, as a device rectangle.
    HvGsDCRect viewRectangle() const;
    void buildClipMask();
    raster::Color directColor(HvCmEntityColor color);
    void drawSegments(HvGiPoints points);

    // A corner in device coordinates, with its depth and, for a shaded triangle, its red, green and blue.
    using TriangleCorner = raster::CutCorner<4>;
    void drawTriangle(const std::array<TriangleCorner, 3>& triangle, bool isShaded);

    // The image in a depth that the device binds, and with the style's colours.
    HvSmartPtr<const HvGiRasterImage> bindableImage(const HvGiRasterImage* image, const HvGiImageStyle& style,
                                                    bool keepsTransparency) const;

    mutable HvGsBitmapVectorizeDevice* m_pDevice = nullptr;  // the device's own face, once found
    std::uint32_t m_color = raster::kWhite;
    std::int32_t m_lineWeight = 0;
    std::int32_t m_lineCap = kRoundCap;
    std::int32_t m_lineJoin = kRoundJoin;
    bool m_roundLines = true;
    ColorCache m_colorCache;
    HvSmartPtr<HvGiPerspectivePreprocessor> m_pPerspPrep;
    HvSmartPtr<HvGiOrthoClipper> m_pClipper;
    HvSmartPtr<HvGiXform> m_pXform;
    HvSmartPtr<HvGiHLRemover> m_pHLRemover;
    bool m_drawingClipMask = false;
    bool m_pointLineWeight = true;
    std::int32_t m_objectLineCap = kRoundCap;
    std::int32_t m_objectLineJoin = kRoundJoin;
    bool m_objectRoundLines = true;
    bool m_smoothLines = false;
    bool m_applyTransparency = true;
    bool m_fixedLineWeight = false;

    // What the last image became: the image wrapped in its colours where it has 1 bit a pixel, and converted where
    // the device cannot bind it as it is or the style changes its colours.
    struct BoundImage {
        const HvGiRasterImage* image = nullptr;
        bool transparency = false;
        double brightness = 0, contrast = 0, fade = 0;
        HvColorRef foreground = 0, background = 0;

        bool operator==(const BoundImage&) const = default;
    };
    struct {
        BoundImage key;
        HvSmartPtr<const HvGiRasterImage> source;  // keeps the key's image from being replaced at its address
        HvSmartPtr<const HvGiRasterImage> bindable;
    } m_bound;
};
