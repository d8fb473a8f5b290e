#pragma once

#include <terravex/naming/NameMap.h>

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

constexpr std::uint32_t kNumberNotFound = 0xFFFFFFFF;

// The names and numbers of objects in every flavour.
//
// A search ignores case, and finds a preferred name before an alias. What it returns points into the mapper, and holds
// until that entry is removed. Searches build indexes as they go, so even they need the caller's lock.
class TcsNameMapper {
public:
    // Holds the names of the flavours themselves.
    TcsNameMapper();
    TcsNameMapper(const TcsNameMapper& other);
    TcsNameMapper& operator=(const TcsNameMapper& other);
    ~TcsNameMapper();

    // Loads UTF-8 text, in which only the lines that begin with a digit count. Stops at the first bad one, whose number
    // is then in `status`. A name that is there already is refused without a report.
    CsvStatusCode loadCsvText(const char* buffer, std::size_t size, CsvStatus& status);
    CsvStatusCode loadCsvStream(std::wistream& stream, CsvStatus& status);
    CsvStatusCode loadCsvStream(std::wistream& stream);

    // The entries and the counters of generated identifiers as bytes of this host, from which loadImage makes the same
    // mapper again without reading text; nothing when a text would not come back the same.
    std::optional<std::string> image() const;
    // Adds the image's entries as insertRaw would and takes its counters where they are higher; false, with nothing
    // changed, when the bytes are no image.
    bool loadImage(std::string_view bytes);

    // Adds the objects of a key-name map file; false, with nothing added, when it cannot be read to its end.
    bool importKeyNameMapFile(NameType type, std::wstring_view path);

    // Whether it holds more than the names of the flavours.
    bool isLoaded() const;

    // Entries are written object by object, behind the label line.
    static void writeLabelLine(std::wostream& stream);
    void storeCsvText(std::wostream& stream, bool flavourAsName) const;
    void storeDuplicates(std::wostream& stream) const;

    // Gives an entry without a generic identifier a new one. A name that is there already is refused, unless
    // `bumpDupSort` finds it a free sort number of at most 20. `entry` comes back as it was inserted.
    bool insertEntry(TcsNameMap& entry, bool bumpDupSort = false, const wchar_t* dupComment = nullptr);
    bool insertRaw(const TcsNameMap& entry);
    // Inserts as insertEntry one after another, without bumping, and much faster for many; the entries are moved out.
    void insertEntries(std::vector<TcsNameMap>& entries);
    bool replaceEntry(const TcsNameMap& entry, const TcsNameMap& oldKey);
    bool removeEntry(TcsNameMap& removed, NameType type, NameFlavour flavour, std::wstring_view name,
                     std::int16_t aliasFlag, std::int16_t dupSort);

    // Replaces a preferred name, which stays as an alias with the comment and the replacement, when these are given.
    bool renameEntry(NameType type, NameFlavour flavour, std::wstring_view oldName, std::wstring_view newName,
                     std::wstring_view comment = {}, GenericIdValue replacement = GenericIdValue());
    bool renameEntryByNumber(NameType type, NameFlavour flavour, std::uint32_t number, std::wstring_view newName,
                             std::wstring_view comment = {}, GenericIdValue replacement = GenericIdValue());

    // An identifier that no entry of the flavour has had. None for an unknown flavour, or when all are used up.
    GenericIdValue nextGenericId(NameFlavour flavour);

    // Whether refused entries are kept for storeDuplicates. Returns the previous setting.
    bool setKeepDuplicates(bool keep);
    void clearDuplicates() { m_duplicates.clear(); }

    // Each gives null, 0 or false when there is no such entry.
    const TcsNameMap* findByName(NameType type, NameFlavour flavour, std::wstring_view name) const;
    const TcsNameMap* findByNumber(NameType type, NameFlavour flavour, std::uint32_t number) const;
    GenericIdValue genericIdOfName(NameType type, NameFlavour flavour, std::wstring_view name) const;
    GenericIdValue genericIdOfNumber(NameType type, NameFlavour flavour, std::uint32_t number) const;
    const wchar_t* nameOfGenericId(NameType type, NameFlavour flavour, GenericIdValue id) const;
    std::uint32_t numberOfGenericId(NameType type, NameFlavour flavour, GenericIdValue id) const;
    bool findEntryByIdAndNumber(TcsNameMap& entry, NameType type, NameFlavour flavour, GenericIdValue id,
                                std::uint32_t number) const;
    bool findEntryByIdAndName(TcsNameMap& entry, NameType type, NameFlavour flavour, GenericIdValue id,
                              std::wstring_view name) const;

    // The preferred names, in their order. Past the end the result is kNumberNotFound or null, and `count` receives
    // how many there are; else it receives the index.
    std::uint32_t nthNumber(NameType type, NameFlavour flavour, std::uint32_t index,
                            std::uint32_t* count = nullptr) const;
    const wchar_t* nthName(NameType type, NameFlavour flavour, std::uint32_t index,
                           std::uint32_t* count = nullptr) const;

    // The entries that are current, or else those that are deprecated.
    TcsNameMapList listEntries(NameType type, NameFlavour flavour, bool current) const;
    const wchar_t* flavourName(NameFlavour flavour) const;

    bool auxValueByNumber(std::uint32_t& value, NameType type, NameFlavour flavour, std::uint32_t number) const;
    bool auxValueByName(std::uint32_t& value, NameType type, NameFlavour flavour, std::wstring_view name) const;
    bool setAuxValueByNumber(NameType type, NameFlavour flavour, std::uint32_t number, std::uint32_t value);
    bool setAuxValueByName(NameType type, NameFlavour flavour, std::wstring_view name, std::uint32_t value);

private:
    struct Index;

    Index& indexOf(NameType type, NameFlavour flavour) const;
    const std::vector<const TcsNameMap*>& entriesOf(NameType type, NameFlavour flavour) const;
    const TcsNameMap* findById(NameType type, NameFlavour flavour, GenericIdValue id) const;
    std::set<TcsNameMap>::const_iterator firstOf(NameType type, NameFlavour flavour) const;
    std::set<TcsNameMap>::const_iterator endOf(NameType type, NameFlavour flavour) const;
    const TcsNameMap* nthEntry(NameType type, NameFlavour flavour, std::uint32_t index, std::uint32_t* count) const;
    void erase(const TcsNameMap& key);
    bool took(const TcsNameMap& entry);  // updates what follows the entries after one was inserted; true
    bool rename(TcsNameMap old, std::wstring_view newName, std::wstring_view comment, GenericIdValue replacement);

    bool m_keepDuplicates = false;
    std::array<std::uint32_t, static_cast<std::size_t>(NameFlavour::Unknown)> m_lastNumbers;
    std::set<TcsNameMap> m_entries;
    std::vector<TcsNameMap> m_duplicates;
    mutable std::unordered_map<std::uint64_t, std::unique_ptr<Index>> m_indexes;
};
