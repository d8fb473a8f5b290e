/*
 * Looks up, lists, adds, replaces and removes definitions in sorted dictionary files, one file per
 * kind in each dictionary directory. Reads go through the directories in order and the first one
 * that has the key wins, while an update writes only to the first directory. A change reads the
 * whole file, alters its records in memory and ends in writeDictionary, which drops the cached
 * files, rewrites the dictionary and makes its index again. Update and remove hold the writers'
 * lock from their deciding read to that write. The public methods run inside guardMemory, apart
 * from scan, create and the small helpers, and report failure through the posted error.
 */
#include <terravex/dictionary/Dictionary.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <new>

#include "dictionary/DictionaryFile.h"
#include "dictionary/DictionaryIndex.h"
#include "dictionary/FileCache.h"
#include "dictionary/StoredRecord.h"

namespace {

// The count raised here is part of what generation() returns, so results kept under an earlier
// generation can be told to be stale.
template <class Record>
void noteChange() {
    forgetCachedFiles();
    ++kindOf<Record>().changes;
}

// Nothing, with the error posted, for a change that could not have the writers' lock of its dictionary's folder.
int lockRefused(const WriterLock& lock, Error busy, const std::string& path) {
    return lock.isBusy() ? fail(busy, path) : fail(Error::TemporaryFile);
}

// The index of the dictionary goes first and comes back after it, so that no reader takes the old one for the new file.
// Both are written under one lock, so that no other writer's dictionary comes between them.
template <class Record>
int writeDictionary(const std::string& path, const std::string& content) {
    // Update and remove already hold the lock of this path when they get here, so a writer must be
    // able to take it again while holding it.
    const WriterLock lock(path);
    if (!lock) return lockRefused(lock, kindOf<Record>().openFailed, path);
    noteChange<Record>();
    removeIndex<Record>(path);
    if (rewriteFile(path, content) != 0) return -1;
    // The index counts records from 0, so it is given the content without the magic. Its outcome
    // is not returned: once the dictionary itself is written, the change has succeeded, with or
    // without an index.
    writeIndex<Record>(path, std::string_view(content).substr(kMagicSize));
    return 0;
}

// Takes the records without the magic, in any order. DictionaryFile finds a key by halving the
// range, so an unsorted file would hide records from it. Empty records give a file of the magic
// alone, which is a valid dictionary with a count of 0.
template <class Record>
int writeSorted(const std::string& path, std::string_view records) {
    const auto compare = [](const char* a, const char* b) {
        return CS_strCmpNoCase(StoredKey<Record>(a), StoredKey<Record>(b));
    };
    return writeDictionary<Record>(path,
                                   magicBytes(kindOf<Record>()) + CS_fileSortRecords(records, sizeof(Record), compare));
}

// Counts days from a first day that is 630720000 / 86400 = 7300 days after the start of 1970: on
// day 7310 the result is 10. Stamps are compared with it and with each other as plain day numbers.
std::int16_t today() {
    constexpr std::time_t kFirstDay = 630720000, kSecondsPerDay = 86400;
    return static_cast<std::int16_t>((std::time(nullptr) - kFirstDay) / kSecondsPerDay);
}

// The error that forbids changing a stored definition, or none.
template <class Record>
Error DefinitionProtectionTest(const Record& stored) {
    // A negative mode turns both tests off, 0 protects only distributed definitions, and a
    // positive mode also protects those older than that many days. With mode 30 on day 12000, a
    // stamp of 11969 is protected and one of 11970 is not. Stamps of 0 or less never count as old.
    const int mode = CS_protectMode();
    if (mode >= 0 && stored.stamp == kDistributionStamp) return kindOf<Record>().protectedDistribution;
    return mode > 0 && stored.stamp > 0 && stored.stamp < today() - mode ? kindOf<Record>().protectedByAge
                                                                         : Error::None;
}

template <class Record>
void DefinitionDateStamp(Record& definition) {
    // A negative stamp is left alone, and so is the distribution stamp while protection is on. For
    // a definition that replaces a stored one, DefinitionLocate later puts the stored stamp back,
    // so today's date lasts only for a new one.
    if (definition.stamp >= 0 && (definition.stamp != kDistributionStamp || CS_protectMode() < 0))
        definition.stamp = today();
}

// A user may point a grid transformation to other files, and change nothing else of it.
template <class Record>
bool keepGridFiles(Record& user, const Record& original) {
    if constexpr (Transformation<Record>) {
        if (!usesGrids(user) || !usesGrids(original)) return false;
        // The user's block is set aside first because the assignment overwrites the whole record;
        // every other field then has the original's value.
        const MethodBlock files = user.block;
        user = original;
        user.block = files;
        return true;
    }
    return false;
}

// Where the definition belongs in the file; nothing when a stored copy is damaged or protected.
template <class Record>
std::optional<RecordPosition> DefinitionLocate(const DictionaryFile<Record>& file, Record& definition) {
    const std::optional<RecordPosition> position = file.find(textOf(definition.key));
    if (!position || !position->found) return position;
    Record stored;
    if (!file.read(position->index, stored)) return std::nullopt;
    // The caller's definition takes the stored stamp, so replacing a definition does not make it
    // look younger to the age test.
    definition.stamp = stored.stamp;
    const Error protection = DefinitionProtectionTest(stored);
    // A protected grid transformation still passes when keepGridFiles can reduce the change to its
    // block; the other edits are then silently replaced by the stored values.
    if (protection == Error::None || keepGridFiles(definition, stored)) return position;
    fail(protection, stored.key);
    return std::nullopt;
}

// Returns 1 when a record was replaced, 0 when one was added and -1 on failure. The caller holds
// the lock of the path, so the position found here still fits the records read after it.
template <class Record>
int storeIn(const std::string& path, Record& definition) {
    const DictionaryFile<Record> file(path);
    if (!file) return -1;
    if (!file.isWritable()) return fail(kindOf<Record>().openFailed, path);
    const std::optional<RecordPosition> position = DefinitionLocate(file, definition);
    if (!position) return -1;
    std::string buffer;
    const std::optional<std::string_view> records = file.records(buffer);
    if (!records) return -1;
    const std::string record = DictionaryWriteRecord(definition, false);
    if (!position->found) return writeSorted<Record>(path, std::string(*records) + record);
    // A replacement keeps the order of the records, and is written whole like any other change.
    std::string content = magicBytes(kindOf<Record>()) + std::string(*records);
    // The new record takes the bytes of the old one, so nothing after it moves: index 2 starts two
    // record lengths behind the magic. Both keys compare equal without case, so no sorting is
    // needed.
    content.replace(kMagicSize + position->index * sizeof(Record), sizeof(Record), record);
    return writeDictionary<Record>(path, content) == 0 ? 1 : -1;
}

template <class Record>
int DefinitionUpdate(Record& definition) {
    const auto key = CS_keyNameNormalize(textOf(definition.key), sizeof definition.key);
    // The checks come before the first change to the definition, so one that is refused here goes
    // back to the caller as it came.
    if (!key || !hasSoundDatumNames(definition)) return -1;
    if (!hasSoundGridCount(definition)) return fail(Error::Argument1, *key);
    setText(definition.key, *key);
    const std::vector<std::string> directories = dictionaryDirectories();
    if (directories.empty()) return -1;
    DefinitionDateStamp(definition);
    const std::string target = Dictionary<Record>::path(directories.front());
    // From what it reads of the target to what it writes, so that a change of another writer is never undone.
    const WriterLock lock(target);
    if (!lock) return lockRefused(lock, kindOf<Record>().openFailed, target);
    // With several directories the first receives the change and the last is the one whose
    // protection also counts; those between are not consulted. A missing target is created empty
    // here, whereas with a single directory a missing file makes storeIn fail.
    if (directories.size() > 1) {
        if (!CS_accessPath(target) && writeSorted<Record>(target, {}) != 0) return -1;
        const DictionaryFile<Record> system(Dictionary<Record>::path(directories.back()));
        // The key may be absent from the system's file; only damage or protection stops the
        // update. If it is there, this call may already change the stamp and, for a grid
        // transformation, all but the block.
        if (!system || !DefinitionLocate(system, definition)) return -1;
    }
    return storeIn(target, definition);
}

template <class Record>
int removeFrom(const DictionaryFile<Record>& file, std::size_t index) {
    Record doomed, other;
    if (!file.read(index, doomed)) return -1;
    if (const Error protection = DefinitionProtectionTest(doomed); protection != Error::None)
        return fail(protection, doomed.key);
    if (!file.isWritable()) return fail(Error::DeleteFailed, file.path());
    std::string buffer, kept;
    const std::optional<std::string_view> records = file.records(buffer);
    if (!records) return -1;
    // Drops every record with the doomed key, not just the one at the index, so no duplicate comes
    // to light after the removal. Kept records are copied as stored; decoding them only serves to
    // compare keys and to stop at one that cannot be read.
    for (std::size_t at = 0; at < records->size(); at += sizeof(Record)) {
        const std::string_view stored = records->substr(at, sizeof(Record));
        if (!DictionaryReadRecord(stored.data(), other)) return -1;
        if (!equalsNoCase(other.key, doomed.key)) kept += stored;
    }
    return writeSorted<Record>(file.path(), kept);
}

// The normal form of a name to look up, which is first cut to the key's length.
template <class Record>
std::optional<std::string_view> searchKey(std::string_view name) {
    // Clears the error of an earlier call, so that what is posted afterwards belongs to this
    // look-up. The cut leaves one byte of the key field for the terminating 0.
    CS_lastErrorCode = Error::None;
    return CS_keyNameNormalize(name.substr(0, sizeof(Record::key) - 1), sizeof(Record::key));
}

template <class Record>
Owned<Record> DefinitionGet(std::string_view name, std::string* holder) {
    const auto key = searchKey<Record>(name);
    // A name that cannot be normalized gives an empty list, so one test covers both a bad name and
    // a lack of directories.
    const std::vector<std::string> directories = key ? dictionaryDirectories() : std::vector<std::string>();
    if (directories.empty()) return nullptr;
    // The record is read into the memory that is handed out, as a large one is not copied again.
    Owned<Record> record = ownedBlank<Record>();
    for (const std::string& directory : directories) {
        const DictionaryFile<Record> file(Dictionary<Record>::path(directory));
        // A missing file only sends the search on to the next directory. A damaged one ends it,
        // since a later directory's definition could otherwise pass for the one that this file
        // should supply.
        if (file.isDamaged()) return nullptr;
        const std::optional<RecordPosition> position = file ? file.locate(*key) : RecordPosition{};
        if (position && position->found && file.read(position->index, *record)) {
            if (holder) *holder = directory;
            return record;
        }
        if (file.isDamaged()) return nullptr;
    }
    return fail(kindOf<Record>().notFound, *key);
}

template <class Record>
int DefinitionDelete(std::string_view name) {
    const auto key = searchKey<Record>(name);
    const std::vector<std::string> directories = key ? dictionaryDirectories() : std::vector<std::string>();
    if (directories.empty()) return -1;
    for (const std::string& directory : directories) {
        const std::string path = Dictionary<Record>::path(directory);
        // A directory without a file of this kind is passed over before DictionaryFile could post
        // an error for it.
        if (!CS_accessPath(path)) continue;
        if (const DictionaryFile<Record> file(path); !file) {
            return -1;
        } else if (const std::optional<RecordPosition> position = file.find(*key); !position || !position->found) {
            if (!position) return -1;
            continue;
        }
        // Read again under the lock: another writer may have changed the file since.
        const WriterLock lock(path);
        if (!lock) return lockRefused(lock, Error::DeleteFailed, path);
        const DictionaryFile<Record> file(path);
        if (!file) return -1;
        const std::optional<RecordPosition> position = file.find(*key);
        if (!position) return -1;
        // Only the first directory that has the key loses it, so a copy in a later directory
        // becomes the one that get finds. If another writer removed the key before the lock was
        // taken, the loop goes on instead.
        if (position->found) return removeFrom(file, position->index);
    }
    return fail(kindOf<Record>().notFound, *key);
}

// Of each name's copies the second is merged into the first or moved to the end, and further ones are dropped.
template <class Record>
void mergeDuplicates(std::vector<Record>& definitions) {
    std::map<std::string, std::size_t, LessNoCase> firsts;
    std::map<std::string, Record, LessNoCase> seconds;
    for (const Record& definition : definitions) {
        // A new name gets the next free place, the number of names so far. That place is never
        // beyond the record being read, so the vector can be packed while it is walked. For A, B,
        // a, C, A the front becomes A, B, C, the a is kept as second, and the last A is dropped
        // because emplace keeps what it has.
        const auto [first, isNew] = firsts.emplace(definition.key, firsts.size());
        if (isNew) {
            definitions[first->second] = definition;
        } else {
            seconds.emplace(definition.key, definition);
        }
    }
    definitions.resize(firsts.size());
    for (const auto& [name, second] : seconds) {
        // The first copy plays the user's part and the second the original's: a merged entry has
        // the first's block and the second's other fields. Copies that cannot be merged are
        // appended in the order of their names.
        if (!keepGridFiles(definitions[firsts[name]], second)) definitions.push_back(second);
    }
}

template <class Record>
int DefinitionGetAll(std::vector<Record>& definitions) {
    CS_lastErrorCode = Error::None;
    definitions.clear();
    const std::vector<std::string> directories = dictionaryDirectories();
    if (directories.empty()) return -1;
    std::vector<Record> all;
    for (const std::string& directory : directories) {
        const auto keep = [&](const Record& record) { return all.push_back(record), true; };
        // A file that cannot be opened adds nothing and is no failure; a damaged one fails the
        // whole call and leaves the caller's list empty.
        if (Dictionary<Record>::scan(Dictionary<Record>::path(directory), keep) == Dictionary<Record>::Scan::Damaged)
            return -1;
    }
    if constexpr (Transformation<Record>) mergeDuplicates(all);
    definitions = std::move(all);
    return static_cast<int>(definitions.size());
}

}  // namespace

