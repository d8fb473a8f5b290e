// Builds the distribution dictionaries from their text:
//   make-dictionaries <text folder> <names folder> <output directory>
// Every definition passes the checks that a user's definition would: the engine's put, or the same checks before a
// dictionary is written in one pass. They are distribution definitions (stamp 1), hence protected.
#include <common/NumberText.h>
#include <data/NameTable.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/datum/GeodeticTransformation.h>
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>
#include <terravex/naming/NameMapping.h>
#include <terravex/vertical/VerticalTransformation.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

struct Block {
    std::string kind;  // the word before the key, if any
    std::string key;
    std::multimap<std::string, std::string> fields;  // the grid files of a record in their order
    std::string where;
};

std::vector<Block> readBlocks(const fs::path& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path.string() + " cannot be read");
    std::vector<Block> blocks;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        const std::string_view text = CS_strTrim(line);
        const std::string where = path.filename().string() + ":" + std::to_string(number);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[' && text.back() == ']') {
            // Only the vertical kinds stand before a key; a category's name may have blanks.
            const std::string_view head = text.substr(1, text.size() - 2);
            const std::size_t blank = head.starts_with("vertical-") ? head.find(' ') : std::string_view::npos;
            blocks.push_back({blank == std::string_view::npos ? "" : std::string(head.substr(0, blank)),
                              std::string(head.substr(blank == std::string_view::npos ? 0 : blank + 1)),
                              {},
                              where});
            continue;
        }
        const std::size_t equals = text.find('=');
        if (blocks.empty() || equals == std::string_view::npos) throw std::runtime_error(where + ": not a field");
        const std::string field(CS_strTrim(text.substr(0, equals)));
        // Only a grid file may be given again: each is one more file of the record.
        if (field != "grid-file" && blocks.back().fields.contains(field))
            throw std::runtime_error(where + ": the field \"" + field + "\" is given twice");
        blocks.back().fields.emplace(field, CS_strTrim(text.substr(equals + 1)));
    }
    return blocks;
}

std::vector<double> numbersOf(const std::string& text) {
    std::vector<double> numbers;
    for (const std::string& word : CS_splitWords(text, 64)) {
        const std::optional<double> number = common::parseDouble(word);
        if (!number) throw std::runtime_error("\"" + word + "\" is not a number");
        numbers.push_back(*number);
    }
    return numbers;
}

double numberOf(const std::string& text) {
    const std::vector<double> numbers = numbersOf(text);
    if (numbers.size() != 1) throw std::runtime_error("\"" + text + "\" is not one number");
    return numbers.front();
}

// How each field of a text block fills a record.
template <class Record>
using Fields = std::map<std::string, std::function<void(Record&, const std::string&)>>;

template <class Record, std::size_t N>
auto text(char (Record::*field)[N]) {
    return [field](Record& record, const std::string& value) {
        if (value.size() >= N) throw std::runtime_error("\"" + value + "\" is too long");
        setText(record.*field, value);
    };
}

template <class Record, class Number>
auto number(Number Record::*field) {
    return [field](Record& record, const std::string& value) { record.*field = static_cast<Number>(numberOf(value)); };
}

// The values go to consecutive doubles from `first` on.
template <class Record>
auto numbers(double* (*first)(Record&), std::size_t most) {
    return [first, most](Record& record, const std::string& value) {
        const std::vector<double> values = numbersOf(value);
        if (values.size() > most) throw std::runtime_error("too many numbers");
        std::copy(values.begin(), values.end(), first(record));
    };
}

// Both numbers of a pair to consecutive doubles from `first` on: one alone would leave the other at zero.
template <class Record>
auto twoNumbers(double* (*first)(Record&), const std::string& refusal) {
    return [first, refusal](Record& record, const std::string& value) {
        const std::vector<double> values = numbersOf(value);
        if (values.size() != 2) throw std::runtime_error(refusal);
        std::copy(values.begin(), values.end(), first(record));
    };
}

template <class Record>
auto extent(Box Record::*field) {
    return [field](Record& record, const std::string& value) {
        const std::vector<double> v = numbersOf(value);
        if (v.size() != 4) throw std::runtime_error("an extent is four numbers");
        record.*field = {{v[0], v[1]}, {v[2], v[3]}};
    };
}

