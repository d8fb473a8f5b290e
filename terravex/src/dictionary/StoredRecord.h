// Between a record in memory and its bytes in a file.
//
// A record with scramble bytes may be stored scrambled: each byte is then the exclusive-or of itself and the one
// before, and the first scramble byte, not 0, starts the chain. That is a file format, not a secret.
#pragma once

#include <terravex/dictionary/Directories.h>
#include <terravex/support/Files.h>
#include <terravex/support/Text.h>

#include <random>

#include "dictionary/DictionaryKind.h"

template <class Record>
concept Scrambled = requires(Record record) {
    record.scramble;
};
template <class Record>
concept JoinsDatums = requires(Record record) {
    record.sourceDatum;
};
template <class Record>
concept Transformation = requires(Record record) {
    record.block;
};

inline void unscramble(char* bytes, std::size_t count, char key) {
    for (std::size_t i = 0; key != 0 && i < count; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ (i ? bytes[i - 1] : key));
}

// What a key compare reads of a stored record: the key, and the scramble byte that it may be stored under.
template <class Record>
constexpr std::size_t kStoredKeyBytes = [] {
    if constexpr (Scrambled<Record>) return offsetof(Record, scramble) + 1;
    return sizeof(Record::key);
}();

// The key name of a record as it stands in a file, from its first kStoredKeyBytes.
template <class Record>
class StoredKey {
public:
    explicit StoredKey(const char* stored) {
        std::memcpy(m_name, stored, sizeof m_name);
        if constexpr (Scrambled<Record>) unscramble(m_name, sizeof m_name, stored[offsetof(Record, scramble)]);
    }
    operator std::string_view() const { return textOf(m_name); }

private:
    decltype(Record::key) m_name;
};

template <class Record>
bool usesGrids(const Record& record) {
    return record.method == decltype(record.method)::GridInterpolation;
}

template <class Record>
bool hasSoundGridCount(const Record& record) {
    if constexpr (Transformation<Record>) {
        return !usesGrids(record) ||
               (record.block.grid.fileCount >= 0 && record.block.grid.fileCount <= GridBlock::kMaxFiles);
    }
    return true;
}

// Posts the error of a name that is not valid.
template <class Record>
bool hasSoundDatumNames(const Record& record) {
    if constexpr (JoinsDatums<Record>) {
        return CS_keyNameCheck(textOf(record.sourceDatum)) && CS_keyNameCheck(textOf(record.targetDatum));
    }
    return true;
}

template <class Record>
void convertBlockOrder(Record& record) {
    if constexpr (Transformation<Record>) {
        const bool isPolynomial = static_cast<GxMethod>(record.method) == GxMethod::Polynomial;
        switch (kindOf(record.method)) {
            case MethodKind::Analytical: CS_matchFileByteOrder(&record.block, "10d"); break;
            case MethodKind::Interpolation: CS_matchFileByteOrder(&record.block, "s"); break;
            case MethodKind::Regression: CS_matchFileByteOrder(&record.block, isPolynomial ? "s6c63d" : "324d"); break;
            default: break;
        }
    }
}

template <std::size_t... Sizes>
void terminate(char (&... fields)[Sizes]) {
    ((strnlen(fields, Sizes) == Sizes ? void(fields[Sizes - 1] = '\0') : void()), ...);
}

// Makes every text of a record that was read safe to use.
template <class Record>
void terminateTexts(Record& record) {
    terminate(record.description, record.source);
    if constexpr (!std::is_same_v<Record, cs_Eldef_>) terminate(record.group);
    if constexpr (requires { record.datum; }) terminate(record.datum, record.unit);
    if constexpr (requires { record.ellipsoid; }) terminate(record.ellipsoid, record.location, record.country);
    if constexpr (requires { record.projection; }) terminate(record.projection);
    if constexpr (requires { record.interpolationDatum; }) terminate(record.interpolationDatum);
    if constexpr (requires { record.elements; }) {
        for (cs_GeodeticPathElement_& element : record.elements) terminate(element.transformation);
    }
    if constexpr (Transformation<Record>) {
        if (!usesGrids(record)) return;
        terminate(record.block.grid.fallback);
        for (GridFileEntry& file : std::span(record.block.grid.files, record.block.grid.fileCount)) {
            terminate(file.path);
            CS_pathSeparatorsFix(file.path);
        }
    }
}

// As DictionaryReadRecord, of a record whose stored bytes were copied into it.
template <class Record>
bool DictionaryTakeRecord(Record& record) {
    if constexpr (Scrambled<Record>) {
        unscramble(reinterpret_cast<char*>(&record), sizeof record, record.scramble[0]);
        record.scramble[0] = record.scramble[1] = 0;
    }
    CS_matchFileByteOrder(&record, kindOf<Record>().layout);
    convertBlockOrder(record);
    const std::string_view key = textOf(record.key);
    if (key.size() == sizeof record.key || !CS_keyNameNormalize(key, sizeof record.key) ||
        !hasSoundDatumNames(record) || !hasSoundGridCount(record)) {
        fail(Error::CorruptFile);
        return false;
    }
    terminateTexts(record);
    return true;
}

// False, with an error posted, for a damaged record.
template <class Record>
bool DictionaryReadRecord(const char* stored, Record& record) {
    std::memcpy(static_cast<void*>(&record), stored, sizeof record);
    return DictionaryTakeRecord(record);
}

template <class Record>
std::string DictionaryWriteRecord(Record record, bool scramble) {
    convertBlockOrder(record);
    if constexpr (Scrambled<Record>) record.scramble[0] = record.scramble[1] = 0;
    CS_matchFileByteOrder(&record, kindOf<Record>().layout);
    std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
    if constexpr (Scrambled<Record>) {
        if (!scramble) return bytes;
        constexpr std::size_t kKey = offsetof(Record, scramble);
        std::random_device random;
        do {
            bytes[kKey] = static_cast<char>(random());
        } while (bytes[kKey] == bytes[kKey - 1]);  // the stored key would be 0, which means plain
        bytes[kKey + 1] = static_cast<char>(random());
        for (std::size_t i = bytes.size() - 1; i > 0; --i) bytes[i] ^= bytes[i - 1];
        bytes[0] ^= bytes[kKey];
    }
    return bytes;
}
