// The index files beside the dictionaries that the engine would otherwise read whole: the coordinate systems by their
// EPSG numbers, and the transformations by what they are chosen by.
//
// An index is written after its dictionary, from the records as they were written, and names the size and time of
// change of the dictionary that it was made of; a dictionary is only replaced after its index has been removed. An
// index that is cut, changed, of another kind or of another state of its dictionary is passed over, and the records are
// read instead. Indexes are host-order files: a host of the other order passes them over.
#pragma once

#include <terravex/dictionary/Records.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StoredFile;

// What the index beside the coordinate-system dictionary keeps: the key of each record that carries an EPSG number,
// ordered by the number and then by the record's place in the file.
struct SystemNumber {
    std::uint32_t epsg;
    char key[kKeySize];
};
static_assert(sizeof(SystemNumber) == 28 && offsetof(SystemNumber, key) == 4);

// The numbered systems of one coordinate-system dictionary file, ordered by number: read in place from its index, or
// read from its records.
class SystemNumbers {
public:
    SystemNumbers() = default;
    SystemNumbers(std::string indexPath, std::shared_ptr<const StoredFile> file, std::string_view entries);

    std::size_t size() const;
    SystemNumber operator[](std::size_t position) const;

    // The key of the first that carries the number.
    std::optional<std::string> keyOf(std::uint32_t epsg) const;

    bool isFromRecords() const { return !m_file; }

    // Whether the index read from is still the file that stands there, as it was read: what is checked before a
    // look-up, as for the dictionaries themselves.
    bool isCurrent() const;

private:
    friend std::optional<SystemNumbers> systemNumbers(const std::string&, bool);

    std::string m_indexPath;
    std::shared_ptr<const StoredFile> m_file;  // the index, read whole
    std::string_view m_entries;                // of the index
    std::vector<SystemNumber> m_owned;         // when there is no index
};

// The numbered systems of one coordinate-system dictionary file: from its index when that is whole and current and
// `useIndex` is set, else from the records. Nothing when the file is damaged; none when it is missing.
std::optional<SystemNumbers> systemNumbers(const std::string& dictionaryPath, bool useIndex = true);

// Whether the file's record of that key carries the number: what an answer of the index is checked by.
bool systemCarries(const std::string& dictionaryPath, std::string_view key, std::uint32_t epsg);

// Whether the index beside the dictionary is whole and made of the file as it now stands, hence read in its place.
template <class Record>
bool isIndexCurrent(const std::string& dictionaryPath);

// Gives the bytes of an index, header and checksum included, the stamp of the dictionary as it now stands and the
// checksum of what they then hold; false when either is not there.
bool sealIndex(const std::string& dictionaryPath, std::string& index);

// The file beside a dictionary that indexes it.
std::string indexPath(const std::string& dictionaryPath);

// Removes the index of a dictionary that is about to be replaced; nothing for a kind without one.
template <class Record>
void removeIndex(const std::string& dictionaryPath);

// Writes the index of the dictionary just written with these records; posts nothing, and leaves none when it cannot.
template <class Record>
void writeIndex(const std::string& dictionaryPath, std::string_view records);
