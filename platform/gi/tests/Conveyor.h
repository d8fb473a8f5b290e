/*
 * Records what reaches the end of a geometry pipeline, so that a test can compare it with expected
 * values. Geometry enters through the vectorizer, runs through the nodes given to the constructor,
 * and comes back to the same object, whose overrides append it to public lists. Colour and texture
 * arrive in calls of their own before the shapes they apply to, so they are held as state and
 * copied into each record. Nothing here empties the lists: a test that draws twice clears them or
 * counts both drawings.
 */
#pragma once

#include <gi/HvGiBaseVectorizer.h>
#include <gi/HvGiGeometrySimplifier.h>

// A vectorizer that ends in its own simplifier, and records what comes out there.
class Conveyor : public HvGiBaseVectorizer, public HvGiGeometrySimplifier {
public:
    struct Line {
        std::vector<HvGePoint3d> points;
        HvCmEntityColor color;
    };

    // The two vectors hold three entries each, or none where the vertex data carried no such list.
    struct Triangle {
        std::array<HvGePoint3d, 3> corners;
        std::vector<HvCmEntityColor> colors;
        std::vector<HvGeVector3d> vertexNormals;
        std::optional<HvGeVector3d> normal;
        HvGeMatrix3d texelToSpace;
    };

    // The nodes are borrowed, and have to outlive the drawing.
    explicit Conveyor(const HvGiViewState& state, std::initializer_list<HvGiConveyorNode*> nodes = {}) {
        resetVectorizer(state);
        setDrawContext(this);
        HvGiConveyorOutput* last = &output();
        for (HvGiConveyorNode* node : nodes) {
            node->setDrawContext(this);
            // Links the output reached so far to this node and steps on to the node's own output:
            // with {a, b}, the vectorizer feeds a, a feeds b, and b is left for the line after the
            // loop.
            std::exchange(last, &node->output())->setDestGeometry(*node);
        }
        last->setDestGeometry(*this);
    }

    // Both are as seen from above. A triangle that turns clockwise counts as negative.
    double length() const {
        double sum = 0;
        for (const auto& [points, color] : lines) {
            for (std::size_t i = 1; i < points.size(); ++i) sum += points[i].xy().distanceTo(points[i - 1].xy());
        }
        return sum;
    }
    double area() const {
        double sum = 0;
        for (const Triangle& t : triangles)
            sum += (t.corners[1] - t.corners[0]).crossProduct(t.corners[2] - t.corners[0]).z / 2;
        return sum;
    }

    std::vector<Line> lines;
    std::vector<Triangle> triangles;
    bool hasTexture = false;

    // What the last texture was drawn from.
    HvSmartPtr<const HvGiRasterImage> textureImage;
    HvGiImageStyle textureStyle;

private:
    // Kept here because polylineOut is handed no colour.
    void onTraitsModified() override {
        HvGiBaseVectorizer::onTraitsModified();
        m_color = effectiveTraits().trueColor;
    }

    void polylineOut(HvGiPoints points) override { lines.push_back({{points.begin(), points.end()}, m_color}); }

    void triangleOut(std::span<const std::int32_t, 3> corners, const HvGeVector3d* normal) override {
        Triangle& triangle = triangles.emplace_back();
        for (int i = 0; i < 3; ++i) {
            triangle.corners[i] = vertexDataList()[corners[i]];
            if (!vertexData().trueColors.empty()) triangle.colors.push_back(vertexData().trueColors[corners[i]]);
            if (!vertexData().normals.empty()) triangle.vertexNormals.push_back(vertexData().normals[corners[i]]);
        }
        if (normal) triangle.normal = *normal;
        triangle.texelToSpace = m_texelToSpace;
    }

    void initTexture(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                     const HvGiRasterImage* image, const HvGiImageStyle& style) override {
        // The third axis, square to the image, makes the matrix invertible, so tests can go from
        // space back to texels.
        m_texelToSpace.setCoordSystem(origin, u, v, u.crossProduct(v));
        hasTexture = true;
        textureImage = image;
        textureStyle = style;
    }

    // Image, style and matrix stay readable after the drawing.
    void uninitTexture() override { hasTexture = false; }

    HvCmEntityColor m_color;
    HvGeMatrix3d m_texelToSpace;
};
