// render-obj IN.obj OUT.png [wireframe|hidden|shaded]: draws a model in perspective, fitted to a picture.
//
// The device has no lights and no depth buffer, so a shaded picture is lit here: each corner takes its colour from the
// material and two lights, and the faces are drawn from the farthest to the nearest.
#include <db/HvDbEntity.h>
#include <facetry/HvFacetryModule.h>
#include <gi/HvGiImageBGRA32.h>
#include <gi/HvRxRasterServices.h>
#include <gs/HvGsBaseModule.h>
#include <root/HvRxDynamicLinker.h>
#include <root/HvRxSystemServices.h>
#include <root/HvVariant.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
#include <numeric>
#include <optional>

using namespace Facetry;

namespace {

constexpr std::int32_t kWidth = 1280, kHeight = 960;

enum class Style { kWireframe, kHidden, kShaded };

struct Rgb {
    double r = 0.8, g = 0.8, b = 0.8;
};

Rgb diffuseOf(const HvMtlPtr& material) {
    Rgb rgb;
    HvString file;
    double factor = 0;
    if (material) material->diffuseColor(rgb.r, rgb.g, rgb.b, file, factor);
    return rgb;
}

Rgb ambientOf(const HvMtlPtr& material) {
    Rgb rgb = diffuseOf(material);
    HvString file;
    double factor = 0;
    if (material && material->ambientColor(rgb.r, rgb.g, rgb.b, file, factor) == kColorNotGiven) rgb = diffuseOf({});
    return rgb;
}

HvCmEntityColor toColor(const Rgb& rgb, double scale = 1) {
    const auto level = [scale](double value) {
        return static_cast<std::uint8_t>(std::clamp(value * scale, 0.0, 1.0) * 255 + 0.5);
    };
    return {level(rgb.r), level(rgb.g), level(rgb.b)};
}

// One face of the model: its corners, and what they are made of.
struct Face {
    std::vector<HvGePoint3d> corners;
    std::vector<HvGeVector3d> normals;
    HvMtlPtr material;
};

std::vector<Face> facesOf(HvObjDb& database) {
    std::vector<Face> faces;
    for (const auto groups = database.newGroupIterator(); !groups->done(); groups->step()) {
        const HvObjGroupPtr group = groups->element();
        database.computeNormals(group);
        HvArray<HvGePoint3d> vertices;
        HvArray<HvGePoint2d> textureCoordinates;
        HvArray<HvGeVector3d> normals;
        HvArray<std::int32_t> faceList;
        HvArray<HvMtlPtr> materials;
        if (group->getShell(vertices, textureCoordinates, normals, faceList, materials) != eOk) continue;
        for (std::size_t i = 0, face = 0; i < faceList.size(); i += std::abs(faceList[i]) + 1, ++face) {
            Face& out = faces.emplace_back();
            out.material = materials.empty() ? HvMtlPtr() : materials[std::min(face, materials.size() - 1)];
            for (std::int32_t corner = 0; corner < std::abs(faceList[i]); ++corner) {
                const std::int32_t index = faceList[i + 1 + corner];
                out.corners.push_back(vertices[index]);
                out.normals.push_back(normals.empty() ? HvGeVector3d() : normals[index]);
            }
        }
    }
    return faces;
}

bool isFinite(const HvGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The number in the file of the first vertex that is not a finite point, or 0 when all are.
std::int32_t firstUnboundedVertex(const HvObjDb& database) {
    HvArray<HvGePoint3d> points;
    HvObjIndices indices;
    // The database numbers vertices as the file does, from 1.
    std::int32_t first = 1;
    // Batches that halve near the end find the number of vertices without asking for each alone.
    for (std::int32_t size = 4096; size > 0;) {
        indices.clear();
        for (std::int32_t i = 0; i < size; ++i) indices.append(first + i);
        points.clear();
        if (!database.getVertices(points, indices)) {
            size /= 2;
            continue;
        }
        const auto found = std::ranges::find_if_not(points, isFinite);
        if (found != points.end()) return first + static_cast<std::int32_t>(found - points.begin());
        first += size;
    }
    return 0;
}

// The line of the first statement that names vertex 0, which no file has: its vertices count from 1, and the database
// keeps its position 0 as the stand-in for an element left out.
std::optional<std::uint32_t> lineNamingVertexZero(HvObjDb& database) {
    for (const auto groups = database.newGroupIterator(); !groups->done(); groups->step()) {
        const auto entities = groups->element()->newEntityIterator();
        for (entities->start(false); !entities->done(); entities->step(false)) {
            const auto* entity = dynamic_cast<const HvObjGeomEntity*>(entities->element());
            if (entity && std::ranges::find(entity->vertexIndices, 0) != entity->vertexIndices.end())
                return entity->line;
        }
    }
    return std::nullopt;
}

// For each face, whether it belongs to a closed part of the model: one where every edge of a face is the edge of just
// one other face, which runs along it the other way. A closed part has an outside, and its faces that turn their backs
// to the camera are hidden by others. Faces that share an edge make up a part.
std::vector<bool> closedFaces(const std::vector<Face>& faces) {
    using Edge = std::array<double, 6>;
    struct Uses {
        int count = 0;
        std::size_t face = 0;
    };
    std::map<Edge, Uses> edges;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const std::vector<HvGePoint3d>& corners = faces[f].corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const HvGePoint3d &a = corners[i], &b = corners[(i + 1) % corners.size()];
            if (a == b) continue;
            Uses& uses = edges[{a.x, a.y, a.z, b.x, b.y, b.z}];
            ++uses.count;
            uses.face = f;
        }
    }

