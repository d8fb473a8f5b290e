// The module as a client uses it, and short ways from text to its objects and back.
#pragma once

#include <facetry/HvFacetryModule.h>
#include <gmock/gmock.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>
#include <testing/Files.h>

#include <vector>

namespace Facetry {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The module's code is linked in, so that a test may also reach what it keeps inside.
inline HvFacetryModule& toolkit() {
    // The static initialiser runs once, so the module is registered a single time and before the
    // first loadModule asks for it. The comma makes the expression true whatever addLinkedModule
    // returns.
    static const bool linked = (hvrxDynamicLinker()->addLinkedModule(L"Facetry", &hvrxCreateModuleObject), true);
    static_cast<void>(linked);
    return dynamic_cast<HvFacetryModule&>(*hvrxDynamicLinker()->loadModule(L"Facetry"));
}

// A result other than the expected one is only recorded as a failure. The database is returned
// even then, so a test can also look at what a refused import left behind.
inline HvObjDbPtr readObj(std::string_view text, HvResult expected = eOk, bool swapUV = false) {
    const HvObjImportPtr reader = toolkit().createObjImport();
    const HvObjImportOptions options{swapUV};
    EXPECT_EQ(reader->importStream(HvMemoryStream::createNew(text), &options), expected) << text;
    return reader->objDb();
}

inline HvObjDbPtr readObjFile(const std::filesystem::path& path) {
    const HvObjImportPtr reader = toolkit().createObjImport();
    EXPECT_EQ(reader->importFile(HvString::fromUtf8(path.string())), eOk) << path;
    return reader->objDb();
}

inline HvMtlDbPtr readMtl(std::string_view text) {
    const HvMtlImportPtr reader = toolkit().createMtlImport();
    EXPECT_EQ(reader->importStream(HvMemoryStream::createNew(text)), eOk);
    return reader->mtlDb();
}

inline HvObjExportPtr writerOf(HvObjDbPtr database) {
    HvObjExportPtr writer = toolkit().createObjExport();
    writer->setObjDb(database);
    return writer;
}

inline std::string objText(HvObjDbPtr database) {
    const auto stream = HvMemoryStream::createNew();
    EXPECT_EQ(writerOf(database)->exportStream(stream, L"comment"), eOk);
    return std::string(stream->bytes());
}

// The text is taken by value and changed in place. It must not hold CR LF yet, or those line ends
// would get a second CR.
inline std::string withCrLf(HvAnsiString text) {
    text.replace("\n", "\r\n");
    return text.utf8();
}

inline std::vector<HvObjGroupPtr> groupsOf(HvObjDbPtr database) {
    std::vector<HvObjGroupPtr> found;
    for (const auto groups = database->newGroupIterator(); !groups->done(); groups->step()) {
        found.push_back(groups->element());
    }
    return found;
}

// A base class gathers its derived kinds together: HvObjGeomEntity yields faces, polylines and
// points alike. The false given to start and step keeps faces in the walk, which otherwise passes
// over them. The pointers own nothing, so the database has to be kept while they are in use.
template <class Entity>
std::vector<Entity*> all(HvObjDbPtr database) {
    std::vector<Entity*> found;
    for (const HvObjGroupPtr& group : groupsOf(database)) {
        const auto entities = group->newEntityIterator();
        for (entities->start(false); !entities->done(); entities->step(false)) {
            if (auto* entity = dynamic_cast<Entity*>(entities->element())) found.push_back(entity);
        }
    }
    return found;
}

inline HvArray<HvGePoint3d> pointsAt(HvObjDbPtr database, const HvObjIndices& indices) {
    HvArray<HvGePoint3d> points;
    database->getVertices(points, indices);
    return points;
}

// The text "no map" tells a material without the map from one whose map has an empty file name.
inline HvString mapFile(const HvMtl& material, HvMtlTokens code = kMtlDiffuseMap) {
    const HvMtlOptionsPtr map = material.textureMap(code);
    return map ? map->option(kOptFileName).getString() : L"no map";
}

struct Color {
    HvMtlColorKind kind = kColorNotGiven;
    double r = 1, g = 1, b = 1;
    HvString file{};
    double factor = 0;

    bool operator==(const Color&) const = default;
};

inline Color colorOf(const HvMtl& material, decltype(&HvMtl::diffuseColor) getter = &HvMtl::diffuseColor) {
    Color c;
    c.kind = (material.*getter)(c.r, c.g, c.b, c.file, c.factor);
    return c;
}

// The try block is the whole function body. Only HvError becomes a result; any other exception
// goes on to the test.
template <class Call>
HvResult thrownBy(Call call) try {
    call();
    return eOk;
} catch (const HvError& error) {
    return error.code();
}

// The corners run counter-clockwise seen from +z, so "f 1 2 3 4" looks along +z. The last line
// break lets a test append its own lines directly.
inline const std::string kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

}  // namespace Facetry
