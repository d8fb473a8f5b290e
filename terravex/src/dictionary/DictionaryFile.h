// A dictionary file as the engine reads it: its records found by their keys and read one at a time, or all at once.
#pragma once

#include <terravex/support/Files.h>

#include <algorithm>
#include <optional>

#include "dictionary/DictionaryIndex.h"
#include "dictionary/FileCache.h"
#include "dictionary/StoredRecord.h"

// One dictionary file as it stands now. It is false, with an error posted, when the file is missing, is none, or is
// damaged: a length that is not the magic and whole records means a cut or mixed file, whose last record would
// otherwise read as the end and hide what followed it. A file that is changed in place while it is read is damaged
// from then on: what was read of it is not mixed with what stands there now.
template <class Record>
class DictionaryFile {
public:
    explicit DictionaryFile(std::string path) : m_path(std::move(path)), m_file(cachedFile(m_path)) {
        // The magic is read with the key of the first record, which the check of an index by its named keys reads.
        const std::optional<std::string_view> first =
            m_file ? m_file->rangeAt(0, std::min(kMagicSize + kKeyBytes, m_file->size()), StoredFile::Check::Later)
                   : std::nullopt;
        const auto head = first ? std::optional(first->substr(0, kMagicSize)) : std::nullopt;
        if (!m_file) {
            fail(kindOf<Record>().openFailed, m_path);
        } else if (!head || (*head != magicBytes(kindOf<Record>()) && !m_file->confirm())) {
            damaged();
            m_file.reset();
        } else if (checkMagic(kindOf<Record>(), *head, m_path) != 0) {
            m_isDamaged = head->size() < kMagicSize;
            m_file.reset();
        } else if ((m_file->size() - kMagicSize) % sizeof(Record) != 0) {
            damaged();
            m_file.reset();
        }
    }

    explicit operator bool() const { return m_file != nullptr; }
    bool isDamaged() const { return m_isDamaged; }
    const std::string& path() const { return m_path; }
    std::size_t count() const { return (m_file->size() - kMagicSize) / sizeof(Record); }

    // Every record, read in one go; nothing, with the file damaged, when it changed under the read.
    std::optional<std::string_view> records(std::string& buffer) const {
        const std::optional<std::string_view> all = m_file->all(buffer);
        if (!all) return damaged(), std::nullopt;
        return all->substr(kMagicSize, count() * sizeof(Record));
    }

    // False, with an error posted, for a damaged record; the file is damaged when the record could not be read. One
    // longer than a piece is read straight into the record.
    bool read(std::size_t index, Record& record) const {
        if constexpr (kIsLong) {
            const bool isRead = m_file->copyAt(kMagicSize + index * sizeof(Record), sizeof(Record),
                                               reinterpret_cast<char*>(&record), StoredFile::Check::Later);
            return isRead && m_file->confirm() ? DictionaryTakeRecord(record) : (damaged(), false);
        }
        const std::optional<std::string_view> stored = recordAt(index);
        return stored && m_file->confirm() ? DictionaryReadRecord(stored->data(), record) : (damaged(), false);
    }

    // Nothing, with the file damaged, when a key could not be read. The file is checked once, when the search is done.
    std::optional<RecordPosition> find(std::string_view key) const { return confirmed(search(key, false)); }

    // As find, for a get, which needs only whether and where the key is: by the table of keys beside the file where
    // it fits the file, which reads a block of it and the record, and else by the search. The position of a key that
    // is absent is then that of no record.
    std::optional<RecordPosition> locate(std::string_view key) const { return confirmed(search(key, true)); }

    // The order of the record's key to the key, as the search compares them; nothing, with the file damaged, when it
    // could not be read. What it read is checked by the find or read that follows it.
    std::optional<int> compareAt(std::size_t index, std::string_view key) const {
        const std::optional<std::string_view> stored = storedAt(index, kKeyBytes);
        if (!stored) return damaged(), std::nullopt;
        return CS_strCmpNoCase(StoredKey<Record>(stored->data()), key);
    }

    // Whether the record at the index is the first of the key: it has the key, and the one before it sorts before it.
    // Read in one go with the record before it, and kept for the read of the record that follows; nothing, with the
    // file damaged, when they could not be read. Of a long record, and of the one before it, only the keys are read.
    std::optional<bool> isFirstOf(std::size_t index, std::string_view key) const {
        if constexpr (kIsLong) {
            const std::optional<int> order = compareRecordAt(index, key);
            if (!order || *order != 0) return order ? std::optional(false) : std::nullopt;
            return sortsBefore(index, key);
        }
        const std::size_t first = index == 0 ? 0 : index - 1;
        const std::optional<std::string_view> stored = m_file->rangeAt(
            kMagicSize + first * sizeof(Record), (index - first + 1) * sizeof(Record), StoredFile::Check::Later);
        if (!stored) return damaged(), std::nullopt;
        const auto orderAt = [&](std::size_t at) {
            return CS_strCmpNoCase(StoredKey<Record>(stored->data() + (at - first) * sizeof(Record)), key);
        };
        return orderAt(index) == 0 && (index == 0 || orderAt(first) < 0);
    }