// The fields that fill a transformation's method block, by the kind of method that reads them. The methods share the
// block, so that a field of another kind would overwrite the numbers or files of the record's own method.
const std::map<std::string, MethodKind, std::less<>> kMethodBlockFields = {
    {"delta", MethodKind::Analytical},        {"rotation", MethodKind::Analytical},
    {"scale", MethodKind::Analytical},        {"rotation-point", MethodKind::Analytical},
    {"offset", MethodKind::Analytical},       {"evaluation-point", MethodKind::Analytical},
    {"inclinations", MethodKind::Analytical}, {"grid-file", MethodKind::Interpolation},
};

// A record without a method is left to the engine's check, which refuses it.
template <class Record>
void checkMethodBlock(const Block& block, const Record& record) {
    const auto method = block.fields.find("method");
    if (method == block.fields.end()) return;
    for (const auto& [name, value] : block.fields) {
        const auto kind = kMethodBlockFields.find(name);
        if (kind != kMethodBlockFields.end() && kind->second != kindOf(record.method))
            throw std::runtime_error(block.where + ": the method \"" + method->second + "\" has no field \"" + name +
                                     "\"");
    }
}

template <class Record>
Record recordOf(const Block& block, const Fields<Record>& fields) {
    Record record{};
    if constexpr (std::is_same_v<Record, cs_Csdef_>) record.mapScale = record.scaleReduction = record.quadrant = 1;
    if (block.key.size() >= sizeof record.key)
        throw std::runtime_error(block.where + ": the key \"" + block.key + "\" is too long");
    setText(record.key, block.key);
    record.stamp = kDistributionStamp;
    for (const auto& [name, value] : block.fields) {
        const auto field = fields.find(name);
        if (field == fields.end()) throw std::runtime_error(block.where + ": no field \"" + name + "\"");
        try {
            field->second(record, value);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(block.where + ": " + error.what());
        }
    }
    if constexpr (std::is_same_v<Record, cs_GeodeticTransform_> || std::is_same_v<Record, cs_VerticalTransform_>)
        checkMethodBlock(block, record);
    return record;
}

const Fields<cs_Eldef_> kEllipsoidFields = {
    {"description", text(&cs_Eldef_::description)},
    {"source", text(&cs_Eldef_::source)},
    {"group", text(&cs_Eldef_::group)},
    {"equatorial-radius", number(&cs_Eldef_::equatorialRadius)},
    {"polar-radius", number(&cs_Eldef_::polarRadius)},
    {"epsg", number(&cs_Eldef_::epsgCode)},
};

const Fields<cs_Dtdef_> kDatumFields = {
    {"description", text(&cs_Dtdef_::description)},
    {"source", text(&cs_Dtdef_::source)},
    {"group", text(&cs_Dtdef_::group)},
    {"location", text(&cs_Dtdef_::location)},
    {"ellipsoid", text(&cs_Dtdef_::ellipsoid)},
    {"technique",
     [](cs_Dtdef_& record, const std::string& value) { record.method = static_cast<DatumMethod>(numberOf(value)); }},
    {"delta", numbers(
                  +[](cs_Dtdef_& d) { return d.shift.delta; }, 3)},
    {"rotation", numbers(
                     +[](cs_Dtdef_& d) { return d.shift.rotation; }, 3)},
    {"scale", numbers(
                  +[](cs_Dtdef_& d) { return &d.shift.scale; }, 1)},
    {"epsg", number(&cs_Dtdef_::epsgCode)},
};

const Fields<cs_Csdef_> kSystemFields = {
    {"description", text(&cs_Csdef_::description)},
    {"source", text(&cs_Csdef_::source)},
    {"group", text(&cs_Csdef_::group)},
    {"location", text(&cs_Csdef_::location)},
    {"projection", text(&cs_Csdef_::projection)},
    {"datum", text(&cs_Csdef_::datum)},
    {"ellipsoid", text(&cs_Csdef_::ellipsoid)},
    {"unit", text(&cs_Csdef_::unit)},
    {"parameters", numbers(
                       +[](cs_Csdef_& s) { return s.parameters; }, 24)},
    {"origin-longitude", number(&cs_Csdef_::originLongitude)},
    {"origin-latitude", number(&cs_Csdef_::originLatitude)},
    {"false-easting", number(&cs_Csdef_::falseEasting)},
    {"false-northing", number(&cs_Csdef_::falseNorthing)},
    {"scale-reduction", number(&cs_Csdef_::scaleReduction)},
    {"map-scale", number(&cs_Csdef_::mapScale)},
    {"quadrant", number(&cs_Csdef_::quadrant)},
    {"extent", extent(&cs_Csdef_::geographicRange)},
    {"epsg", number(&cs_Csdef_::epsgCode)},
};