template <class Record>
Owned<Record> Dictionary<Record>::get(std::string_view name, std::string* directory) {
    return guardMemory([&] { return DefinitionGet<Record>(name, directory); });
}

template <class Record>
int Dictionary<Record>::getAll(std::vector<Record>& definitions) {
    return guardMemory([&] { return DefinitionGetAll(definitions); });
}

// Visits the records in file order until visit returns false, which still counts as Done. Done
// therefore does not tell that every record was seen.
template <class Record>
auto Dictionary<Record>::scan(const std::string& path, const std::function<bool(const Record&)>& visit,
                              const std::function<bool(const Record&)>& passOver) -> Scan {
    const DictionaryFile<Record> file(path);
    if (file.isDamaged()) return Scan::Damaged;
    if (!file) return Scan::CannotOpen;
    std::string buffer;
    const std::optional<std::string_view> records = file.records(buffer);
    if (!records) return Scan::Damaged;
    Record record;
    for (std::size_t at = 0; at < records->size(); at += sizeof(Record)) {
        if (!DictionaryReadRecord(records->data() + at, record)) {
            // passOver is shown the record's bytes as they are stored, since decoding them failed.
            // Returning true skips the record; without a passOver, or when it returns false, the
            // scan ends as Damaged.
            std::memcpy(static_cast<void*>(&record), records->data() + at, sizeof record);
            if (passOver && passOver(record)) continue;
            return Scan::Damaged;
        }
        if (!visit(record)) break;
    }
    return Scan::Done;
}

