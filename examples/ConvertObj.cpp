// convert-obj IN.obj OUT.obj: reads a model with its materials, says what it holds, and writes it out again.
#include <facetry/HvFacetryModule.h>
#include <root/HvRxDynamicLinker.h>

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>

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

template <class Element>
using Getter = bool (HvObjDb::*)(HvArray<Element>&, const HvObjIndices&) const;

// The position in `indices` of the first that names no element. Position 0 is the database's stand-in for an element
// that the file leaves out with an empty field; `isWritten` tells whether the file wrote the kth one.
template <class Element, class IsWritten>
std::optional<std::size_t> firstMissing(const HvObjDb& database, Getter<Element> get, const HvObjIndices& indices,
                                        IsWritten isWritten) {
    HvArray<Element> found;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (indices[k] == 0 ? isWritten(k) : !(database.*get)(found, {indices[k]})) return k;
    }
    return std::nullopt;
}

// Whether a line ends in a backslash outside a comment, which joins the next line to it; takes the backslash away.
bool takeJoin(std::string& line) {
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (last == std::string::npos || line[last] != '\\' || line.find('#') != std::string::npos) return false;
    line.erase(last);
    return true;
}

// The statements of a file, each with the lines that a backslash joins to it. Asked for in the order of the file they
// are read in one pass, and the last one is kept, as its references are asked for in turn.
class Statements {
public:
    explicit Statements(const char* path) : m_path(path) {}

    // The statement that starts on that line; empty when the file no longer holds it.
    const std::string& at(std::uint32_t line) {
        if (line == m_line) return m_statement;
        if (!m_file.is_open() || line < m_next) {
            m_file = std::ifstream(m_path, std::ios::binary);
            m_next = 1;
        }
        m_line = line;
        m_statement.clear();
        for (std::string text; m_next <= line && std::getline(m_file, text);) {
            const std::uint32_t number = m_next++;
            for (std::string next; takeJoin(text) && std::getline(m_file, next); ++m_next) text += ' ' + next;
            if (number == line) m_statement = std::move(text);
        }
        return m_statement;
    }

private:
    std::string m_path;
    std::ifstream m_file;
    std::uint32_t m_next = 1, m_line = 0;
    std::string m_statement;
};

// The `field`th part, between '/', of the `corner`th reference of a statement, as it is written there; empty when the
// statement does not hold it. A curve or surface statement starts with its parameters.
std::string writtenReference(const std::string& statement, std::size_t corner, std::size_t field, eOBJEntType type) {
    std::istringstream words(statement.substr(0, statement.find('#')));
    std::string word;
    const std::size_t parameters = type == kObjCurve ? 2 : type == kObjSurface ? 4 : 0;
    for (std::size_t k = 0; k <= 1 + parameters + corner; ++k) {
        if (!(words >> word)) return {};
    }
    std::size_t start = 0;
    for (std::size_t k = 0; k < field; ++k) {
        start = word.find('/', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    return word.substr(start, word.find('/', start) - start);
}

// Where the model names an element that it does not have, as "line N: ..."; empty when no such index is found. A
// relative index, or one beyond the range of 32 bits, is named as the file writes it.
std::string missingElementOf(HvObjDb& database, const char* path) {
    Statements statements(path);
    for (const auto groups = database.newGroupIterator(); !groups->done(); groups->step()) {
        const auto entities = groups->element()->newEntityIterator();
        for (entities->start(false); !entities->done(); entities->step(false)) {
            const auto* entity = dynamic_cast<const HvObjGeomEntity*>(entities->element());
            if (!entity) continue;
            const auto* textured = dynamic_cast<const HvObjTextureEntity*>(entity);
            const auto* normal = dynamic_cast<const HvObjNormalEntity*>(entity);
            const char* kind = "vertex";
            std::size_t field = 0;
            const HvObjIndices* indices = &entity->vertexIndices;
            // A vertex is never left out; a texture vertex or a normal is where the file leaves its field empty.
            const auto isWritten = [&](std::size_t k) {
                return field == 0 || !writtenReference(statements.at(entity->line), k, field, entity->type()).empty();
            };
            std::optional<std::size_t> k = firstMissing(database, &HvObjDb::getVertices, *indices, isWritten);
            if (!k && textured) {
                std::tie(kind, field, indices) = std::tuple("texture vertex", 1, &textured->textureIndices);
                k = firstMissing(database, &HvObjDb::getTextureVertices, *indices, isWritten);
            }
            if (!k && normal) {
                std::tie(kind, field, indices) = std::tuple("normal", 2, &normal->normalIndices);
                k = firstMissing(database, &HvObjDb::getNormals, *indices, isWritten);
            }
            if (!k) continue;
            const std::string written = writtenReference(statements.at(entity->line), *k, field, entity->type());
            const bool isAsWritten = written.starts_with('-') || (*indices)[*k] == kIndexBeyondRange;
            const std::string index = isAsWritten ? written : std::to_string((*indices)[*k]);
            return "line " + std::to_string(entity->line) + ": there is no " + kind + ' ' + index;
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

    // An index of 0 names the database's stand-in, which the writer would write out as an element of the model.
    if (const std::string missing = missingElementOf(*reader->objDb(), in); !missing.empty())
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