    // Tells the next find of the key that the first record of it stands there.
    void notePlace(std::string_view key, std::size_t index) const { m_file->notePlace(key, index); }

    bool isWritable() const { return CS_isWritableFile(m_path); }

private:
    static constexpr std::size_t kKeyBytes = kStoredKeyBytes<Record>;
    // A record too long to make a piece, such as a transformation's, of which a look reads only the key.
    static constexpr bool kIsLong = sizeof(Record) > StoredFile::kLargestPiece;

    std::optional<std::string_view> storedAt(std::size_t index, std::size_t length) const {
        return m_file->rangeAt(kMagicSize + index * sizeof(Record), length, StoredFile::Check::Later);
    }

    // A record as it is stored, read on its own unless its blocks are held: with the one before it where the two make
    // a piece, as whether it is the first of its key is asked of that one's key.
    std::optional<std::string_view> recordAt(std::size_t index) const {
        const std::size_t first = index > 0 && 2 * sizeof(Record) <= StoredFile::kLargestPiece ? index - 1 : index;
        const std::optional<std::string_view> stored = m_file->rangeAt(
            kMagicSize + first * sizeof(Record), (index - first + 1) * sizeof(Record), StoredFile::Check::Later);
        return stored ? std::optional(stored->substr((index - first) * sizeof(Record))) : std::nullopt;
    }

    // As compareAt, from the record read whole for the read that follows, where it makes a piece.
    std::optional<int> compareRecordAt(std::size_t index, std::string_view key) const {
        if constexpr (kIsLong) return compareAt(index, key);
        const std::optional<std::string_view> stored = recordAt(index);
        if (!stored) return damaged(), std::nullopt;
        return CS_strCmpNoCase(StoredKey<Record>(stored->data()), key);
    }

    // Whether no record before the index has the key: that the one before it sorts before it, from its key alone.
    // Nothing, with the file damaged, when that could not be read.
    std::optional<bool> sortsBefore(std::size_t index, std::string_view key) const {
        if (index == 0) return true;
        const std::optional<std::string_view> stored = storedAt(index - 1, kKeyBytes);
        if (!stored) return damaged(), std::nullopt;
        return CS_strCmpNoCase(StoredKey<Record>(stored->data()), key) < 0;
    }

    std::optional<RecordPosition> confirmed(const std::optional<RecordPosition>& position) const {
        if (position && !m_file->confirm()) return damaged(), std::nullopt;
        return position;
    }

    std::optional<RecordPosition> search(std::string_view key, bool byTable) const {
        if (const std::optional<RecordPosition> noted = atNotedPlace(key)) return noted;
        if constexpr (Keyed<Record>) {
            if (byTable) {
                // The record is read whole with its key, for the get that follows. One of the key that is not the
                // first of it is where the search would not end: a table that gives it does not fit the file.
                const auto isKeyAt = [&](std::size_t position) -> std::optional<bool> {
                    const std::optional<int> order = compareRecordAt(position, key);
                    if (!order || *order != 0) return order ? std::optional(false) : std::nullopt;
                    return sortsBefore(position, key) == true ? std::optional(true) : std::nullopt;
                };
                if (const auto keyed = keyedPosition<Record>(m_path, m_file, key, isKeyAt)) return keyed;
                if (m_isDamaged) return std::nullopt;
            }
        }
        std::size_t low = 0;
        for (std::size_t high = count(); low < high;) {
            const std::size_t middle = low + (high - low) / 2;
            const std::optional<int> order = compareAt(middle, key);
            if (!order) return std::nullopt;
            if (*order < 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low == count()) return RecordPosition{low, false};
        const std::optional<int> order = compareAt(low, key);
        if (!order) return std::nullopt;
        return RecordPosition{low, *order == 0};
    }

    // The noted place of the key, when the record there has it and the one before it sorts before it: where the
    // search would end too, the records being sorted. Nothing when there is no such place, or its keys cannot be read.
    std::optional<RecordPosition> atNotedPlace(std::string_view key) const {
        const StoredFile::Place& place = m_file->lastPlace();
        if (place.text.empty() || place.at >= count() || CS_strCmpNoCase(place.text, key) != 0) return std::nullopt;
        const ErrorKept kept;
        if (isFirstOf(place.at, key) != true) return std::nullopt;
        return RecordPosition{place.at, true};
    }

    void damaged() const {
        fail(Error::CorruptFile, m_path);
        m_isDamaged = true;
    }

    std::string m_path;
    std::shared_ptr<const StoredFile> m_file;
    mutable bool m_isDamaged = false;
};
