// convert-obj IN.obj OUT.obj: reads a model with its materials, says what it holds, and writes it out again.
#include <facetry/HvFacetryModule.h>
#include <root/HvRxDynamicLinker.h>

#include <iostream>
#include <map>
#include <string>

#include "ObjReferences.h"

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
        for (entities->start(false); !entities->done(); entities->step(false)) ++counts[entities->elementType()];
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

int convert(const char* in, const char* out) {
    const HvFacetryModulePtr facetry =
        dynamic_cast<HvFacetryModule*>(hvrxDynamicLinker()->loadModule(L"Facetry").get());

    const HvObjImportPtr reader = facetry->createObjImport();
    if (const HvResult result = reader->importFile(HvString::fromUtf8(in)); result != eOk)
        return fail("read", in, result);
    std::cout << "Read " << in << '\n';
    printContents(*reader->objDb());

    if (const std::string missing = obj_references::missingElementOf(*reader->objDb(), in); !missing.empty())
        return fail("write", out, missing);
    const HvObjExportPtr writer = facetry->createObjExport();
    writer->setObjDb(reader->objDb());
    const HvResult result = writer->exportFile(HvString::fromUtf8(out), L"Converted by convert-obj");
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