// The names of a grid-format table's rows, as the text names them, without case.
using GridFormatNames = std::span<const std::pair<std::string_view, std::uint8_t>>;

constexpr std::pair<std::string_view, std::uint8_t> kGridFormats[] = {
    {"ntv1", std::uint8_t(GridFormat::Ntv1)},      {"ntv2", std::uint8_t(GridFormat::Ntv2)},
    {"nadcon", std::uint8_t(GridFormat::Nadcon)},  {"frgeo", std::uint8_t(GridFormat::French)},
    {"jppar", std::uint8_t(GridFormat::Japanese)}, {"ats77", std::uint8_t(GridFormat::Ats77)},
    {"ostn97", std::uint8_t(GridFormat::Ostn97)},  {"ostn02", std::uint8_t(GridFormat::Ostn02)},
    {"ostn15", std::uint8_t(GridFormat::Ostn15)},  {"geocon", std::uint8_t(GridFormat::Geocon)}};

// The vertical transformations' own table: the same byte of a file entry names one of these.
constexpr std::pair<std::string_view, std::uint8_t> kGeoidFormats[] = {
    {"egm2008", std::uint8_t(VerticalGridFormat::Egm2008)}, {"geoid", std::uint8_t(VerticalGridFormat::Geoid)}};

// "FORMAT DIRECTION PATH": one more file of a grid transformation. The direction is F or I.
void addGridFile(GridBlock& grid, const std::string& value, GridFormatNames formats) {
    // The path is the rest of the line, blanks and all.
    std::vector<std::string> words = CS_splitWords(value, 2);
    if (words.size() == 2) words.push_back(CS_trimSpaces(value.substr(words[0].size() + words[1].size() + 2)));
    if (words.size() != 3 || words[2].empty() || words[1].size() != 1 || (words[1] != "F" && words[1] != "I"))
        throw std::runtime_error("a grid file is a format, F or I, and a path");
    const auto format =
        std::ranges::find_if(formats, [&](const auto& row) { return equalsNoCase(row.first, words[0]); });
    if (format == formats.end()) throw std::runtime_error("no grid format \"" + words[0] + "\"");
    if (grid.fileCount >= GridBlock::kMaxFiles) throw std::runtime_error("too many grid files");
    GridFileEntry& entry = grid.files[grid.fileCount];
    if (words[2].size() >= sizeof entry.path) throw std::runtime_error("\"" + words[2] + "\" is too long");
    entry.format = static_cast<GridFormat>(format->second);
    entry.direction = words[1].front();
    setText(entry.path, words[2]);
    ++grid.fileCount;
}

void gridFile(cs_GeodeticTransform_& record, const std::string& value) {
    addGridFile(record.block.grid, value, kGridFormats);
}

const Fields<cs_GeodeticTransform_> kTransformationFields = {
    {"description", text(&cs_GeodeticTransform_::description)},
    {"source", text(&cs_GeodeticTransform_::source)},
    {"group", text(&cs_GeodeticTransform_::group)},
    {"source-datum", text(&cs_GeodeticTransform_::sourceDatum)},
    {"target-datum", text(&cs_GeodeticTransform_::targetDatum)},
    {"method",
     [](cs_GeodeticTransform_& record, const std::string& value) {
         static const std::map<std::string, GxMethod> methods = {
             {"null", GxMethod::Null},
             {"molodensky", GxMethod::Molodensky},
             {"geocentric-translation", GxMethod::Geocentric},
             {"bursa-wolf", GxMethod::BursaWolf},
             {"coordinate-frame", GxMethod::BursaFrame},
             {"seven-parameter", GxMethod::SevenParameter},
             {"molodensky-badekas", GxMethod::MolodenskyBadekas},
             {"grid", GxMethod::GridInterpolation},
         };
         const auto method = methods.find(value);
         if (method == methods.end()) throw std::runtime_error("no method \"" + value + "\"");
         record.method = method->second;
     }},
    {"delta", numbers(
                  +[](cs_GeodeticTransform_& t) { return t.block.analytical.shift.delta; }, 3)},
    {"rotation", numbers(
                     +[](cs_GeodeticTransform_& t) { return t.block.analytical.shift.rotation; }, 3)},
    {"scale", numbers(
                  +[](cs_GeodeticTransform_& t) { return &t.block.analytical.shift.scale; }, 1)},
    {"rotation-point", numbers(
                           +[](cs_GeodeticTransform_& t) { return t.block.analytical.rotationPoint; }, 3)},
    {"grid-file", gridFile},
    {"epsg-variant", number(&cs_GeodeticTransform_::epsgVariant)},
    {"inverse-supported", number(&cs_GeodeticTransform_::inverseSupported)},
    {"max-iterations", number(&cs_GeodeticTransform_::maxIterations)},
    {"convergence", number(&cs_GeodeticTransform_::convergence)},
    {"error-value", number(&cs_GeodeticTransform_::errorValue)},
    {"accuracy", number(&cs_GeodeticTransform_::accuracy)},
    {"extent", numbers(
                   +[](cs_GeodeticTransform_& t) { return &t.west; }, 4)},
    {"epsg", number(&cs_GeodeticTransform_::epsgCode)},
};

