/*
 * Reads an OBJ text statement by statement into the database. importFile opens the file,
 * importStream walks its lines, and readStatement passes each to the vertex readers, to m_corners
 * for points, polylines and faces, to m_freeForm for curves and surfaces, or to the material
 * methods. m_path tells where material files are looked for and m_line is stored with the
 * elements, so both are set before a statement is handled. A vertex or "curv2" line that cannot be
 * used ends the import, while an unknown keyword or an unreadable material file does not.
 */
#include "import/HvObjImportImpl.h"

#include <root/HvRxSystemServices.h>

#include <filesystem>
#include <string>

#include "import/HvMtlImportImpl.h"
#include "text/FileId.h"
#include "text/HvObjFileReader.h"

namespace Facetry {
namespace {

enum class Statement {
    Vertex,
    TextureVertex,
    Normal,
    ParameterVertex,
    Points,
    Polyline,
    Face,
    Group,
    MaterialFiles,
    UseMaterial,
    Type,
    Degrees,
    Curve,
    Curve2d,
    Surface,
    Knots,
    Trim,
    Hole,
    End,
    Unknown
};

// The commonest first.
constexpr std::pair<std::string_view, Statement> kKeywords[] = {
    {"f", Statement::Face},        {"v", Statement::Vertex},     {"vt", Statement::TextureVertex},
    {"vn", Statement::Normal},     {"l", Statement::Polyline},   {"p", Statement::Points},
    {"g", Statement::Group},       {"o", Statement::Group},      {"vp", Statement::ParameterVertex},
    {"cstype", Statement::Type},   {"deg", Statement::Degrees},  {"curv", Statement::Curve},
    {"curv2", Statement::Curve2d}, {"surf", Statement::Surface}, {"parm", Statement::Knots},
    {"trim", Statement::Trim},     {"hole", Statement::Hole},    {"end", Statement::End},
};

// The table goes first, then the looser test for the two material keywords. By that test "usemat"
// also selects a material. "usemap" has the same length and beginning, so it has to be ruled out
// by name.
Statement lookKeyword(std::string_view word) {
    for (const auto& [keyword, statement] : kKeywords) {
        if (common::equalsNoCase(word, keyword)) return statement;
    }
    // Of "mtllib" and "usemtl" only the length and the first three letters count.
    if (word.size() != 6 || common::equalsNoCase(word, "usemap")) return Statement::Unknown;
    if (startsWithNoCase(word, "mtl")) return Statement::MaterialFiles;
    return startsWithNoCase(word, "use") ? Statement::UseMaterial : Statement::Unknown;
}

// Three numbers are required, and the fourth is the weight, 1 if absent. False ends the import:
// elements refer to vertices by position, so leaving one out would shift the meaning of all later
// references.
bool readVertex(Tokens tokens, VertexData& data) {
    const auto p = tokens.nextReals<3>();
    if (p) data.vertices.append({{(*p)[0], (*p)[1], (*p)[2]}, tokens.nextRealOr(1)});
    return p.has_value();
}

// Only the first two numbers are kept: "0.5 0.25 0" is stored as 0.5 and 0.25.
bool readTextureVertex(Tokens tokens, VertexData& data) {
    const auto p = tokens.nextReals<2>();
    if (p) data.textureVertices.append({(*p)[0], (*p)[1]});
    return p.has_value();
}

bool readNormal(Tokens tokens, VertexData& data) {
    const auto n = tokens.nextReals<3>();
    if (n) data.normals.append({(*n)[0], (*n)[1], (*n)[2]});
    return n.has_value();
}

// What tells one file from another however its path is spelled: its device and node, or for a file that is not there,
// its path made plain.
std::string fileIdentity(const HvString& path) {
    // The colon keeps the pairs 1, 23 and 12, 3 apart, which would both read "123" without it.
    if (const std::optional<FileId> id = fileIdOf(path))
        return std::to_string(id->first) + ':' + std::to_string(id->second);
    // Works on the text alone, without the disk: "maps/../wood.mtl" and "wood.mtl" give the same
    // result.
    return std::filesystem::path(path.utf8()).lexically_normal().string();
}

}  // namespace

HVRX_DEFINE_MEMBERS(HvObjImport, HvRxObject, HvObjImportImpl);
HVRX_DEFINE_MEMBERS(HvObjImportImpl, HvObjImport, HvObjImportImpl);

HvResult HvObjImportImpl::importStream(HvStreamBuf* stream, const HvObjImportOptions* options) try {
    if (!stream) return eReadFailed;
    // A path set by importFile wins. The stream's own name serves callers that pass a stream
    // directly, so that material files can still be found beside it.
    if (m_path.full().empty()) m_path = FilePath(stream->fileName());
    m_freeForm.setSwapUV(options && options->swapUV);
    // What was read or measured for an earlier text must not count for this one: its material
    // files are read again, and the library may have changed since.
    m_materialFiles.clear();
    m_longestMaterialKey.reset();
    HvObjFileReader reader(*stream);
    for (std::string_view keyword, arguments; reader.nextLineTokens(keyword, arguments);) {
        m_line = reader.lineNumber();
        // What was added before the bad line stays in the database.
        if (!readStatement(keyword, arguments)) return eBadVertexData;
    }
    return eOk;
} catch (...) {
    return eReadFailed;
}

HvResult HvObjImportImpl::importFile(const HvString& path, const HvObjImportOptions* options) {
    if (path.empty()) return eNoFileName;
    m_path = FilePath(path);
    if (m_path.fileName.empty()) return eNoFileName;
    const HvStreamBufPtr stream = hvrxSystemServices()->openFile(m_path.full());
    return stream ? importStream(stream, options) : eFileNotAccessible;
}

// The cases that return can fail and so end the import; those that break cannot. `tokens` is
// passed by value, so each reader advances its own copy. Group and material names take the whole
// rest of the line, blanks included.
bool HvObjImportImpl::readStatement(std::string_view keyword, std::string_view arguments) {
    const Tokens tokens(arguments);
    switch (lookKeyword(keyword)) {
        case Statement::Vertex: return readVertex(tokens, m_database->vertexData());
        case Statement::TextureVertex: return readTextureVertex(tokens, m_database->vertexData());
        case Statement::Normal: return readNormal(tokens, m_database->vertexData());
        case Statement::ParameterVertex: return m_freeForm.readParameterVertex(tokens);
        case Statement::Curve2d: return m_freeForm.readCurve2d(tokens);
        case Statement::Points: readElement(kObjPoints, tokens); break;
        case Statement::Polyline: readElement(kObjPolyline, tokens); break;
        case Statement::Face: readElement(kObjFace, tokens); break;
        case Statement::Group: m_database->addGroupFromText(nameBytes(arguments)); break;
        case Statement::MaterialFiles: readMaterialFiles(tokens); break;
        case Statement::UseMaterial: useMaterial(nameBytes(arguments)); break;
        case Statement::Type: m_freeForm.readType(tokens); break;
        case Statement::Degrees: m_freeForm.readDegrees(tokens); break;
        case Statement::Curve: m_freeForm.readCurve(tokens, m_line); break;
        case Statement::Surface: m_freeForm.readSurface(tokens, m_line); break;
        case Statement::Knots: m_freeForm.readKnots(tokens); break;
        case Statement::Trim: m_freeForm.readLoop(HvObjLoop::kTrim, tokens); break;
        case Statement::Hole: m_freeForm.readLoop(HvObjLoop::kHole, tokens); break;
        case Statement::End: m_freeForm.readEnd(); break;
        case Statement::Unknown: break;
    }
    return true;
}

void HvObjImportImpl::readElement(eOBJEntType kind, Tokens tokens) {
    if (tokens.done()) return;
    // m_corners is reused for every element, which saves allocating new lists each time. Its spans
    // hold until the next read, so the element is added at once.
    m_corners.read(tokens);
    m_database->addElement(kind, m_corners.vertices(), m_corners.textures(), m_corners.normals(), m_line);
}

// A file name may hold blanks: it runs to the first word that ends in ".mtl". A file that was named before in the same
// text is not read again: its materials are in the library already.
void HvObjImportImpl::readMaterialFiles(Tokens tokens) {
    // "old wood.mtl b.mtl" gives "old", then "old wood.mtl", which is read, and then "b.mtl".
    // Words left over at the end without that ending are dropped.
    for (std::string name; !tokens.done();) {
        if (!name.empty()) name += ' ';
        name += tokens.nextToken();
        if (!name.ends_with(".mtl")) continue;
        const HvString path = FilePath(m_path.folder + nameFrom(name)).full();
        name.clear();
        // The identity is noted before the file is opened, so a file that could not be read is not
        // tried again either.
        if (!m_materialFiles.insert(fileIdentity(path)).second) continue;
        const HvSmartPtr<HvMtlImportImpl> reader = HvMtlImportImpl::createObject();
        // Has to come before importFile, so that the materials land in the shared store and
        // moveMaterialsFrom can take them without a copy.
        reader->fillStoreOf(m_database->library());
        if (reader->importFile(path) != eOk) continue;
        m_database->library().moveMaterialsFrom(&reader->library());
        // The new materials may have longer keys. With the old length, useMaterial would turn
        // their names away.
        m_longestMaterialKey.reset();
    }
}

// The key of a name read from text is at least as long as the text, so a name longer than every key is known to match
// none without being made wide, which for one long line would take four times its size.
void HvObjImportImpl::useMaterial(std::string_view name) {
    HvMtlDbImpl& library = m_database->library();
    // Measured at the first use and kept, so that a text with many material changes does not walk
    // through all materials each time.
    if (!m_longestMaterialKey) {
        std::size_t longest = 0;
        library.forEachMaterial(
            [&](MaterialId id) { longest = std::max(longest, library.store().nameKey(id).size()); });
        m_longestMaterialKey = longest;
    }
    // With the keys "red" and "walnut" the longest is 6, so "mahogany" with its 8 bytes is turned
    // away without a conversion. An equal length may still match, hence <=.
    const std::optional<MaterialId> material =
        name.size() <= *m_longestMaterialKey ? library.materialId(HvString::fromUtf8(name)) : std::nullopt;
    if (material) return library.setCurrentMaterial(*material);
    // An unknown name selects the default material; keeping the previous one would give the
    // following elements a material that the text did not ask for.
    library.setCurrentMaterial(library.material(kDefaultMaterialName));
}

}  // namespace Facetry
