#include "drawing/HvObjDbFiller.h"

#include <facetry/HvFacetryModule.h>
#include <root/HvAssert.h>
#include <root/HvRxDynamicLinker.h>

#include "export/TextureFiles.h"

namespace Facetry {
namespace {

// Returns the positions that the elements take.
template <class Element, class Range>
HvObjIndices addAll(HvArray<Element>& list, const Range& elements) {
    HvObjIndices positions;
    for (const auto& element : elements) positions.append(appendTo(list, Element{element}));
    return positions;
}

// None when the shell has no such list.
HvObjIndices positionsOf(std::span<const std::int32_t> corners, const HvObjIndices& ofVertices) {
    HvObjIndices positions;
    if (ofVertices.empty()) return positions;
    positions.reserve(corners.size());
    for (const std::int32_t corner : corners) positions.append(ofVertices[corner]);
    return positions;
}

}  // namespace

void HvObjDbFiller::beginViewVectorization() {
    HvObjDbPtr& target = job().options->m_pObjDb;
    if (!target) target = HvObjDb::createObject();
    m_database = target;
    job().library = m_database->mtlDb();
    HvObjVectorizer::beginViewVectorization();
}

void HvObjDbFiller::endViewVectorization() {
    if (isLastView() && !job().path.full().empty()) job().note(save());
    HvObjVectorizer::endViewVectorization();
}

HvResult HvObjDbFiller::save() const {
    if (m_database->isEmpty()) {
        HvAssert("Can not write empty OBJ database into a file.", __FILE_NAME__, __LINE__);
        return eNothingToWrite;
    }
    const HvRxModulePtr loaded = hvrxDynamicLinker()->loadModule(L"Facetry", true);
    auto* facetry = dynamic_cast<HvFacetryModule*>(loaded.get());
    if (!facetry) return eFileNotAccessible;
    copyMaterialTextures(library(), job().drawing, job().path.folder, job().copiesTextures());
    const HvObjExportPtr writer = facetry->createObjExport();
    writer->setObjDb(m_database);
    return writer->exportFile(job().path.full(), job().commentOr(kObjHeader));
}

void HvObjDbFiller::emitPolyline(HvGiPoints points) {
    auto polyline = std::make_unique<HvObjPolyline>();
    polyline->vertexIndices = addVertices(points);
    m_database->currentGroup().addEntity(std::move(polyline));
}

void HvObjDbFiller::emitShellFaces(const CapturedShell& shell) {
    const HvObjIndices vertices = addVertices(shell.vertices);
    const HvObjIndices textures = addAll(m_database->vertexData().textureVertices, shell.textureCoordinates);
    const HvObjIndices normals = addAll(m_database->vertexData().normals, shell.normals);
    forEachFace(shell, [&](std::span<const std::int32_t> corners) {
        addFace(positionsOf(corners, vertices), positionsOf(corners, textures), positionsOf(corners, normals));
    });
}

void HvObjDbFiller::emitNurbsCurve(const HvGeNurbCurve3d& source) {
    auto curve = std::make_unique<HvObjCurve>();
    curve->isRational = source.isRational();
    curve->degree = static_cast<std::uint8_t>(source.degree());
    curve->u0 = source.startParam();
    curve->u1 = source.endParam();
    for (int i = 0; i < source.numKnots(); ++i) curve->knots.append(source.knotAt(i));
    for (int i = 0; i < source.numControlPoints(); ++i) {
        const HvObjVertex vertex{source.controlPointAt(i), source.weightAt(i)};
        curve->vertexIndices.append(appendTo(m_database->vertexData().vertices, vertex));
    }
    m_database->currentGroup().addEntity(std::move(curve));
}

void HvObjDbFiller::emitPolygon(HvGiPoints points, std::span<const HvGePoint2d> textureCoordinates) {
    addFace(addVertices(points), addAll(m_database->vertexData().textureVertices, textureCoordinates), {});
}

HvObjIndices HvObjDbFiller::addVertices(HvGiPoints points) { return addAll(m_database->vertexData().vertices, points); }

void HvObjDbFiller::addFace(HvObjIndices vertices, HvObjIndices textureVertices, HvObjIndices normals) {
    auto face = std::make_unique<HvObjFace>();
    face->vertexIndices = std::move(vertices);
    face->textureIndices = std::move(textureVertices);
    face->normalIndices = std::move(normals);
    face->material = library().currentMaterial();
    m_database->currentGroup().addEntity(std::move(face));
}

}  // namespace Facetry
