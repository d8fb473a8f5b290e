/*
 * Reads a CSV table whose records name one object in several flavours, and feeds them to a name
 * mapper. The constructor loads the whole file; after that the cursor m_current picks the record
 * that the field getters and setters work on, and failures are left in m_status. For an import, a
 * record becomes a list of namings, one generic identifier is chosen for them all, and the names
 * go in as entries under that identifier.
 */
#include <common/Utf8.h>
#include <terravex/naming/KeyNameMapFile.h>
#include <terravex/naming/NameMapper.h>
#include <terravex/support/Files.h>

#include <algorithm>
#include <sstream>

namespace {

// A field is looked up in the file by its label, while its place in the table below is its
// KeyNameField value.
struct Column {
    NameFlavour flavour;
    bool isNumeric;
    const wchar_t* label;
};

using enum NameFlavour;

// In the order of KeyNameField.
constexpr Column KeyNameMapFieldTable[TcsKeyNameMapFile::kColumnCount] = {{None, false, L"SeqNbr"},
                                                                          {Epsg, true, L"EpsgNbr"},
                                                                          {Esri, true, L"EsriNbr"},
                                                                          {Oracle, true, L"OracleNbr"},
                                                                          {MapInfo, true, L"MapInfoNbr"},
                                                                          {Oem, true, L"OemNbr"},
                                                                          {Oracle9, true, L"Oracle9Nbr"},
                                                                          {Terravex, true, L"TerravexNbr"},
                                                                          {Terravex, false, L"TerravexName"},
                                                                          {Ctmx, false, L"CtmxName"},
                                                                          {Native, false, L"NativeName"},
                                                                          {Epsg, false, L"EpsgName"},
                                                                          {Esri, false, L"EsriName"},
                                                                          {Oracle, false, L"OracleName"},
                                                                          {MapInfo, false, L"MapInfoName"},
                                                                          {Oem, false, L"OemName"},
                                                                          {GeoTools, false, L"GeoToolsName"},
                                                                          {Ocr, false, L"OcrName"},
                                                                          {Ogc, false, L"OgcName"},
                                                                          {GeoTiff, false, L"GeoTiffName"},
                                                                          {Oracle9, false, L"Oracle9Name"},
                                                                          {Legacy, false, L"LegacyName"},
                                                                          {None, false, L"CnvrsnName"},
                                                                          {None, false, L"CnvrsnComment"},
                                                                          {None, false, L"MaintenanceComment"},
                                                                          {None, false, L"Quality"},
                                                                          {None, false, L"UserFlag"},
                                                                          {None, false, L"RfcnQualifier"}};

// Returns the position of the first column of this flavour and kind. A flavour may lack one: Ctmx
// has a name column but no number column, so its number field is None.
KeyNameField fieldOf(NameFlavour flavour, bool isNumeric) {
    for (std::uint32_t field = 0; const Column& column : KeyNameMapFieldTable) {
        if (column.flavour == flavour && column.isNumeric == isNumeric) return KeyNameField{field};
        ++field;
    }
    return KeyNameField::None;
}

std::wstring_view objectNameOf(std::wstring_view path) {
    constexpr std::size_t kMaxLength = 63;
    // Without a separator find_last_of gives npos, and adding 1 wraps it to 0, so the whole path
    // is taken. In the same way a missing dot leaves the length to the limit of 63. The path
    // maps/Units.csv gives Units.
    const std::wstring_view file = path.substr(path.find_last_of(L"\\/") + 1);
    return file.substr(0, std::min(file.rfind(L'.'), kMaxLength));
}

// What the current record says in one flavour.
struct Naming {
    NameFlavour flavour;
    std::uint32_t number = 0;
    std::wstring names = {};

