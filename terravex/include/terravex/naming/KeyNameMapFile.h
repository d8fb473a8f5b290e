#pragma once

#include <terravex/naming/CsvFile.h>
#include <terravex/naming/Flavours.h>

// The columns of a key-name map file.
enum class KeyNameField : std::uint32_t {
    SeqNbr,
    EpsgNbr,
    EsriNbr,
    OracleNbr,
    MapInfoNbr,
    OemNbr,
    Oracle9Nbr,
    TerravexNbr,
    TerravexName,
    CtmxName,
    NativeName,
    EpsgName,
    EsriName,
    OracleName,
    MapInfoName,
    OemName,
    GeoToolsName,
    OcrName,
    OgcName,
    GeoTiffName,
    Oracle9Name,
    LegacyName,
    CnvrsnName,
    CnvrsnComment,
    MaintenanceComment,
    Quality,
    UserFlag,
    RfcnQualifier,
    None = 99,
};

// The older form of naming table: a CSV file with labelled columns, in any order, in which each record gives one
// object's numbers and names in several flavours. A field may hold a preferred name and its aliases, separated by '|'.
class TcsKeyNameMapFile : public TcsCsvFileBase {
public:
    static constexpr int kColumnCount = 28;
    static constexpr std::uint32_t invalidNumber() { return 0xFFFFFFFF; }

    // Reads the UTF-8 file. When all of it was read, the status is EndOfFile.
    TcsKeyNameMapFile(std::wstring_view path, int fieldCount);

    // Of the last operation that failed, or else of the reading.
    CsvStatusCode getStatus(CsvStatus& status) const;

    // The current record, at first record 0.
    void rewind() { m_current = 0; }
    bool next();
    bool setCurrent(std::uint32_t record);

    // Fields of the current record. A number that cannot be fetched is invalidNumber().
    bool getFieldText(std::wstring& text, KeyNameField field);
    std::uint32_t getFieldNumber(KeyNameField field);
    bool setFieldText(KeyNameField field, std::wstring_view text);
    bool setFieldNumber(KeyNameField field, std::uint32_t number);

    // The file's name, the current record and its sequence number; empty without a current record.
    std::wstring currentRecordTag();

    bool columnName(std::wstring& label, KeyNameField field);
    static KeyNameField numberFieldOfFlavour(NameFlavour flavour);
    static KeyNameField nameFieldOfFlavour(NameFlavour flavour);
    static void writeLabelLine(std::wostream& stream);

private:
    bool refuse(CsvStatusCode code, std::uint32_t line);

    std::uint32_t m_current = 0;
    CsvStatus m_status;
};