const Fields<cs_Vdtdef_> kVerticalDatumFields = {
    {"description", text(&cs_Vdtdef_::description)},
    {"source", text(&cs_Vdtdef_::source)},
    {"group", text(&cs_Vdtdef_::group)},
    {"epsg", number(&cs_Vdtdef_::epsgCode)},
};

// The vertical system is packed: its numbers are set by value.
const Fields<cs_Vcsdef_> kVerticalSystemFields = {
    {"description", text(&cs_Vcsdef_::description)},
    {"source", text(&cs_Vcsdef_::source)},
    {"group", text(&cs_Vcsdef_::group)},
    {"datum", text(&cs_Vcsdef_::datum)},
    {"unit", text(&cs_Vcsdef_::unit)},
    {"heights",
     [](cs_Vcsdef_& record, const std::string& value) {
         if (value != "ellipsoidal" && value != "gravity-related") throw std::runtime_error("no heights " + value);
         record.datumType = value == "ellipsoidal" ? kEllipsoidal : kGravityRelated;
     }},
    {"axis",
     [](cs_Vcsdef_& record, const std::string& value) {
         if (value != "up" && value != "down") throw std::runtime_error("no axis " + value);
         record.axisDirection = value == "up" ? kAxisUp : kAxisDown;
     }},
    {"extent",
     [](cs_Vcsdef_& record, const std::string& value) {
         const std::vector<double> v = numbersOf(value);
         if (v.size() != 4) throw std::runtime_error("an extent is four numbers");
         record.west = v[0], record.south = v[1], record.east = v[2], record.north = v[3];
     }},
    {"epsg", number(&cs_Vcsdef_::epsgCode)},
};

// A vertical transformation's numbers share the method block: a record has those of its method alone.
const Fields<cs_VerticalTransform_> kVerticalTransformationFields = {
    {"description", text(&cs_VerticalTransform_::description)},
    {"source", text(&cs_VerticalTransform_::source)},
    {"group", text(&cs_VerticalTransform_::group)},
    {"source-datum", text(&cs_VerticalTransform_::sourceDatum)},
    {"target-datum", text(&cs_VerticalTransform_::targetDatum)},
    {"interpolation-datum", text(&cs_VerticalTransform_::interpolationDatum)},
    {"method",
     [](cs_VerticalTransform_& record, const std::string& value) {
         static const std::map<std::string, VxMethod> methods = {
             {"offset", VxMethod::Offset},
             {"offset-and-slope", VxMethod::OffsetAndSlope},
             {"grid", VxMethod::GridInterpolation},
         };
         const auto method = methods.find(value);
         if (method == methods.end()) throw std::runtime_error("no method \"" + value + "\"");
         record.method = method->second;
     }},
    // Metres.
    {"offset", numbers(
                   +[](cs_VerticalTransform_& t) { return &t.block.vertical.offset; }, 1)},
    // Longitude and latitude in degrees.
    {"evaluation-point",
     twoNumbers(
         +[](cs_VerticalTransform_& t) { return &t.block.vertical.longitude; }, "an evaluation point is two numbers")},
    // In latitude, then in longitude, in arc seconds.
    {"inclinations", twoNumbers(
                         +[](cs_VerticalTransform_& t) { return &t.block.vertical.latitudeSlope; },
                         "the inclinations are two numbers")},
    {"grid-file", [](cs_VerticalTransform_& record,
                     const std::string& value) { addGridFile(record.block.grid, value, kGeoidFormats); }},
    {"inverse-supported", number(&cs_VerticalTransform_::inverseSupported)},
    {"accuracy", number(&cs_VerticalTransform_::accuracy)},
};

