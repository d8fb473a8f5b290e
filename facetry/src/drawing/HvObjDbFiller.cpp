/*
 * Stores what the vectorizer draws as entities of an object database. The first view settles which
 * database that is and makes its material library the job's, and later views add to the same one.
 * Each shell or curve first adds its points, and its entities then refer to the positions these
 * were given. After the last view the database is written to a file if the job has a path.
 */
#include "drawing/HvObjDbFiller.h"

#include <facetry/HvFacetryModule.h>
#include <root/HvAssert.h>
#include <root/HvRxDynamicLinker.h>

#include "export/TextureFiles.h"

namespace Facetry {
namespace {

// None when the shell has no such list.
HvObjIndices positionsOf(std::span<const std::int32_t> corners, const HvObjIndices& ofVertices) {
    HvObjIndices positions;
    // If three shell vertices went to positions 11, 12 and 13, the corners 2, 0 become 13, 11.
    if (ofVertices.empty()) return positions;
    positions.reserve(corners.size());
    for (const std::int32_t corner : corners) positions.append(ofVertices[corner]);
    return positions;
}

}  // namespace

void HvObjDbFiller::beginViewVectorization() {
    // A reference to the field of the options, so a database created here reaches the caller, and
    // the next view finds it instead of making another.
    HvObjDbPtr& target = job().m_pOptions->m_pObjDb;
    if (!target) target = HvObjDb::createObject();
    m_database = target;
    // Replaced before the base class begins, so that materials met in this view go to the library
    // of the database they are stored with.
    job().m_pMtlDb = m_database->mtlDb();
    HvObjVectorizer::beginViewVectorization();
}

void HvObjDbFiller::endViewVectorization() {
    // Earlier views leave the database incomplete, so the file waits for the last one. Without a
    // path, filling the database is the whole job.
    if (isLastView() && !job().m_sPathFile.full().empty()) job().note(save());
    HvObjVectorizer::endViewVectorization();
}

HvResult HvObjDbFiller::save() const {
    if (m_database->isEmpty()) {
        HvAssert("Can not write empty OBJ database into a file.", __FILE_NAME__, __LINE__);
        return eNothingToWrite;
    }
    // Held until the function returns, because `facetry` is a plain pointer into it.
    const HvRxModulePtr loaded = hvrxDynamicLinker()->loadModule(L"Facetry", true);
    auto* facetry = dynamic_cast<HvFacetryModule*>(loaded.get());
    if (!facetry) return eFileNotAccessible;
    copyMaterialTextures(library(), job().m_pDb, job().m_sPathFile.folder, job().copiesTextures());
    const HvObjExportPtr writer = facetry->createObjExport();
    writer->setObjDb(m_database);
    return writer->exportFile(job().m_sPathFile.full(), job().commentOr(kObjHeader));
}

void HvObjDbFiller::emitPolyline(HvGiPoints points) {
    auto polyline = std::make_unique<HvObjPolyline>();
    // The vertices go in first, since the polyline stores the positions they receive.
    m_database->addVertices(points, polyline->vertexIndices);
    m_database->addEntity(std::move(polyline));
}

void HvObjDbFiller::emitShellFaces(const CapturedShell& shell) {
    HvObjIndices vertices, textures, normals;
    // The lists are added whole, once for the shell, so its faces share vertices instead of each
    // bringing its own.
    m_database->addVertices(shell.vertices, vertices);
    m_database->addTextureVertices(shell.textureCoordinates, textures);
    appendAll(m_database->vertexData().normals, std::span(shell.normals), normals);
    forEachFace(shell, [&](std::span<const std::int32_t> corners) {
        auto face = std::make_unique<HvObjFace>();
        face->vertexIndices = positionsOf(corners, vertices);
        // Texture coordinates and normals run parallel to the shell's vertices, so the same
        // corners select from all three lists. A shell without one of them gives faces an empty
        // index list.
        face->textureIndices = positionsOf(corners, textures);
        face->normalIndices = positionsOf(corners, normals);
        // The material is read while the face is made, so it has to be current before the shell is
        // emitted.
        face->material = library().currentMaterial();
        m_database->addEntity(std::move(face));
    });
}

// The curve's own weights are those of its vertices.
void HvObjDbFiller::emitNurbsCurve(const HvGeNurbCurve3d& source) {
    auto curve = std::make_unique<HvObjCurve>();
    curve->isRational = source.isRational();
    curve->degree = static_cast<std::uint8_t>(source.degree());
    curve->u0 = source.startParam();
    curve->u1 = source.endParam();
    std::vector<HvGePoint3d> controlPoints;
    std::vector<double> weights;
    for (int i = 0; i < source.numKnots(); ++i) curve->knots.append(source.knotAt(i));
    for (int i = 0; i < source.numControlPoints(); ++i) {
        controlPoints.push_back(source.controlPointAt(i));
        weights.push_back(source.weightAt(i));
    }
    // The weights are gathered in either case, but only a rational curve passes them on.
    if (curve->isRational) {
        m_database->addWeightedVertices(controlPoints, weights, curve->vertexIndices);
    } else {
        m_database->addVertices(controlPoints, curve->vertexIndices);
    }
    m_database->addEntity(std::move(curve));
}

void HvObjDbFiller::emitPolygon(HvGiPoints points, std::span<const HvGePoint2d> textureCoordinates) {
    m_database->addFace(points, textureCoordinates);
}

}  // namespace Facetry
