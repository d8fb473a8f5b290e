/*
 * Moves a name entry to and from a CSV record and defines the order of entries. Reading splits the
 * record, checks the number of fields and then fills the members; a full reader serves streams and
 * text, and a quick one for plain ASCII refuses whatever it leaves to the other. The order decides
 * which entries are duplicates in a set, and the searches of the mapper depend on it.
 */
#include <common/NumberText.h>
#include <common/Utf8.h>
#include <terravex/naming/CsvText.h>
#include <terravex/naming/NameMap.h>
#include <terravex/support/Text.h>

#include <ostream>
#include <tuple>

namespace {

using enum CsvStatusCode;

// writeCsvRecord writes in this order too. The columns from kFlags on may be missing at the end of
// a record.
enum Column : std::size_t {
    kGenericId,
    kNameType,
    kFlavor,
    kNumericId,
    kNameId,
    kDupSort,
    kAliasFlag,
    kFlags,
    kDeprecation,
    kRemarks,
    kComment,
    kColumnCount,
};
// Used as a count: kFlags is 7, so columns 0 to 6 must be there and filled.
constexpr std::size_t kRequiredColumns = kFlags;

std::int16_t shortOf(std::string_view field) { return static_cast<std::int16_t>(common::int32Prefix(field).value); }

std::int16_t shortOf(std::wstring_view field) { return shortOf(common::narrow(field)); }

template <class Fields>
CsvStatusCode checkFields(const Fields& fields) {
    // The counts come first, because the search for empty fields goes over the first 7 without
    // asking for the size. From 7 to 11 fields pass.
    if (fields.size() < kRequiredColumns) return TooFewFields;
    if (fields.size() > kColumnCount) return TooManyFields;
    const auto isEmpty = [](const auto& field) { return field.empty(); };
    return std::any_of(fields.begin(), fields.begin() + kRequiredColumns, isEmpty) ? EmptyField : Ok;
}

// The fields of a record of ASCII text as the CSV reader splits them, when none has a doubled quote, runs past its
// bounds or is followed by more than blanks; else false. Text beyond ASCII widens as a whole, as UTF-8 or else as
// Latin-1, which the fields alone cannot tell, so it is left to the reader.
bool splitPlain(std::string_view rest, std::vector<std::string_view>& fields) {
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r' && c != '\n'; };
    if (!std::ranges::all_of(rest, isAscii)) return false;
    fields.clear();
    const auto atFieldEnd = [&] { return rest.empty() || rest.front() == ','; };
    // Each round takes one field, and the loop condition removes the comma behind it. A comma at
    // the very end therefore starts another round, which adds an empty last field.
    do {
        while (!rest.empty() && rest.front() != '"' && common::isSpace(rest.front())) rest.remove_prefix(1);
        std::size_t length = 0;
        if (rest.starts_with('"')) {
            rest.remove_prefix(1);
            length = rest.find('"');
            if (length == std::string_view::npos || rest.substr(length + 1).starts_with('"')) return false;
            // The fields are views into the text of the record, which must outlive them.
            fields.push_back(rest.substr(0, length));
            rest.remove_prefix(length + 1);
        } else {
            length = std::min(rest.find(','), rest.size());
            fields.push_back(rest.substr(0, length));
            rest.remove_prefix(length);
        }
        if (length > kCsvMaxFieldLength || std::ssize(fields) > kCsvMaxFields) return false;
        for (; !atFieldEnd(); rest.remove_prefix(1)) {
            if (!common::isSpace(rest.front())) return false;
        }
    } while (!rest.empty() && (rest.remove_prefix(1), true));
    return true;
}

CsvStatusCode readFields(std::vector<std::wstring>& fields, std::wistream& stream, CsvStatus& status) {
    std::wstring text;
    CsvStatusCode code;
    // Blank lines are passed over, but the status counts them like the others.
    do {
        code = csvReadRecordText(text, stream);
        status.nextLine();
    } while (code == EmptyLine);
    if (code == Ok) code = csvParseRecordText(fields, text);
    return code == Ok ? checkFields(fields) : code;
}

}  // namespace

TcsNameMap::TcsNameMap(GenericIdValue id, NameType nameType, NameFlavour nameFlavour, std::uint32_t number,
                       std::wstring_view text)
    : genericId(id), type(nameType), flavour(nameFlavour), numericId(number), name(text) {}

// Without a number the entry has no identifier yet; the mapper gives it one in insertEntry.
TcsNameMap::TcsNameMap(NameType nameType, NameFlavour nameFlavour, std::uint32_t number, std::wstring_view text)
    : TcsNameMap(number != 0 ? GenericIdValue(nameFlavour, number) : GenericIdValue(), nameType, nameFlavour, number,
                 text) {}

// Sets the members that operator< compares, which is enough for a key to search a set with.
TcsNameMap::TcsNameMap(NameType nameType, NameFlavour nameFlavour, std::wstring_view text, std::int16_t sort,
                       std::int16_t alias)
    : type(nameType), flavour(nameFlavour), name(text), dupSort(sort), aliasFlag(alias) {}

// The name and remarks are emptied even if the reading fails; the other members change only on
// success. Flags, deprecation and comment keep their old values when the record lacks their
// columns.
CsvStatusCode TcsNameMap::readCsvRecord(std::wistream& stream, CsvStatus& status) {
    name.clear();
    remarks.clear();
    std::vector<std::wstring> fields;
    if (status.setCode(readFields(fields, stream, status)) != Ok) return status.code();
    takeFields(fields);
    return Ok;
}

