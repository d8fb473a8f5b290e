// The references of a model read from an OBJ file to elements that it does not have, named as "line N: ...".
#pragma once

#include <facetry/HvFacetryModule.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace obj_references {

using namespace Facetry;

template <class Element>
using Getter = bool (HvObjDb::*)(HvArray<Element>&, const HvObjIndices&) const;

// How many elements of a kind the database holds, found with a few questions rather than one for each.
template <class Element>
std::int64_t countOf(const HvObjDb& database, Getter<Element> get) {
    HvArray<Element> found;
    const auto has = [&](std::int64_t index) {
        found.clear();
        return (database.*get)(found, {static_cast<std::int32_t>(index)});
    };
    std::int64_t low = 0, high = 1;
    constexpr std::int64_t kMostIndex = std::numeric_limits<std::int32_t>::max();
    while (high <= kMostIndex && has(high)) low = high, high = std::min(2 * high, kMostIndex + 1);
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (has(middle) ? low : high) = middle;
    }
    return low;
}

// Whether a line ends in a backslash outside a comment, which joins the next line to it; takes the backslash away.
inline bool takeJoin(std::string& line) {
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (last == std::string::npos || line[last] != '\\' || line.find('#') != std::string::npos) return false;
    line.erase(last);
    return true;
}

// The statements of a file, each with the lines that a backslash joins to it. Asked for in the order of the file,
// they are read in one pass.
class Statements {
public:
    explicit Statements(const char* path) : m_path(path), m_file(path, std::ios::binary) {}

    // The statement that starts on that line, without its comment; empty when the file no longer holds it.
    std::string at(std::uint32_t line) {
        if (line < m_next) {
            m_file = std::ifstream(m_path, std::ios::binary);
            m_next = 1;
        }
        std::string statement;
        while (m_next <= line && std::getline(m_file, statement)) {
            const std::uint32_t number = m_next++;
            for (std::string more; takeJoin(statement) && std::getline(m_file, more); ++m_next) statement += ' ' + more;
            if (number == line) return statement.substr(0, statement.find('#'));
        }
        return {};
    }

private:
    std::string m_path;
    std::ifstream m_file;
    std::uint32_t m_next = 1;
};

// The `field`th part, between '/', of the words of a statement that give an index in that field, as each is written.
// A word gives a texture index only when it has a second part, and a normal only with a third; a curve or surface
// statement starts with its parameters.
inline std::vector<std::string_view> writtenFields(std::string_view statement, std::size_t field, eOBJEntType type) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t skipped = 1 + (type == kObjCurve ? 2 : type == kObjSurface ? 4 : 0);
    std::vector<std::string_view> fields;
    for (std::size_t k = 0, start = statement.find_first_not_of(kBlanks); start != statement.npos; ++k) {
        const std::size_t end = std::min(statement.find_first_of(kBlanks, start), statement.size());
        std::string_view word = statement.substr(start, end - start);
        start = statement.find_first_not_of(kBlanks, end);
        if (k < skipped) continue;
        if (type == kObjPoints && field > 0) continue;
        std::size_t part = 0;
        for (std::size_t slash = 0; part < field && (slash = word.find('/')) != word.npos; ++part)
            word.remove_prefix(slash + 1);
        if (part == field && (type != kObjPoints || field == 0)) fields.push_back(word.substr(0, word.find('/')));
    }
    return fields;
}

struct IndexList {
    const char* kind;
    std::size_t field;
    const HvObjIndices* indices;
};

// The index lists of an entity, with what each names and the field of a word that gives it.
inline std::vector<IndexList> indexListsOf(const HvObjGeomEntity& entity) {
    std::vector<IndexList> lists{{"vertex", 0, &entity.vertexIndices}};
    if (const auto* textured = dynamic_cast<const HvObjTextureEntity*>(&entity))
        lists.push_back({"texture vertex", 1, &textured->textureIndices});
    if (const auto* normal = dynamic_cast<const HvObjNormalEntity*>(&entity))
        lists.push_back({"normal", 2, &normal->normalIndices});
    return lists;
}

// Where the model names an element that it does not have, as "line N: there is no vertex 9"; empty when it names
// none. Numbers start at 1, so a 0, or a relative index that counts back to the first element or past it, names
// nothing; an empty field stands for the database's own empty element, and a relative index is named as the file
// writes it. With `facesOnly`, only faces are looked at.
inline std::string missingElementOf(HvObjDb& database, const char* path, bool facesOnly = false) {
    const std::int64_t counts[] = {countOf(database, &HvObjDb::getVertices),
                                   countOf(database, &HvObjDb::getTextureVertices),
                                   countOf(database, &HvObjDb::getNormals)};
    Statements statements(path);
    for (const auto groups = database.newGroupIterator(); !groups->done(); groups->step()) {
        const auto entities = groups->element()->newEntityIterator();
        for (entities->start(false); !entities->done(); entities->step(false)) {
            const auto* entity = dynamic_cast<const HvObjGeomEntity*>(entities->element());
            if (!entity || (facesOnly && entity->type() != kObjFace)) continue;
            for (const auto& [kind, field, indices] : indexListsOf(*entity)) {
                const std::int64_t count = counts[field];
                const auto isOutside = [&](std::int32_t index) { return index < 0 || index > count; };
                if (std::ranges::none_of(*indices, [&](std::int32_t index) { return index == 0 || isOutside(index); }))
                    continue;
                const std::string statement = statements.at(entity->line);
                const std::vector<std::string_view> written = writtenFields(statement, field, entity->type());
                for (std::size_t k = 0; k < indices->size(); ++k) {
                    const std::int32_t index = (*indices)[k];
                    const std::string_view text = k < written.size() ? written[k] : std::string_view();
                    if (!isOutside(index) && (index != 0 || text.empty())) continue;
                    return "line " + std::to_string(entity->line) + ": there is no " + kind + ' ' +
                           (text.starts_with('-') ? std::string(text) : std::to_string(index));
                }
            }
        }
    }
    return {};
}

}  // namespace obj_references
