#pragma once

#include <terravex/naming/CsvStatus.h>
#include <terravex/naming/Flavours.h>

#include <compare>
#include <iosfwd>
#include <vector>

// What a name is the name of.
enum class NameType : std::uint32_t {
    None = 0,
    Flavour = 1,
    Parameter = 2,
    Projection = 3,
    LinearUnit = 6,
    AngularUnit = 7,
    Ellipsoid = 9,
    Datum = 12,
    VerticalDatum = 13,
    GeographicSystem = 15,
    ProjectedSystem = 16,
    VerticalSystem = 18,

    // These two are never stored. The functions of NameMapping.h search them as two types, in this order:
    AnyUnit = 20,    // linear, angular
    AnySystem = 21,  // projected, geographic
};

// Ties together all names of one object: a flavour and a number in one value, of which 0 is none.
class GenericIdValue {
public:
    static constexpr std::uint32_t kNumbersPerFlavour = 100000000;

    constexpr explicit GenericIdValue(std::uint32_t value = 0) : m_value(value) {}
    constexpr GenericIdValue(NameFlavour flavour, std::uint32_t number)
        : m_value(static_cast<std::uint32_t>(flavour) * kNumbersPerFlavour + number) {}

    constexpr std::uint32_t value() const { return m_value; }
    constexpr NameFlavour flavour() const { return NameFlavour{m_value / kNumbersPerFlavour}; }
    constexpr std::uint32_t number() const { return m_value % kNumbersPerFlavour; }
    constexpr bool isKnown() const { return m_value != 0; }
    constexpr bool isUnknown() const { return m_value == 0; }
    constexpr auto operator<=>(const GenericIdValue&) const = default;

private:
    std::uint32_t m_value;
};

// One name of one object in one flavour: a line of "NameMapper.csv".
struct TcsNameMap {
    TcsNameMap() = default;
    TcsNameMap(GenericIdValue id, NameType nameType, NameFlavour nameFlavour, std::uint32_t number,
               std::wstring_view text);

    // The generic identifier is made of the flavour and the number, unless that is 0.
    TcsNameMap(NameType nameType, NameFlavour nameFlavour, std::uint32_t number, std::wstring_view text);

    // A key for searching.
    TcsNameMap(NameType nameType, NameFlavour nameFlavour, std::wstring_view text, std::int16_t sort,
               std::int16_t alias);

    bool isGenericIdUnknown() const { return genericId.isUnknown(); }

    // Reads the next record that is no empty line. Columns that it lacks stay as they are, but for the remarks.
    CsvStatusCode readCsvRecord(std::wistream& stream, CsvStatus& status);
    CsvStatusCode readCsvRecord(std::wistream& stream);
    // The same from the text of one record, already read; `fields` is working storage that may be reused.
    CsvStatusCode readCsvText(std::wstring_view record, std::vector<std::wstring>& fields);
    // The same from UTF-8 text, for the plain record that most files hold: true when it is one and has been read;
    // false, with the entry unchanged, for any other, which readCsvText then reads or refuses. `fields` is working
    // storage.
    bool readPlainCsvText(std::string_view record, std::vector<std::string_view>& fields);
    void writeCsvRecord(std::wostream& stream, bool flavourAsName) const;

    // By type, flavour, alias flag, name ignoring case, and duplicate sort number.
    bool operator<(const TcsNameMap& other) const;

    GenericIdValue genericId;
    NameType type = NameType::None;
    NameFlavour flavour = NameFlavour::None;
    std::uint32_t numericId = 0;  // the object's number in the flavour, if it has one
    std::wstring name;
    std::int16_t dupSort = 0;    // tells equal names apart; a search finds the lowest
    std::int16_t aliasFlag = 0;  // 0 for the preferred name
    std::uint32_t flags = 0;
    mutable std::uint32_t auxValue = 0;  // the client's; neither stored nor part of any order
    GenericIdValue deprecation;          // the object that replaces this one
    std::wstring remarks;
    std::wstring comment;

private:
    // From fields that have passed their check; the texts are moved out of them.
    void takeFields(std::vector<std::wstring>& fields);
};

// Points to entries that a mapper owns.
class TcsNameMapList {
public:
    // Ignores null.
    void add(const TcsNameMap* entry);
    bool remove(const TcsNameMap* entry);

    // Null past the end.
    const TcsNameMap* at(std::size_t index) const { return index < m_entries.size() ? m_entries[index] : nullptr; }
    void clear() { m_entries.clear(); }

private:
    std::vector<const TcsNameMap*> m_entries;
};
