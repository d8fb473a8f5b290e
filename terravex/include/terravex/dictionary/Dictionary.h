#pragma once

#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/Records.h>
#include <terravex/support/Error.h>
#include <terravex/support/Memory.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>

// The dictionaries of one kind of record: a magic number, then the records sorted by key name.
//
// This is the storage; Definitions.h adds each kind's own rules. Every operation clears the last error first. A
// dictionary that is missing or is none is passed over in reading, so an error may stand posted after a success.
template <class Record>
class Dictionary {
public:
    // The user directory's definition, else the system directory's; `directory` receives which. Null on failure.
    static Owned<Record> get(std::string_view name, std::string* directory = nullptr);

    // The user directory's definitions, then the system directory's: a name in both stands twice, unless it is a grid
    // transformation's, which then takes the user's files. Returns their count, or -1.
    static int getAll(std::vector<Record>& definitions);

    // Shows the records of one file to `visit` until it returns false. A record that cannot be read ends the scan as
    // damaged, unless `passOver` is given and, shown the record's stored bytes, returns true.
    enum class Scan { Done, CannotOpen, Damaged };
    static Scan scan(const std::string& path, const std::function<bool(const Record&)>& visit,
                     const std::function<bool(const Record&)>& passOver = nullptr);

    // Stores into the user directory when one is set. The definition takes its normal name and its stamp; a protected
    // grid transformation takes only the new list of files. 0 added, 1 replaced, -1 failed.
    static int update(Record& definition);

    // Removes the definition that get finds; 0 or -1.
    static int remove(std::string_view name);

    // Makes a dictionary of the definitions, unchecked, in one pass; 0 or -1.
    static int create(const std::string& directory, std::span<const Record> definitions = {}, bool scramble = false);

    static std::string path(const std::string& directory);
    static void setFileName(std::string_view name);

    // Changes with every update and removal, and when a directory is set.
    static std::uint64_t generation();
};

// What the index beside a transformation dictionary keeps of each record: what the engine chooses a transformation by.
// The texts end with a NUL; the area is all 0 when the record gives none.
struct TransformationSummary {
    char key[kLongKeySize];
    char sourceDatum[kKeySize];
    char targetDatum[kKeySize];
    double accuracy;
    double west, east, south, north;
    std::uint16_t method;  // a GxMethod or a VxMethod
    std::uint8_t inverseSupported;
    std::uint8_t reserved[5];
};
static_assert(sizeof(TransformationSummary) == 160 && offsetof(TransformationSummary, accuracy) == 112 &&
              offsetof(TransformationSummary, method) == 152);

// Shows the summaries of the records of one transformation dictionary file to `visit`, in its order, until it returns
// false: from the index beside it when that is whole, was made of the file as it now stands and agrees with the records
// that it names; else from the records themselves. As Dictionary::scan.
//
// With `keeper`, summaries read from the index are shown as they stand in memory that `keeper` receives and that holds
// them as long as it lives; it is left empty when they were made from the records, and each then lasts for its visit.
template <class Record>
typename Dictionary<Record>::Scan scanSummaries(const std::string& path,
                                                const std::function<bool(const TransformationSummary&)>& visit,
                                                std::shared_ptr<const void>* keeper = nullptr);

// Something built from the dictionaries of a kind on first use, and again after they have changed.
template <class Record, class Value>
class BuiltFrom {
public:
    // `build` fills the value and returns false on failure, after which the next use tries again.
    template <class Build>
    Value* get(Build build) {
        if (m_value && m_generation == Dictionary<Record>::generation()) return &*m_value;
        m_generation = Dictionary<Record>::generation();
        m_value.reset();
        if (Value value; build(value)) m_value = std::move(value);
        return m_value ? &*m_value : nullptr;
    }

    // The value as last built, while the dictionaries stand as it was built from; builds nothing.
    const Value* built() const {
        return m_value && m_generation == Dictionary<Record>::generation() ? &*m_value : nullptr;
    }

    void release() { m_value.reset(); }

private:
    std::optional<Value> m_value;
    std::uint64_t m_generation = 0;
};
