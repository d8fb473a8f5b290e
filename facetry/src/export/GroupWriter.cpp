#include "export/GroupWriter.h"

#include "export/ObjStatements.h"

namespace Facetry {
namespace {

bool isNormalEntity(eOBJEntType type) { return type == kObjFace || type == kObjSurface; }
bool isTextureEntity(eOBJEntType type) { return type == kObjPolyline || isNormalEntity(type); }

}  // namespace

GroupWriter::GroupWriter(const HvObjDbImpl& database, TextWriter& out) : m_database(database), m_out(out) {
    const VertexData& data = database.vertexData();
    m_vertices.numbers.resize(data.vertices.size());
    m_textureVertices.numbers.resize(data.textureVertices.size());
    m_normals.numbers.resize(data.normals.size());
}

void GroupWriter::write(const HvObjGroupImpl& group) {
    if (group.isEmpty()) return;
    m_out.writeHeading("g", group.name());
    writeVertexData(group.entities());
    for (const auto& entity : group.entities()) writeEntity(*entity);
    m_out << kLineEnd;
}

template <class Record>
void GroupWriter::writeNewRecords(const HvObjIndices& indices, const HvArray<Record>& records, Numbering& numbering) {
    for (const std::int32_t index : indices) {
        const Record& record = records[index];
        if (numbering.numbers[index] != 0) continue;
        numbering.numbers[index] = ++numbering.count;
        writeRecord(m_out, record);
    }
}

void GroupWriter::writeVertexData(const HvObjGroupImpl::Entities& entities) {
    const VertexData& data = m_database.vertexData();
    for (const auto& entity : entities) writeNewRecords(entity->vertexIndices, data.vertices, m_vertices);
    for (const ParameterVertex& vertex : std::span(data.parameterVertices).subspan(1)) writeRecord(m_out, vertex);
    for (const auto& entity : entities) {
        if (!isTextureEntity(entity->type())) continue;
        const HvObjIndices& indices = static_cast<const HvObjTextureEntity&>(*entity).textureIndices;
        writeNewRecords(indices, data.textureVertices, m_textureVertices);
    }
    for (const auto& entity : entities) {
        if (!isNormalEntity(entity->type())) continue;
        writeNewRecords(static_cast<const HvObjNormalEntity&>(*entity).normalIndices, data.normals, m_normals);
    }
}

void GroupWriter::writeEntity(const HvObjGeomEntity& entity) {
    switch (entity.type()) {
        case kObjPolyline: return writePolyline(static_cast<const HvObjPolyline&>(entity));
        case kObjFace: return writeFace(static_cast<const HvObjFace&>(entity));
        case kObjCurve: return writeCurve(static_cast<const HvObjCurve&>(entity));
        case kObjSurface: return writeSurface(static_cast<const HvObjSurface&>(entity));
        default: m_out << 'p'; return writeCorners(entity.vertexIndices);
    }
}

// Ends the line. Texture vertices and normals are written only when every corner has one.
void GroupWriter::writeCorners(const HvObjIndices& vertices, const HvObjIndices& textures,
                               const HvObjIndices& normals) {
    const std::size_t count = vertices.size();
    const bool hasTextures = textures.size() == count;
    const bool hasNormals = normals.size() == count;
    for (std::size_t k = 0; k < count; ++k) {
        writeCorner(m_out, m_vertices.numbers[vertices[k]], hasTextures ? m_textureVertices.numbers[textures[k]] : 0,
                    hasNormals ? m_normals.numbers[normals[k]] : 0);
    }
    m_out << kLineEnd;
}

void GroupWriter::writePolyline(const HvObjPolyline& polyline) {
    m_out << 'l';
    writeCorners(polyline.vertexIndices, polyline.textureIndices);
}

void GroupWriter::writeFace(const HvObjFace& face) {
    if (face.material != m_material) writeMaterialUse(m_out, face.material);
    m_material = face.material;
    m_out << 'f';
    writeCorners(face.vertexIndices, face.textureIndices, face.normalIndices);
}

void GroupWriter::writeCurve(const HvObjCurve& curve) {
    writeSplineType(m_out, curve.isRational, curve.degree);
    m_out << "curv " << curve.u0 << ' ' << curve.u1;
    writeCorners(curve.vertexIndices);
    writeKnots(m_out, 'u', curve.knots);
    m_out.writeLine("end");
}

void GroupWriter::writeCurve2d(const HvObjCurve2D& curve) {
    writeSplineType(m_out, curve.isRational, curve.degree);
    m_out << "curv2";
    for (const std::int32_t index : curve.controlPointIndices) m_out << ' ' << index;
    m_out << kLineEnd;
    writeKnots(m_out, 'u', curve.knots);
    m_out.writeLine("end");
}

// Every segment gets a 2-D curve of its own, ahead of the surface.
void GroupWriter::writeSurface(const HvObjSurface& surface) {
    for (const HvObjLoop& loop : surface.loops) {
        for (const HvObjLoop::Segment& segment : loop.segments) writeCurve2d(m_database.curve2d(segment.curveIndex));
    }
    writeSplineType(m_out, surface.isRational, surface.degreeU, surface.degreeV);
    m_out << "surf " << surface.s0 << ' ' << surface.s1 << ' ' << surface.t0 << ' ' << surface.t1;
    writeCorners(surface.vertexIndices);
    writeKnots(m_out, 'u', surface.knotsU);
    writeKnots(m_out, 'v', surface.knotsV);
    for (const HvObjLoop& loop : surface.loops) {
        m_out << (loop.kind == HvObjLoop::kHole ? "hole" : "trim");
        for (const HvObjLoop::Segment& segment : loop.segments) {
            m_out << ' ' << segment.u0 << ' ' << segment.u1 << ' ' << ++m_curve2dCount;
        }
        m_out << kLineEnd;
    }
    m_out.writeLine("end");
}

}  // namespace Facetry