[[noreturn]] void failWithLastError(const Block& block) {
    char message[256];
    CS_lastErrorText(message, sizeof message);
    throw std::runtime_error(block.where + ": " + message);
}

// The engine's check of each record kind that its put does not run itself, posting what it finds; true when the
// record passes. Systems and ellipsoids are checked by their puts.
template <class Record>
bool passes(const Record&) {
    return true;
}

// A grid file that is not there is no fault of a transformation: users copy the grids, and the geoid files, that
// they need into the folder.
bool passesButForGridFiles(const ErrorList& found, std::string_view key) {
    ErrorList errors;
    for (const Error error : found.errors()) {
        if (error != Error::GridFileMissing) errors.add(error);
    }
    errors.post(key);
    return errors.empty();
}

bool passes(const cs_GeodeticTransform_& record) {
    return passesButForGridFiles(CS_gxDefCheck(record, kCheckDatumNames), textOf(record.key));
}

bool passes(const cs_VerticalTransform_& record) {
    return passesButForGridFiles(CS_vxDefCheck(record, kCheckDatumNames), textOf(record.key));
}

template <class Record, class Put>
void store(const Block& block, const Fields<Record>& fields, Put put) {
    Record record = recordOf(block, fields);
    if (!passes(record) || put(record) < 0) failWithLastError(block);
    // A datum is checked as the engine sets it up: its ellipsoid must be there, and its shift acceptable.
    if constexpr (std::is_same_v<Record, cs_Dtdef_>) {
        if (!CS_datumSetupByName(textOf(record.key))) failWithLastError(block);
    }
}

template <class Record, class Put>
void storeAll(const fs::path& path, const Fields<Record>& fields, Put put) {
    for (const Block& block : readBlocks(path)) store(block, fields, put);
}

// What the puts of the two most numerous kinds do before they store a record, done here so that each dictionary is
// written once rather than once a record. A system's name is checked against the vertical systems when those are put.
bool prepare(cs_Csdef_& record) {
    const std::optional<std::string_view> key = CS_keyNameCheck(textOf(record.key));
    if (!key) return false;
    setText(record.key, *key);
    return CS_csDefPrepare(record);
}

bool prepare(cs_GeodeticTransform_& record) {
    const std::optional<std::string_view> key = CS_keyNameCheck64(textOf(record.key));
    if (!key || !passes(record)) return false;
    setText(record.key, *key);
    return true;
}

template <class Record>
void createAll(const fs::path& path, const Fields<Record>& fields, const fs::path& output) {
    std::vector<Record> records;
    std::set<std::string> keys;
    for (const Block& block : readBlocks(path)) {
        Record record = recordOf(block, fields);
        if (!prepare(record)) failWithLastError(block);
        std::string folded(textOf(record.key));
        std::ranges::transform(folded, folded.begin(), [](char c) { return static_cast<char>(CS_toLower(c)); });
        if (!keys.insert(folded).second) throw std::runtime_error(block.where + ": " + folded + " is defined twice");
        records.push_back(record);
    }
    if (Dictionary<Record>::create(output.string(), records) != 0)
        throw std::runtime_error(path.filename().string() + " cannot be written");
}

void storeVertical(const fs::path& path) {
    // Datums first, then the systems that name them, then the transformations between them.
    const std::vector<Block> blocks = readBlocks(path);
    for (const char* kind : {"vertical-datum", "vertical-system", "vertical-transformation"}) {
        for (const Block& block : blocks) {
            if (block.kind != kind) continue;
            if (block.kind == "vertical-datum") store(block, kVerticalDatumFields, CS_vdtDictPut);
            if (block.kind == "vertical-system") store(block, kVerticalSystemFields, CS_vcsDictPut);
            if (block.kind == "vertical-transformation") store(block, kVerticalTransformationFields, CS_vxDictPut);
        }
    }
    for (const Block& block : blocks) {
        if (block.kind != "vertical-datum" && block.kind != "vertical-system" &&
            block.kind != "vertical-transformation")
            throw std::runtime_error(block.where + ": no kind \"" + block.kind + "\"");
    }
}

