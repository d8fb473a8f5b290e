/*
 * Writes a database group by group: it numbers the vertex data that a group meets for the first
 * time, writes those records, and then writes the entities that refer to them. The numbering
 * tables, the count of 2-D curves and the last material used carry over from one group to the
 * next. One writer therefore has to serve a whole file, and the database must not change size
 * meanwhile.
 */
#include "export/GroupWriter.h"

#include <root/HvError.h>

#include "export/ObjStatements.h"

namespace Facetry {

GroupWriter::GroupWriter(const HvObjDbImpl& database, TextWriter& out) : m_database(database), m_out(out) {
    const VertexData& data = database.vertexData();
    // One slot for each element of the database, at 0 until it is numbered. The sizes also serve
    // as the limits that numberNew checks against.
    m_vertices.numbers.resize(data.vertices.size());
    m_textureVertices.numbers.resize(data.textureVertices.size());
    m_normals.numbers.resize(data.normals.size());
}

void GroupWriter::write(std::size_t group) {
    const EntityRange entities = m_database.entitiesOf(group);
    // A group without entities gets no heading either.
    if (entities.first == entities.end) return;
    m_out.writeHeading("g", m_database.groups().utf8Name(group));
    // Must come before the entities, which look up the numbers given here.
    writeVertexData(entities);
    entities.forEachEntity([&](const EntityView& entity) { writeEntity(entity); });
    m_out << kLineEnd;
}

// Numbers the elements that no entity before used, in the order met, and appends their positions to `met`.
void GroupWriter::numberNew(Indices indices, Numbering& numbering, std::vector<std::int32_t>& met) {
    for (const std::int32_t index : indices) {
        const auto position = static_cast<std::size_t>(index);
        // The cast turns a negative index into a huge position, so this one comparison rejects
        // both ends of the range. It throws while the group is still being numbered, when its
        // heading is out but none of its records.
        if (position >= numbering.numbers.size()) throw HvError_InvalidIndex();
        if (numbering.numbers[position] != 0) continue;
        // With a count of 6, the indices {4, 2, 4} give element 4 the number 7 and element 2 the
        // number 8. The second 4 is skipped, and `met` receives {4, 2}.
        numbering.numbers[position] = ++numbering.count;
        met.push_back(index);
    }
}

void GroupWriter::writeVertexData(const EntityRange& entities) {
    const VertexData& data = m_database.vertexData();
    std::vector<std::int32_t> vertices, textures, normals;
    entities.forEachEntity([&](const EntityView& entity) {
        numberNew(entity.vertices, m_vertices, vertices);
        numberNew(entity.textures, m_textureVertices, textures);
        numberNew(entity.normals, m_normals, normals);
    });
    // Records must go out in the order in which they were numbered, because a reader counts them
    // by position in the file. That is why the lists of indices are gathered over the whole group
    // first.
    for (const std::int32_t index : vertices) writeRecord(m_out, data.vertices[index]);
    for (const ParameterVertex& vertex : std::span(data.parameterVertices).subspan(1)) writeRecord(m_out, vertex);
    for (const std::int32_t index : textures) writeRecord(m_out, data.textureVertices[index]);
    for (const std::int32_t index : normals) writeRecord(m_out, data.normals[index]);
}

void GroupWriter::writeEntity(const EntityView& entity) {
    // The casts below are unchecked, so the kind has to match the type of the object.
    switch (entity.kind) {
        case kObjPolyline: m_out << 'l'; return writeCorners(entity.vertices, entity.textures);
        case kObjFace: return writeFace(entity);
        case kObjCurve: return writeCurve(static_cast<const HvObjCurve&>(*entity.object));
        case kObjSurface: return writeSurface(static_cast<const HvObjSurface&>(*entity.object));
        default: m_out << 'p'; return writeCorners(entity.vertices);
    }
}

// Ends the line. Texture vertices and normals are written only when every corner has one.
void GroupWriter::writeCorners(Indices vertices, Indices textures, Indices normals) {
    const std::size_t count = vertices.size();
    const bool hasTextures = textures.size() == count;
    const bool hasNormals = normals.size() == count;
    for (std::size_t k = 0; k < count; ++k) {
        // The indices are not checked here: they must have passed through numberNew, which also
        // gave them their numbers.
        writeCorner(m_out, m_vertices.numbers[vertices[k]], hasTextures ? m_textureVertices.numbers[textures[k]] : 0,
                    hasNormals ? m_normals.numbers[normals[k]] : 0);
    }
    m_out << kLineEnd;
}

void GroupWriter::writeFace(const EntityView& face) {
    // The material is compared with that of the last face written, even one of an earlier group,
    // so a run of faces in one material shares a single statement.
    if (!(face.material == m_material)) writeMaterialUse(m_out, face.material.object().get());
    m_material = face.material;
    m_out << 'f';
    writeCorners(face.vertices, face.textures, face.normals);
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
        // The trimming lines below number these curves by counting, so both walks must take loops
        // and segments in the same order. After 5 earlier curves, loops of one and two segments
        // write curves 6, 7 and 8, and then refer to 6 on the first line and to 7 and 8 on the
        // second. A curve that two segments share is written twice.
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
