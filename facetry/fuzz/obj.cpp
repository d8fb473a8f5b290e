// Reads OBJ text, and does with the database all that a client can.
#include <facetry/HvObjExport.h>
#include <facetry/HvObjImport.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>

#include <string>

using namespace Facetry;

namespace {

// The handler belongs to the whole function body, so a shell that throws HvError_InvalidIndex ends
// the check quietly, while any other failure code aborts.
void takeShell(HvObjGroup& group) try {
    HvArray<HvGePoint3d> vertices;
    HvArray<HvGePoint2d> textures;
    HvArray<HvGeVector3d> normals;
    HvArray<std::int32_t> faceList;
    HvArray<HvMtlPtr> materials;
    if (group.getShell(vertices, textures, normals, faceList, materials) != eOk) std::abort();
    // Normals and texture coordinates are each absent or run parallel to the vertices: 8 vertices
    // go with 0 or 8 normals, never 5.
    if (!normals.empty() && normals.size() != vertices.size()) std::abort();
    if (!textures.empty() && textures.size() != vertices.size()) std::abort();
} catch (const HvError_InvalidIndex&) {
    // The documented answer to a face that names a missing element.
}

// The caller passes null for an entity that is no surface; any result but eOk ends the walk before
// `brep` is used.
void walkBrep(const HvObjDb& database, HvObjSurface* surface) {
    HvBrBrep brep;
    if (database.buildBrep(brep, surface) != eOk) return;
    for (HvIBrLoop* loop : HvBrBrep::loopsOf(*brep.faces().front())) {
        const HvArray<HvIBrCoedge*> coedges = HvBrBrep::coedgesOf(*loop);
        const HvIBrEdge* first = coedges.front()->getEdge();
        // Compares vertex pointers, not coordinates, so the loop must close on the very same
        // vertex object. With a single coedge, front and back are one edge, which must then end at
        // its own start.
        if (coedges.back()->getEdge()->getVertex2() != first->getVertex1()) std::abort();
        HvGePoint2d parameters;
        first->getVertex1()->getParameter(parameters, loop);
    }
    for (const HvIBrEdge* edge : brep.edges()) edge->copyCurve()->getSamplePoints(3);
}

std::string written(const HvObjDbPtr& database) {
    const HvObjExportPtr writer = HvObjExport::createObject();
    writer->setObjDb(database);
    const auto stream = HvMemoryStream::createNew();
    writer->exportStream(stream, L"");
    return std::string(stream->bytes());
}

// Every entity as an object of its own; the model must read the same as it did when it was kept compact.
void makeObjects(HvObjDb& database) {
    for (const auto groups = database.newGroupIterator(); !groups->done(); groups->step()) {
        const auto entities = groups->element()->newEntityIterator();
        for (entities->start(false); !entities->done(); entities->step(false)) {
            if (entities->elementType() != entities->element()->type()) std::abort();
        }
    }
}

// The parity of the size picks the option, so 7 bytes swap U and V and 8 do not. The import's
// result is ignored, and what was read before a failure is still used.
HvObjDbPtr read(const std::uint8_t* data, std::size_t size) {
    const HvObjImportOptions options{.swapUV = size % 2 != 0};
    const HvObjImportPtr reader = HvObjImport::createObject();
    reader->importStream(HvMemoryStream::createNew({reinterpret_cast<const char*>(data), size}), &options);
    return reader->objDb();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hvrxDynamicLinker()->loadModule(L"Facetry");
    // Two separate reads of the same bytes give equal models that share no changes: `objects` is
    // expanded into entity objects, `database` is not.
    const HvObjDbPtr database = read(data, size);
    const HvObjDbPtr objects = read(data, size);
    makeObjects(*objects);
    if (written(objects) != written(database)) std::abort();

    for (const auto groups = database->newGroupIterator(); !groups->done(); groups->step()) {
        const HvObjGroupPtr group = groups->element();
        takeShell(*group);
        database->computeNormals(group);
        // Taken again because the computed normals can change how corners are told apart as
        // vertices.
        takeShell(*group);
        for (const auto entities = group->newEntityIterator(); !entities->done(); entities->step()) {
            walkBrep(*database, dynamic_cast<HvObjSurface*>(entities->element()));
        }
    }
    // The second model needs the same normals as the first, or the texts compared below would
    // differ.
    for (const auto groups = objects->newGroupIterator(); !groups->done(); groups->step()) {
        objects->computeNormals(groups->element());
    }
    if (written(objects) != written(database)) std::abort();
    return 0;
}