CsvStatusCode TcsNameMap::readCsvText(std::wstring_view record, std::vector<std::wstring>& fields) {
    name.clear();
    remarks.clear();
    CsvStatusCode code = csvParseRecordText(fields, record);
    // A record of one line whose quotes are still open goes on past its end, which is not there.
    if (code == EndInQuotes || code == EndInEscape) code = IncompleteRecord;
    if (code == Ok) code = checkFields(fields);
    if (code == Ok) takeFields(fields);
    return code;
}

// The entry is untouched when this returns false, so the same record can then go to readCsvText.
// The steps mirror takeFields and have to change along with it.
bool TcsNameMap::readPlainCsvText(std::string_view record, std::vector<std::string_view>& fields) {
    if (!splitPlain(record, fields) || checkFields(fields) != Ok) return false;
    const auto widen = [](std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); };
    genericId = GenericIdValue(csvUnsigned(fields[kGenericId]));
    type = NameType{csvUnsigned(fields[kNameType])};
    // front() may be called because checkFields lets no required field be empty. The text 1 is
    // taken as a code, while EPSG is looked up by name, and both give Epsg.
    flavour = common::isDigit(fields[kFlavor].front()) ? NameFlavour{csvUnsigned(fields[kFlavor])}
                                                       : flavourByName(widen(fields[kFlavor]));
    numericId = csvUnsigned(fields[kNumericId]);
    name = widen(fields[kNameId]);
    dupSort = shortOf(fields[kDupSort]);
    aliasFlag = shortOf(fields[kAliasFlag]);
    if (fields.size() > kFlags) flags = csvUnsigned(fields[kFlags]);
    if (fields.size() > kDeprecation) deprecation = GenericIdValue(csvUnsigned(fields[kDeprecation]));
    // Nothing was cleared at the start, so a missing column has to empty the remarks here.
    remarks = fields.size() > kRemarks ? widen(fields[kRemarks]) : std::wstring();
    if (fields.size() > kComment) comment = widen(fields[kComment]);
    return true;
}

// Moves the texts out of the fields, which are spent afterwards. The list must have passed
// checkFields, and the caller must have cleared the remarks.
void TcsNameMap::takeFields(std::vector<std::wstring>& fields) {
    genericId = GenericIdValue(csvUnsigned(fields[kGenericId]));
    type = NameType{csvUnsigned(fields[kNameType])};
    flavour = common::isDigit(fields[kFlavor].front()) ? NameFlavour{csvUnsigned(fields[kFlavor])}
                                                       : flavourByName(fields[kFlavor]);
    numericId = csvUnsigned(fields[kNumericId]);
    name = std::move(fields[kNameId]);
    dupSort = shortOf(fields[kDupSort]);
    aliasFlag = shortOf(fields[kAliasFlag]);
    if (fields.size() > kFlags) flags = csvUnsigned(fields[kFlags]);
    if (fields.size() > kDeprecation) deprecation = GenericIdValue(csvUnsigned(fields[kDeprecation]));
    if (fields.size() > kRemarks) remarks = std::move(fields[kRemarks]);
    if (fields.size() > kComment) comment = std::move(fields[kComment]);
}

CsvStatusCode TcsNameMap::readCsvRecord(std::wistream& stream) {
    CsvStatus status;
    return readCsvRecord(stream, status);
}

void TcsNameMap::writeCsvRecord(std::wostream& stream, bool flavourAsName) const {
    const auto number = [](auto value) { return std::to_wstring(static_cast<std::int64_t>(value)); };
    // Entries of type Flavour are what names the flavours, so theirs is written as a code in any
    // case, as is a flavour that has no name. takeFields reads both forms.
    const std::wstring flavourText(flavourAsName && type != NameType::Flavour ? flavourNameOf(flavour) : L"");
    for (const std::wstring& field :
         {number(genericId.value()), number(type), flavourText.empty() ? number(flavour) : flavourText,
          number(numericId), csvQuotedField(name, true), number(dupSort), number(aliasFlag), number(flags),
          number(deprecation.value()), csvQuotedField(remarks, true)}) {
        stream << field << L',';
    }
    // Written outside the loop, so that no comma follows the last field.
    stream << csvQuotedField(comment, true) << kCsvEndOfLine;
}

// Identifier and number take no part, so entries that differ only in these are duplicates in a
// set, as are names that differ only in case. The alias flag is compared before the name, which
// puts preferred names, with flag 0, ahead of the aliases of their flavour; the index of the
// mapper counts on that.
bool TcsNameMap::operator<(const TcsNameMap& other) const {
    const auto order = std::tie(type, flavour, aliasFlag) <=> std::tie(other.type, other.flavour, other.aliasFlag);
    if (order != 0) return order < 0;
    const int byName = CS_wcsCmpNoCase(name, other.name);
    return byName != 0 ? byName < 0 : dupSort < other.dupSort;
}

// Only the pointer is kept, so the entry must stay in its set for as long as it is listed.
void TcsNameMapList::add(const TcsNameMap* entry) {
    if (entry) m_entries.push_back(entry);
}

bool TcsNameMapList::remove(const TcsNameMap* entry) {
    // Compares addresses, not contents, so another entry with an equal key is not taken for this
    // one.
    const auto found = std::ranges::find(m_entries, entry);
    if (found == m_entries.end()) return false;
    m_entries.erase(found);
    return true;
}
