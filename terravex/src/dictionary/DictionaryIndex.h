// The index files beside the dictionaries that the engine would otherwise read whole or search: the coordinate systems
// by their EPSG numbers and their keys, the datums and vertical systems by their keys, and the transformations by what
// they are chosen by.
//
// An index is written after its dictionary, from the records as they were written, and names the size and time of
// change of the dictionary that it was made of; a dictionary is only replaced after its index has been removed. An
// index that is cut, changed, of another kind or of another state of its dictionary is passed over, and the records are
// read instead. Indexes are host-order files: a host of the other order passes them over.
#pragma once

#include <terravex/dictionary/Dictionary.h>
#include <terravex/dictionary/Records.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dictionary/FileCache.h"

class IndexFile;

// The kinds whose index has a table that finds a record by its key, where no two records share a key without case.
template <class Record>
concept Keyed =
    std::is_same_v<Record, cs_Csdef_> || std::is_same_v<Record, cs_Dtdef_> || std::is_same_v<Record, cs_Vcsdef_>;

// Where the record of the key stands in the dictionary file, by the table of keys of its index: found at a position,
// or absent. `isKeyAt(position)` tells whether the record there has the key, and nothing when it cannot be read.
// Nothing when there is no table made of the file as it stands, or it cannot be read as it was written: the records
// must then be searched.
template <class Record>
std::optional<RecordPosition> keyedPosition(const std::string& dictionaryPath,
                                            const std::shared_ptr<const StoredFile>& dictionary, std::string_view key,
                                            const std::function<std::optional<bool>(std::size_t)>& isKeyAt);

// What the index beside the coordinate-system dictionary keeps: the key of each record that carries an EPSG number and
// its place among the records, ordered by the number and then by that place.
struct SystemNumber {
    std::uint32_t epsg;
    char key[kKeySize];
    std::uint32_t position;
};
static_assert(sizeof(SystemNumber) == 32 && offsetof(SystemNumber, key) == 4 && offsetof(SystemNumber, position) == 28);

// What a look-up by number finds: the first system that carries it, or none. Unknown when the index could not be read
// as it was written, and the records must be asked instead.
struct NumberLookUp {
    bool isKnown = true;
    std::optional<SystemNumber> found;
};

// The numbered systems of one coordinate-system dictionary file, ordered by number: from its index, of which a look-up
// reads only the block that holds the number, or from its records.
class SystemNumbers {
public:
    SystemNumbers() = default;

    NumberLookUp find(std::uint32_t epsg) const;

    // Every one of them; nothing when a block of the index could not be read as it was written.
    std::optional<std::vector<SystemNumber>> all() const;

    bool isFromRecords() const { return !m_index; }

    // Whether the index read from is still that of the dictionary file that stands at the path: what is checked before
    // a look-up, as for the dictionaries themselves.
    bool isCurrent(const std::string& dictionaryPath) const;

private:
    friend std::optional<SystemNumbers> systemNumbers(const std::string&, bool);

    std::shared_ptr<const IndexFile> m_index;
    std::vector<SystemNumber> m_owned;    // when there is no index
    mutable std::vector<bool> m_isSound;  // by block of the index, once a look-up has found it so
};

// The numbered systems of one coordinate-system dictionary file: from its index when that was made of the file as it
// now stands and `useIndex` is set, else from the records. Nothing when the file is damaged; none when it is missing.
std::optional<SystemNumbers> systemNumbers(const std::string& dictionaryPath, bool useIndex = true);

// Whether the record that the entry names is the first of its key and carries its number: what an answer of the index
// is checked by.
bool systemCarries(const std::string& dictionaryPath, const SystemNumber& number);

// The hash that the tables of a transformations' index are laid out by: the same for two texts that are equal without
// case. Stored files depend on it, so it never changes while their magic stays.
std::uint64_t CS_foldedHash(std::string_view text);

// A transformation dictionary's index read where it stands: the summaries in the order of the records, and the tables
// that find them by name and by the datums at their ends, of which a question reads and checks only the blocks that it
// needs. An index has the tables only where no two of its records share a name without case, so that the position of
// a summary is that of its record. Every answer is nothing once a block it needs cannot be read as it was written: the
// records must be read instead. One thread at a time.
class TransformationTables {
public:
    std::size_t count() const;

    // The summaries that stand in a block: those from position `block * kSummariesPerBlock` on, as many as the block
    // holds (every block but the last is full), once their checksum holds and their texts end within their fields.
    static constexpr std::size_t kSummariesPerBlock = kFileBlockSize / sizeof(TransformationSummary);
    std::optional<std::span<const TransformationSummary>> block(std::size_t block) const;

    // The position of the summary of the name; -1 for none.
    std::optional<int> findName(std::string_view name) const;

    // The positions, in order, of the summaries that may have the datum at one end: every one that has it, and perhaps
    // a few others.
    std::optional<std::span<const std::int32_t>> touching(std::string_view datum) const;

    // How many positions `touching` gives, known without its rows.
    std::optional<std::size_t> touchingCount(std::string_view datum) const;

private:
    template <class Record>
    friend std::optional<TransformationTables> transformationTables(const std::string&);

    // The words of the tables from the one at `at`, where the names' slots begin.
    std::optional<std::span<const std::uint32_t>> words(std::size_t at, std::size_t count) const;

    // Where the datum's bucket's rows begin and end, once they are found to lie within the rows.
    std::optional<std::pair<std::size_t, std::size_t>> rowsOf(std::string_view datum) const;

    std::shared_ptr<const IndexFile> m_index;
    std::size_t m_nameSlots = 0, m_datumBuckets = 0, m_datumRows = 0;
    mutable std::vector<bool> m_isSound;  // of each block of summaries whose texts were found to end
};

// The index of one transformation dictionary, to be read where it stands: when it is made of the file as it now stands,
// agrees with the records it names and has the tables. Else nothing, and the records or scanSummaries must be read.
template <class Record>
std::optional<TransformationTables> transformationTables(const std::string& dictionaryPath);

// Whether the index beside the dictionary is whole and made of the file as it now stands, hence read in its place.
template <class Record>
bool isIndexCurrent(const std::string& dictionaryPath);

// Gives the bytes of an index, header included, the stamp of the dictionary as it now stands and the checksums of what
// they then hold, as far as their header tells where its parts are; false when the header or the dictionary is not
// there.
bool sealIndex(const std::string& dictionaryPath, std::string& index);

// The file beside a dictionary that indexes it.
std::string indexPath(const std::string& dictionaryPath);

// Removes the index of a dictionary that is about to be replaced; nothing for a kind without one.
template <class Record>
void removeIndex(const std::string& dictionaryPath);

// Writes the index of the dictionary just written with these records; posts nothing, and leaves none when it cannot.
template <class Record>
void writeIndex(const std::string& dictionaryPath, std::string_view records);