    // Two values mean that there is no number: 0, which a flavour without a number column keeps,
    // and invalidNumber(), which comes from a field that could not be read.
    bool hasNumber() const { return number != 0 && number != TcsKeyNameMapFile::invalidNumber(); }
};

// Leaves out the flavours in which it says nothing.
std::vector<Naming> namingsOf(TcsKeyNameMapFile& file) {
    std::vector<Naming> namings;
    for (NameFlavour flavour = kFirstFlavour; flavour != Unknown; flavour = nextFlavour(flavour)) {
        Naming naming{flavour};
        const KeyNameField numbers = TcsKeyNameMapFile::numberFieldOfFlavour(flavour);
        if (numbers != KeyNameField::None) naming.number = file.getFieldNumber(numbers);
        file.getFieldText(naming.names, TcsKeyNameMapFile::nameFieldOfFlavour(flavour));
        if (naming.hasNumber() || !naming.names.empty()) namings.push_back(std::move(naming));
    }
    return namings;
}

// The first naming with a number, in the order of the flavours, decides the identifier; the mapper
// makes a new one only when no naming has a number. The list must not be empty, since front() is
// read. Epsg has code 1 and so counts as 0 here, Esri with code 2 as 1.
GenericIdValue genericIdOf(const std::vector<Naming>& namings, TcsNameMapper& mapper) {
    const auto numbered = std::ranges::find_if(namings, &Naming::hasNumber);
    if (numbered == namings.end()) return mapper.nextGenericId(namings.front().flavour);
    // These files count the flavours from 0, so that an EPSG number is its own identifier.
    return GenericIdValue(NameFlavour{static_cast<std::uint32_t>(numbered->flavour) - 1}, numbered->number);
}

void importRecord(TcsNameMapper& mapper, NameType type, TcsKeyNameMapFile& file) {
    const std::vector<Naming> namings = namingsOf(file);
    if (namings.empty()) return;
    // Shared by all names of the record, which later lets a name in one flavour lead to the name
    // in another.
    const GenericIdValue id = genericIdOf(namings, mapper);
    const std::wstring tag = file.currentRecordTag();
    // For these types a clash of names is settled by a higher sort number instead of turning the
    // entry away.
    const bool mayShareNames = type == NameType::Parameter || type == NameType::Projection ||
                               type == NameType::LinearUnit || type == NameType::AngularUnit;
    for (const Naming& naming : namings) {
        // The names of a flavour whose number could not be read are left out, whereas a plain 0
        // lets them in.
        if (naming.number == TcsKeyNameMapFile::invalidNumber()) continue;
        std::wistringstream names(naming.names);
        std::int16_t aliasFlag = 0;
        // The text A|B gives A with alias flag 0, the preferred name, and B with flag 1. The flag
        // rises after an empty part too, so |B makes B an alias.
        for (std::wstring name; std::getline(names, name, L'|'); aliasFlag = 1) {
            TcsNameMap entry(id, type, naming.flavour, naming.number, name);
            entry.aliasFlag = aliasFlag;
            if (!name.empty()) mapper.insertEntry(entry, mayShareNames, tag.c_str());
        }
    }
}

}  // namespace

TcsKeyNameMapFile::TcsKeyNameMapFile(std::wstring_view path, int fieldCount)
    : TcsCsvFileBase(true, fieldCount, fieldCount) {
    // Set before the reading, so that the status of a failed open already carries the name.
    setObjectName(objectNameOf(path));
    m_status.setObjectName(getObjectName());
    if (const std::optional<std::string> bytes = readWholeFile(common::narrow(path))) {
        std::wistringstream stream(common::widen(*bytes));
        readFromStream(stream, true, m_status);
    } else {
        m_status.setCode(CsvStatusCode::OpenFailed);
    }
}

CsvStatusCode TcsKeyNameMapFile::getStatus(CsvStatus& status) const {
    status = m_status;
    return status.code();
}

