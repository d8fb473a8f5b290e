/*
 * Turns rows of names into entries of a name mapper, and the mapper into CSV text. The constructor
 * reads four tab-separated tables, and each line of them becomes a row that goes through the same
 * add() as a caller's own rows. There the row's names are spread over the flavours under one
 * generic id. The mapper is the only state, so a row is checked against those added before it.
 */
#include <common/Format.h>
#include <common/Utf8.h>
#include <data/NameTable.h>
#include <terravex/naming/CsvText.h>
#include <terravex/support/Text.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using Names = std::vector<NameRow::EpsgName>;

Names withoutCodes(const std::vector<std::string>& texts) {
    Names names;
    for (const std::string& text : texts) names.push_back({text});
    return names;
}

// The OGC spelling borrows these types' names from the EPSG registry, and detecting it depends on their being known.
bool borrowsEpsgNames(NameType type) { return type != NameType::Parameter && type != NameType::Projection; }

// The columns are the key, the ESRI, OGC and EPSG names, and for a parameter its number.
NameRow rowOf(NameType type, const std::string& line) {
    // The last two enumerators serve as column counts as well: a parameter's line has five cells,
    // other lines have kNumber, which is four.
    enum Column { kKey, kEsri, kOgc, kEpsg, kNumber, kColumnCount };
    std::vector<std::string> cells;
    std::istringstream stream(line);
    // An empty last column has to be written as "-", since getline yields no cell after a trailing
    // tab and the count would fall short.
    for (std::string cell; std::getline(stream, cell, '\t');) cells.push_back(cell == "-" ? "" : cell);
    if (cells.size() != (type == NameType::Parameter ? kColumnCount : kNumber))
        throw std::runtime_error("wrong number of columns");
    return {type,
            cells[kKey],
            NameTable::split(cells[kEsri]),
            NameTable::split(cells[kOgc]),
            withoutCodes(NameTable::split(cells[kEpsg])),
            type == NameType::Parameter ? csvUnsigned(common::widen(cells[kNumber])) : 0};
}

}  // namespace

NameTable::NameTable(const std::filesystem::path& folder) {
    addTable(NameType::Projection, folder / "methods.tsv");
    addTable(NameType::Parameter, folder / "parameters.tsv");
    addTable(NameType::LinearUnit, folder / "linear-units.tsv");
    addTable(NameType::AngularUnit, folder / "angular-units.tsv");
}

void NameTable::add(const NameRow& row) {
    const GenericIdValue id = m_mapper.nextGenericId(NameFlavour::Native);
    if (!row.key.empty()) {
        // A key must be unique within its type only; another type may use the same one.
        if (m_mapper.findByName(row.type, NameFlavour::Native, common::widen(row.key))) {
            throw std::runtime_error(row.key + " is named twice");
        }
        addNames(id, row.type, NameFlavour::Native, {{row.key}});
        if (!borrowsEpsgNames(row.type))
            addNames(id, row.type, NameFlavour::Terravex, {{row.key, row.parameterNumber}});
    }
    Names ogc = withoutCodes(row.ogc);
    if (borrowsEpsgNames(row.type)) {
        // EPSG names follow the OGC ones, so the first of them becomes the written name only if
        // the row has no OGC name. Their codes are dropped here.
        for (const NameRow::EpsgName& epsg : row.epsg) ogc.push_back({epsg.name});
    }
    addNames(id, row.type, NameFlavour::Esri, withoutCodes(row.esri));
    addNames(id, row.type, NameFlavour::Ocr, ogc);
    addNames(id, row.type, NameFlavour::Epsg, row.epsg);
}

std::string NameTable::csv() const {
    std::wostringstream text;
    m_mapper.storeCsvText(text, false);
    return common::narrow(text.str());
}

std::vector<std::string> NameTable::split(std::string_view cell) {
    std::vector<std::string> names;
    std::istringstream stream{std::string(cell)};
    // An empty cell gives no names, but "a;;b" gives an empty one in the middle, which addNames
    // refuses.
    for (std::string name; std::getline(stream, name, ';');) names.emplace_back(common::trimmed(name));
    return names;
}

void NameTable::addTable(NameType type, const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path.string() + " cannot be read");
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        // Skipped lines count too, so that the number in a message matches the file.
        ++number;
        try {
            if (!line.empty() && line.front() != '#') add(rowOf(type, line));
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(common::format("%s:%d: %s", path.c_str(), number, error.what()));
        }
    }
}

void NameTable::addNames(GenericIdValue id, NameType type, NameFlavour flavour, const Names& names) {
    for (auto name = names.begin(); name != names.end(); ++name) {
        const auto isSame = [&](const NameRow::EpsgName& other) {
            // The same name under two codes is kept twice; "Foo" and "foo" under one code are the
            // same.
            return other.code == name->code && equalsNoCase(other.name, name->name);
        };
        // Only earlier names are compared, so the first is never skipped and stays the one entry
        // without the alias flag.
        if (std::any_of(names.begin(), name, isSame)) continue;
        TcsNameMap entry(id, type, flavour, name->code, common::widen(name->name));
        entry.aliasFlag = name != names.begin();
        if (entry.name.empty() || !m_mapper.insertEntry(entry, true))
            throw std::runtime_error("\"" + name->name + "\" cannot be a name");
    }
}