    std::vector<std::size_t> part(faces.size());
    std::iota(part.begin(), part.end(), std::size_t{0});
    const auto root = [&](std::size_t f) {
        while (part[f] != f) f = part[f] = part[part[f]];
        return f;
    };
    std::vector<bool> isOpen(faces.size(), false);
    for (const auto& [edge, uses] : edges) {
        const auto back = edges.find({edge[3], edge[4], edge[5], edge[0], edge[1], edge[2]});
        if (back != edges.end()) part[root(uses.face)] = root(back->second.face);
        if (uses.count != 1 || back == edges.end() || back->second.count != 1) isOpen[uses.face] = true;
    }
    std::vector<bool> openParts(faces.size(), false);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (isOpen[f]) openParts[root(f)] = true;
    }
    std::vector<bool> closed(faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f) closed[f] = !openParts[root(f)];
    return closed;
}

// Newell's normal, which does not mind a face that is not quite flat.
HvGeVector3d normalOf(const std::vector<HvGePoint3d>& corners) {
    HvGeVector3d normal;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const HvGePoint3d &a = corners[i], &b = corners[(i + 1) % corners.size()];
        normal = normal + HvGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return normal.normal();
}

// The model as one shell of unshared corners, lit in eye space and sorted far to near at every draw.
class LitModel : public HvGiDrawable {
public:
    explicit LitModel(std::vector<Face> faces) : m_faces(std::move(faces)), m_isClosed(closedFaces(m_faces)) {}

    void draw(HvGiViewportDraw& viewport) const override {
        const HvGeMatrix3d toEye = viewport.getModelToEyeTransform();
        const HvGeMatrix3d toDevice = viewport.getEyeToDeviceTransform() * toEye;
        const HvGeMatrix3d normalsToEye = toEye.normalTransform();
        // A face is drawn before those that reach less far back. Sorting by centres would let a wide ground face be
        // painted over the foot of what stands on it. The backs of an open part come before every front, which
        // covers them wherever the part is not open towards the camera.
        std::vector<double> depth(m_faces.size(), std::numeric_limits<double>::infinity());
        std::vector<bool> isBack(m_faces.size());
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < m_faces.size(); ++i) {
            for (const HvGePoint3d& p : m_faces[i].corners) depth[i] = std::min(depth[i], (toEye * p).z);
            isBack[i] = !facesTheCamera(m_faces[i].corners, toDevice);
            if (!isBack[i] || !m_isClosed[i]) order.push_back(i);
        }
        std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
            return isBack[a] != isBack[b] ? bool(isBack[a]) : depth[a] < depth[b];
        });

        std::vector<HvGePoint3d> vertices;
        std::vector<HvCmEntityColor> colors;
        std::vector<std::int32_t> faceList;
        for (const std::size_t i : order) {
            const Face& face = m_faces[i];
            const HvGeVector3d flat = normalOf(face.corners);
            faceList.push_back(static_cast<std::int32_t>(face.corners.size()));
            for (std::size_t c = 0; c < face.corners.size(); ++c) {
                // Smooth normals across a sharp edge would blur it, so such a corner keeps its face's normal.
                const HvGeVector3d normal = face.normals[c].dotProduct(flat) > 0.7 ? face.normals[c] : flat;
                faceList.push_back(static_cast<std::int32_t>(vertices.size()));
                vertices.push_back(face.corners[c]);
                colors.push_back(shade(face.material, (normalsToEye * normal).normal()));
            }
        }
        viewport.subEntityTraits().setFillType(kHvGiFillAlways);
        viewport.geometry().shellProc(
            {.vertices = vertices, .faceList = faceList, .vertexData = {.trueColors = colors}});
    }

private:
    // The faces of a closed model run counter-clockwise seen from outside; those that turn their back are hidden
    // anyway, and drawing them could only spoil the order. An open part shows the backs of its faces. Device y runs
    // down, which turns the sense round.
    static bool facesTheCamera(const std::vector<HvGePoint3d>& corners, const HvGeMatrix3d& toDevice) {
        double twiceArea = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const HvGePoint3d a = toDevice * corners[i], b = toDevice * corners[(i + 1) % corners.size()];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        return twiceArea < 0;
    }

    // A key light from the upper left and a weaker fill from the right, on both sides of a face.
    static HvCmEntityColor shade(const HvMtlPtr& material, HvGeVector3d normal) {
        if (normal.z < 0) normal = normal * -1.0;
        static const HvGeVector3d key = HvGeVector3d(-0.45, 0.7, 0.55).normal(),
                                  fill = HvGeVector3d(0.8, 0.1, 0.6).normal();
        const double light =
            0.75 * std::max(0.0, normal.dotProduct(key)) + 0.3 * std::max(0.0, normal.dotProduct(fill));
        const Rgb ambient = ambientOf(material), diffuse = diffuseOf(material);
        return toColor({0.35 * ambient.r + light * diffuse.r, 0.35 * ambient.g + light * diffuse.g,
                        0.35 * ambient.b + light * diffuse.b});
    }

    std::vector<Face> m_faces;
    std::vector<bool> m_isClosed;
};