// Returns 1 for a replaced definition, 0 for an added one and -1 on failure. The caller's
// definition may come back changed, with its key normalized and its stamp set.
template <class Record>
int Dictionary<Record>::update(Record& definition) {
    CS_lastErrorCode = Error::None;
    return guardMemory([&] { return DefinitionUpdate(definition); });
}

template <class Record>
int Dictionary<Record>::remove(std::string_view name) {
    return guardMemory([&] { return DefinitionDelete<Record>(name); });
}

// Replaces the whole file of the directory without regard to protection or to what it held. The
// definitions may come in any order, as writeSorted sorts them.
template <class Record>
int Dictionary<Record>::create(const std::string& directory, std::span<const Record> definitions, bool scramble) {
    std::string records;
    for (const Record& definition : definitions) records += DictionaryWriteRecord(definition, scramble);
    return writeSorted<Record>(path(directory), records);
}

template <class Record>
std::string Dictionary<Record>::path(const std::string& directory) {
    return directory + (directory.ends_with('/') ? "" : "/") + kindOf<Record>().fileName;
}

// The name is shared by all dictionaries of this kind and is cut to 63 characters. Noting a change
// makes the generation move, as the same directories now lead to other files.
template <class Record>
void Dictionary<Record>::setFileName(std::string_view name) {
    kindOf<Record>().fileName = name.substr(0, 63);
    noteChange<Record>();
}

template <class Record>
std::uint64_t Dictionary<Record>::generation() {
    return directoryGeneration() + kindOf<Record>().changes;
}

// The member templates are defined in this source file, so a kind of record can be used elsewhere
// only if it is instantiated here.
template class Dictionary<cs_Csdef_>;
template class Dictionary<cs_Dtdef_>;
template class Dictionary<cs_Eldef_>;
template class Dictionary<cs_GeodeticPath_>;
template class Dictionary<cs_GeodeticTransform_>;
template class Dictionary<cs_Vcsdef_>;
template class Dictionary<cs_Vdtdef_>;
template class Dictionary<cs_VerticalTransform_>;