void writeCategories(const fs::path& path, const fs::path& output) {
    std::vector<cs_Category_> categories;
    for (const Block& block : readBlocks(path)) {
        cs_Category_& category = categories.emplace_back();
        category.name = block.key;
        for (const auto& [name, value] : block.fields) {
            if (name != "systems" && name != "vertical-systems")
                throw std::runtime_error(block.where + ": no field \"" + name + "\"");
            CategoryItems& items = name == "systems" ? category.systems : category.verticalSystems;
            for (const std::string& item : CS_splitWords(value, 100000)) {
                const int known = name == "systems" ? CS_csNameKnown(item) : CS_vcsNameKnown(item);
                if (known <= 0) throw std::runtime_error(block.where + ": no system \"" + item + "\"");
                if (items.add(item) != 0) throw std::runtime_error(block.where + ": \"" + item + "\" cannot be added");
            }
        }
    }
    if (createCategoryFile((output / "Category.CSD").string(), categories) != 0)
        throw std::runtime_error("Category.CSD cannot be written");
}

void writeNames(const fs::path& path, const fs::path& namesFolder, const fs::path& output) {
    static const std::map<std::string, NameType> types = {
        {"ellipsoid", NameType::Ellipsoid},          {"datum", NameType::Datum},
        {"geographic", NameType::GeographicSystem},  {"projected", NameType::ProjectedSystem},
        {"vertical-datum", NameType::VerticalDatum}, {"vertical-system", NameType::VerticalSystem},
    };
    NameTable names(namesFolder);
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path.string() + " cannot be read");
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> cells;
        std::istringstream stream(line);
        for (std::string cell; std::getline(stream, cell, '\t');) cells.push_back(cell == "-" ? "" : cell);
        const auto type = cells.size() == 5 ? types.find(cells[0]) : types.end();
        if (type == types.end()) throw std::runtime_error(path.filename().string() + ":" + std::to_string(number));
        std::vector<NameRow::EpsgName> epsg;
        for (const std::string& name : NameTable::split(cells[4])) {
            const std::size_t equals = name.rfind('=');
            epsg.push_back(
                {name.substr(0, equals),
                 equals == std::string::npos ? 0u : static_cast<std::uint32_t>(numberOf(name.substr(equals + 1)))});
        }
        names.add({type->second, cells[1], NameTable::split(cells[2]), NameTable::split(cells[3]), epsg});
    }
    std::ofstream(output / "NameMapper.csv", std::ios::binary) << names.csv();
    if (!NameMapperWriteImage(output / "NameMapper.csv"))
        throw std::runtime_error("NameMapper.csv: its image cannot be written");
}

// Builds beside the output and then replaces it, so that a failure leaves no half of the dictionaries.
void build(const fs::path& source, const fs::path& namesFolder, const fs::path& target) {
    const fs::path output = target.string() + ".new";
    fs::remove_all(output);
    fs::create_directories(output);
    if (createEmptyDictionaries(output.string()) != 0 || CS_dictionaryDirSet(output.c_str()) != 0)
        throw std::runtime_error(output.string() + " cannot be written");
    CS_userDictionaryDirSet(nullptr);
    CS_protectModeSet(0);
    writeNames(source / "names.tsv", namesFolder, output);
    storeAll(source / "ellipsoids.txt", kEllipsoidFields, CS_elDictPut);
    storeAll(source / "datums.txt", kDatumFields, CS_dtDictPut);
    createAll(source / "coordsys.txt", kSystemFields, output);
    createAll(source / "transformations.txt", kTransformationFields, output);
    storeVertical(source / "vertical.txt");
    writeCategories(source / "categories.txt", output);
    // The list of what the registry has and the dictionaries leave out, which refusals of those numbers quote.
    if (fs::exists(source / "left-out.tsv")) fs::copy_file(source / "left-out.tsv", output / "left-out.tsv");
    // The grids folder is no output of this program: users copy their grid files into it, so it moves to the new
    // dictionaries whole.
    if (fs::is_directory(target / "grids")) fs::rename(target / "grids", output / "grids");
    fs::remove_all(target);
    fs::rename(output, target);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: make-dictionaries TEXT-FOLDER NAMES-FOLDER OUTPUT-DIRECTORY\n";
        return 2;
    }
    try {
        build(argv[1], argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::cerr << "make-dictionaries: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
