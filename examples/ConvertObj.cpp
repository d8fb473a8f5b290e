// convert-obj IN.obj OUT.obj: reads a model with its materials, says what it holds, and writes it out again.
#include <facetry/HvFacetryModule.h>
#include <root/HvRxDynamicLinker.h>

#include <iostream>
#include <map>
#include <optional>
#include <string>

using namespace Facetry;

namespace {

void printContents(HvObjDb& database) {
    const std::map<eOBJEntType, const char*> names = {{kObjPoints, "point sets"},
                                                      {kObjPolyline, "polylines"},
                                                      {kObjFace, "faces"},
                                                      {kObjCurve, "curves"},
                                                      {kObjSurface, "surfaces"}};
    std::map<eOBJEntType, int> counts;
    int groupCount = 0;
    for (const auto groups = database.newGroupIterator(); !groups->done(); groups->step()) {
        const auto entities = groups->element()->newEntityIterator();
        for (entities->start(false); !entities->done(); entities->step(false)) ++counts[entities->element()->type()];
        if (!groups->element()->isEmpty()) ++groupCount;
    }
    std::cout << "  groups: " << groupCount << '\n';
    for (const auto& [type, count] : counts) std::cout << "  " << names.at(type) << ": " << count << '\n';
    std::cout << "  materials:";
    for (const auto materials = database.mtlDb()->newIterator(); !materials->done(); materials->step()) {
        std::cout << ' ' << materials->item();
    }
    std::cout << '\n';
}

int fail(const char* action, const char* path, const std::string& reason) {
    std::cerr << "convert-obj: cannot " << action << ' ' << path << ": " << reason << '\n';
    return 1;
}

int fail(const char* action, const char* path, HvResult result) { return fail(action, path, hvResultText(result)); }

template <class Element>
using Getter = bool (HvObjDb::*)(HvArray<Element>&, const HvObjIndices&) const;

template <class Element>
std::optional<std::int32_t> firstMissing(const HvObjDb& database, Getter<Element> get, const HvObjIndices& indices) {
    HvArray<Element> found;
    for (const std::int32_t index : indices) {
        if (!(database.*get)(found, {index})) return index;
    }
    return std::nullopt;
}

// Where the model names an element that it does not have, as "line N: ..."; empty when no such index is found.
std::string missingElementOf(HvObjDb& database) {
    for (const auto groups = database.newGroupIterator(); !groups->done(); groups->step()) {
        const auto entities = groups->element()->newEntityIterator();
        for (entities->start(false); !entities->done(); entities->step(false)) {
            const auto* entity = dynamic_cast<const HvObjGeomEntity*>(entities->element());
            if (!entity) continue;
            const auto* textured = dynamic_cast<const HvObjTextureEntity*>(entity);
            const auto* normal = dynamic_cast<const HvObjNormalEntity*>(entity);
            std::optional<std::int32_t> index;
            const char* kind = "vertex";
            if (!(index = firstMissing(database, &HvObjDb::getVertices, entity->vertexIndices)) && textured) {
                kind = "texture vertex";
                index = firstMissing(database, &HvObjDb::getTextureVertices, textured->textureIndices);
            }
            if (!index && normal) {
                kind = "normal";
                index = firstMissing(database, &HvObjDb::getNormals, normal->normalIndices);
            }
            if (index)
                return "line " + std::to_string(entity->line) + ": there is no " + kind + ' ' + std::to_string(*index);
        }
    }
    return {};
}

int convert(const char* in, const char* out) {
    const HvFacetryModulePtr facetry =
        dynamic_cast<HvFacetryModule*>(hvrxDynamicLinker()->loadModule(L"Facetry").get());

    const HvObjImportPtr reader = facetry->createObjImport();
    if (const HvResult result = reader->importFile(HvString::fromUtf8(in)); result != eOk)
        return fail("read", in, result);
    std::cout << "Read " << in << '\n';
    printContents(*reader->objDb());

    const HvObjExportPtr writer = facetry->createObjExport();
    writer->setObjDb(reader->objDb());
    const HvResult result = writer->exportFile(HvString::fromUtf8(out), L"Converted by convert-obj");
    if (result == eWriteFailed) {
        if (const std::string missing = missingElementOf(*reader->objDb()); !missing.empty())
            return fail("write", out, missing);
    }
    if (result != eOk) return fail("write", out, result);
    std::cout << "Wrote " << out << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc == 3) return convert(argv[1], argv[2]);
    std::cerr << "usage: convert-obj IN.obj OUT.obj\n";
    return 2;
} catch (const std::exception& error) {
    std::cerr << "convert-obj: " << error.what() << '\n';
    return 1;
}
