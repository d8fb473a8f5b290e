/*
 * Turns the geometry of a view into OBJ text as it arrives: the records go out first, then a
 * statement that refers to them by their numbers in the file. The counts behind these numbers live
 * in the job, so numbering runs on across the views that share it. When the last view ends, the
 * text is flushed and the materials are saved.
 */
#include "drawing/HvObjFileExporter.h"

#include <facetry/HvMtlExport.h>

#include "export/ObjStatements.h"
#include "export/TextureFiles.h"

namespace Facetry {
namespace {

// The numbers in the file of records that were written together.
struct Run {
    // 0 when the run is empty.
    std::uint32_t operator[](std::size_t index) const { return index < size ? first + index : 0; }

    std::uint32_t first;
    std::size_t size;
};

template <class Range>
Run writeRecords(TextWriter& out, const Range& records, std::uint32_t& count) {
    for (const auto& record : records) writeRecord(out, record);
    // The old count plus 1 is the number of the first new record. With a count of 8 and 4 records,
    // the count becomes 12 and the run starts at 9, so indices 0 to 3 give 9 to 12 and index 4
    // gives 0.
    return {std::exchange(count, count + records.size()) + 1, records.size()};
}

// All of them in order, and the end of the line.
void writeCorners(TextWriter& out, Run vertices, Run textures = {}) {
    for (std::size_t k = 0; k < vertices.size; ++k) writeCorner(out, vertices[k], textures[k], 0);
    out << kLineEnd;
}

}  // namespace

void HvObjFileExporter::endViewVectorization() {
    if (isLastView()) {
        out().flush();
        job().note(saveMaterials());
    }
    HvObjVectorizer::endViewVectorization();
}

HvResult HvObjFileExporter::saveMaterials() const {
    if (library().materialCount() == 0) return eOk;
    // Changes the file names in the material maps, so it has to come before the export that prints
    // them.
    copyMaterialTextures(library(), job().m_pDb, job().m_sPathFile.folder, job().copiesTextures());
    const HvMtlExportPtr writer = HvMtlExport::createObject();
    writer->setMtlDb(job().m_pMtlDb);
    return writer->exportFile(job().m_sPathFile.folder + job().mtlFileName(), job().commentOr(kMtlHeader));
}

void HvObjFileExporter::emitMaterialUse(HvMtlImplPtr material) {
    HvObjVectorizer::emitMaterialUse(material);
    writeMaterialUse(out(), material);
}

void HvObjFileExporter::emitPolyline(HvGiPoints points) {
    const Run vertices = writeRecords(out(), points, job().m_nVertices);
    writeCorners(out() << 'l', vertices);
    out() << kLineEnd;
}

void HvObjFileExporter::emitShellFaces(const CapturedShell& shell) {
    const Run vertices = writeRecords(out(), shell.vertices, job().m_nVertices);
    const Run textures = writeRecords(out(), shell.textureCoordinates, job().m_nTexVertices);
    const Run normals = writeRecords(out(), shell.normals, job().m_nNormals);
    // Corners are places in the shell's own lists, and the runs turn them into file numbers: after
    // 10 earlier vertices, corner 0 becomes 11. A shell without normals has an empty run, whose
    // zeros make writeCorner leave that part out.
    forEachFace(shell, [&](std::span<const std::int32_t> corners) {
        out() << 'f';
        for (const std::int32_t k : corners) writeCorner(out(), vertices[k], textures[k], normals[k]);
        out() << kLineEnd;
    });
    out() << kLineEnd;
}

void HvObjFileExporter::emitNurbsCurve(const HvGeNurbCurve3d& curve) {
    std::vector<HvObjVertex> controlPoints;
    // The weight goes out as a fourth component even when the curve is not rational.
    for (int i = 0; i < curve.numControlPoints(); ++i)
        controlPoints.push_back({curve.controlPointAt(i), curve.weightAt(i)});
    std::vector<double> knots;
    for (int i = 0; i < curve.numKnots(); ++i) knots.push_back(curve.knotAt(i));

    const Run vertices = writeRecords(out(), controlPoints, job().m_nVertices);
    writeSplineType(out(), curve.isRational(), curve.degree());
    writeCorners(out() << "curv " << curve.startParam() << ' ' << curve.endParam(), vertices);
    writeKnots(out(), 'u', knots);
    out() << "end" << kLineEnd << kLineEnd;
}

void HvObjFileExporter::emitPolygon(HvGiPoints points, std::span<const HvGePoint2d> textureCoordinates) {
    const Run vertices = writeRecords(out(), points, job().m_nVertices);
    const Run textures = writeRecords(out(), textureCoordinates, job().m_nTexVertices);
    emitMaterialUse(library().currentMaterial());
    writeCorners(out() << 'f', vertices, textures);
}

}  // namespace Facetry