// On the last record the cursor stays where it is, so that record can still be read. With 3
// records, a call at m_current 2 finds 2 + 1 >= 3 and refuses.
bool TcsKeyNameMapFile::next() {
    if (m_current + 1 >= recordCount()) return refuse(CsvStatusCode::EndOfFile, recordCount());
    ++m_current;
    return true;
}

bool TcsKeyNameMapFile::setCurrent(std::uint32_t record) {
    if (record >= recordCount()) return refuse(CsvStatusCode::InvalidRecordNumber, record);
    m_current = record;
    return true;
}

bool TcsKeyNameMapFile::getFieldText(std::wstring& text, KeyNameField field) {
    std::wstring label;
    return columnName(label, field) && getField(text, m_current, label, m_status);
}

// A failure gives invalidNumber() rather than 0, and the reason is left in the status.
std::uint32_t TcsKeyNameMapFile::getFieldNumber(KeyNameField field) {
    std::wstring text;
    return getFieldText(text, field) ? csvUnsigned(text) : invalidNumber();
}

bool TcsKeyNameMapFile::setFieldText(KeyNameField field, std::wstring_view text) {
    std::wstring label;
    return columnName(label, field) && replaceField(text, m_current, label, m_status);
}

bool TcsKeyNameMapFile::setFieldNumber(KeyNameField field, std::uint32_t number) {
    // getFieldNumber returns this value for a failure, so a stored one could not be told from
    // that.
    if (number == invalidNumber()) return refuse(CsvStatusCode::InvalidValue, m_current);
    return setFieldText(field, std::to_wstring(number));
}

// Builds a text that leads back to the source of an entry, such as Units::4::17 for record 4 with
// sequence number 17. importRecord hands it to the mapper as the comment for duplicates.
std::wstring TcsKeyNameMapFile::currentRecordTag() {
    constexpr std::size_t kMaxNameLength = 32;
    if (m_current >= recordCount()) return {};
    return getObjectName().substr(0, kMaxNameLength) + L"::" + std::to_wstring(m_current) + L"::" +
           std::to_wstring(getFieldNumber(KeyNameField::SeqNbr));
}

bool TcsKeyNameMapFile::columnName(std::wstring& label, KeyNameField field) {
    const auto column = static_cast<std::size_t>(field);
    if (column >= std::size(KeyNameMapFieldTable)) return refuse(CsvStatusCode::InvalidFieldName, m_current);
    label = KeyNameMapFieldTable[column].label;
    return true;
}

KeyNameField TcsKeyNameMapFile::numberFieldOfFlavour(NameFlavour flavour) { return fieldOf(flavour, true); }

// Meant for real flavours: given None it finds SeqNbr, the first text column without a flavour.
KeyNameField TcsKeyNameMapFile::nameFieldOfFlavour(NameFlavour flavour) { return fieldOf(flavour, false); }

void TcsKeyNameMapFile::writeLabelLine(std::wostream& stream) {
    // The first label is known by its address and is the only one without a comma before it, so
    // none trails at the end.
    for (const Column& column : KeyNameMapFieldTable)
        stream << (&column == KeyNameMapFieldTable ? L"" : L",") << column.label;
    stream << kCsvEndOfLine;
}

// The result is false every time, so that callers can record a failure and report it in one return
// statement.
bool TcsKeyNameMapFile::refuse(CsvStatusCode code, std::uint32_t line) {
    m_status.setCode(code);
    m_status.setLine(line);
    return false;
}

bool TcsNameMapper::importKeyNameMapFile(NameType type, std::wstring_view path) {
    TcsKeyNameMapFile file(path, TcsKeyNameMapFile::kColumnCount);
    // Reading a file to its end leaves EndOfFile, so that is the good outcome here, and any other
    // code stops the import before an entry is made.
    if (CsvStatus status; file.getStatus(status) != CsvStatusCode::EndOfFile) return false;
    // The body runs before next(), which would otherwise skip the record the cursor already stands
    // on.
    do {
        importRecord(*this, type, file);
    } while (file.next());
    return true;
}