// The faces one by one, each with the darkened colour of its material for its edges.
HvArray<HvGiDrawablePtr> outlinesOf(const std::vector<Face>& faces) {
    HvArray<HvGiDrawablePtr> drawables;
    for (const Face& face : faces) {
        HvArray<HvGePoint3d> corners(face.corners.data(), face.corners.data() + face.corners.size());
        drawables.append(HvDbEntity::polygon(corners, {.trueColor = toColor(diffuseOf(face.material), 0.55)}));
    }
    return drawables;
}

void setProperty(HvGsDevice& device, const wchar_t* name, HvVariant value) {
    device.properties()->putAt(name, HvRxVariant::box(std::move(value)));
}

HvGiRasterImagePtr render(const std::vector<Face>& faces, Style style) {
    const HvGsBaseModulePtr rastelle = HvGsBaseModule::cast(hvrxDynamicLinker()->loadModule(L"Rastelle").get());
    const HvGsDevicePtr device = rastelle->createBitmapDevice();
    device->onSize({{0, kHeight}, {kWidth, 0}});
    device->setBackgroundColor(hvRgba(250, 250, 247));
    setProperty(*device, L"BitPerPixel", std::int32_t{32});
    setProperty(*device, L"EnableSoftwareHLR", style == Style::kHidden);

    const HvGsViewPtr view = device->createView();
    device->addView(view.get());
    if (style == Style::kShaded) {
        view->add(HvRxObjectImpl<LitModel>::createObject(faces).get());
    } else {
        view->add(HvDbEntity::group(outlinesOf(faces)).get());
    }
    view->setMode(style == Style::kWireframe ? kWireframe2d : style == Style::kHidden ? kHiddenLine : kWireframe3d);
    view->setSmoothLines(true);
    if (style != Style::kWireframe) {
        view->setBackground(HvGsGradient{{214, 222, 232}, {250, 251, 253}});
    }
    view->setView({1.15, 0.75, 1.6}, {0, 0, 0}, {0, 1, 0}, 1, 0.75, HvGsView::kPerspective);
    if (!view->zoomExtents(0.92)) return {};
    device->update();
    return HvGiRasterImage::cast(device->properties()->getAt(L"RasterImage").get());
}

int fail(const char* what, const char* path) {
    std::cerr << "render-obj: cannot " << what << ' ' << path << '\n';
    return 1;
}

int renderFile(const char* in, const char* out, Style style) {
    const HvFacetryModulePtr facetry =
        dynamic_cast<HvFacetryModule*>(hvrxDynamicLinker()->loadModule(L"Facetry").get());
    const HvObjImportPtr reader = facetry->createObjImport();
    if (reader->importFile(HvString::fromUtf8(in)) != eOk) return fail("read", in);
    if (const std::optional<std::uint32_t> line = lineNamingVertexZero(*reader->objDb())) {
        std::cerr << "render-obj: line " << *line << " of " << in << ": there is no vertex 0\n";
        return 1;
    }
    if (const std::int32_t vertex = firstUnboundedVertex(*reader->objDb())) {
        std::cerr << "render-obj: vertex " << vertex << " of " << in << " is not a finite point\n";
        return 1;
    }
    const std::vector<Face> faces = facesOf(*reader->objDb());
    if (faces.empty()) return fail("find faces in", in);

    const HvGiRasterImagePtr picture = render(faces, style);
    if (!picture) return fail("draw", in);
    const HvRxRasterServicesPtr images(hvrxDynamicLinker()->loadModule(HvRxRasterServices::kModuleName));
    const HvStreamBufPtr file = hvrxSystemServices()->createFile(HvString::fromUtf8(out));
    if (!file || !images->encodeRasterImage(*picture, HvRxRasterServices::kPNG, *file)) return fail("write", out);
    file->flush();
    std::cout << "Drew " << faces.size() << " faces of " << in << " into " << out << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) try {
    const char* const styles[] = {"wireframe", "hidden", "shaded"};
    const char* chosen = argc == 4 ? argv[3] : "shaded";
    const auto found = std::ranges::find_if(styles, [&](const char* name) { return std::strcmp(name, chosen) == 0; });
    if ((argc == 3 || argc == 4) && found != std::end(styles)) {
        return renderFile(argv[1], argv[2], static_cast<Style>(found - std::begin(styles)));
    }
    std::cerr << "usage: render-obj IN.obj OUT.png [wireframe|hidden|shaded]\n";
    return 2;
} catch (const std::exception& error) {
    std::cerr << "render-obj: " << error.what() << '\n';
    return 1;
}
