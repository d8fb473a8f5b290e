#include <fcntl.h>
#include <gmock/gmock.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <cstring>
#include <fstream>
#include <thread>

#include "WriterProcesses.h"
#include "datum/DatumFixtures.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/DictionaryIndex.h"
#include "dictionary/FileCache.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// Where the entries of a small index begin: behind its header and table, at the first block.
constexpr std::size_t kFirstBlock = 4096;
using testing::ElementsAreArray;

std::vector<std::string> indexedNames() {
    CS_gxIndexFree();
    std::vector<std::string> names;
    for (const cs_GxIndexEntry_& entry : GxIndex::table()) names.emplace_back(entry.name);
    return names;
}

std::vector<std::string> summaryTexts(const fs::path& dictionary) {
    std::vector<std::string> texts;
    scanSummaries<cs_GeodeticTransform_>(dictionary, [&](const TransformationSummary& summary) {
        texts.push_back(std::string(summary.key) + ' ' + summary.sourceDatum + ' ' + summary.targetDatum + ' ' +
                        std::to_string(summary.accuracy) + ' ' + std::to_string(summary.method) + ' ' +
                        std::to_string(summary.inverseSupported) + ' ' + std::to_string(summary.west) + ' ' +
                        std::to_string(summary.north));
        return true;
    });
    return texts;
}

// Gives the file the time of change of another, as a copy that keeps times would.
void takeTimeOf(const fs::path& file, const fs::path& other) {
    struct stat status;
    ASSERT_EQ(stat(other.c_str(), &status), 0);
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    forgetCachedFiles();
}

class DictionaryIndex : public DatumDictionaries {
protected:
    const fs::path transformations = systemDirectory / "GeodeticTransform.CSD";
    const fs::path systems = systemDirectory / "Coordsys.CSD";

    static cs_GeodeticTransform_ shift(const std::string& source, const std::string& target, double accuracy) {
        cs_GeodeticTransform_ shift = makeShift(source, target, GxMethod::Geocentric, {{1, 2, 3}, {}, 0});
        shift.accuracy = accuracy;
        shift.west = -10, shift.east = 20, shift.south = 30, shift.north = 60;
        return shift;
    }

    static cs_Csdef_ numbered(std::string_view key, std::uint16_t epsg) {
        cs_Csdef_ system = makeSystem(key, "LL");
        system.epsgCode = epsg;
        return system;
    }

    // The same dictionary in another folder, made by the same puts, for an index that fits another file.
    template <class Put>
    fs::path elsewhere(Put put) {
        const fs::path directory = folder / "elsewhere";
        fs::create_directories(directory);
        createEmptyDictionaries(directory);
        for (const char* kind : {"Datums.CSD", "Elipsoid.CSD"})
            fs::copy_file(systemDirectory / kind, directory / kind, fs::copy_options::overwrite_existing);
        CS_dictionaryDirSet(directory.c_str());
        put();
        EXPECT_GT(fs::file_size(directory / "Coordsys.CSD") + fs::file_size(directory / "GeodeticTransform.CSD"), 8U);
        CS_dictionaryDirSet(systemDirectory.c_str());
        return directory;
    }
};

TEST_F(DictionaryIndex, FollowsEveryChangeOfItsDictionaryAsItsRecordsWould) {
    for (const char* source : {"B", "C", "A"}) put(shift(source, "WGS84", 5));
    const auto fromRecords = [&] {
        EXPECT_TRUE(isIndexCurrent<cs_GeodeticTransform_>(transformations));
        const std::string index = test::readFile(indexPath(transformations));
        fs::remove(indexPath(transformations));
        const std::vector<std::string> texts = summaryTexts(transformations);
        test::writeFile(indexPath(transformations), index);
        return texts;
    };
    ASSERT_TRUE(fs::exists(indexPath(transformations)));
    const std::vector<std::string> added = summaryTexts(transformations);
    EXPECT_THAT(added, ElementsAreArray(fromRecords()));
    EXPECT_THAT(added,
                ElementsAre("A_WGS84 A WGS84 5.000000 " + std::to_string(static_cast<int>(GxMethod::Geocentric)) +
                                " 1 -10.000000 60.000000",
                            testing::StartsWith("B_WGS84"), testing::StartsWith("C_WGS84")));

    put(shift("B", "WGS84", 0.5));
    EXPECT_THAT(summaryTexts(transformations), ElementsAreArray(fromRecords()));
    EXPECT_THAT(summaryTexts(transformations)[1], testing::StartsWith("B_WGS84 B WGS84 0.500000"));
    ASSERT_EQ(Dictionary<cs_GeodeticTransform_>::remove("A_WGS84"), 0);
    EXPECT_THAT(summaryTexts(transformations), ElementsAreArray(fromRecords()));
    EXPECT_THAT(indexedNames(), ElementsAre("B_WGS84", "C_WGS84"));

    // A user's dictionary has its own, and the two merge as their records would.
    useUserDirectory();
    put(shift("D", "WGS84", 1));
    EXPECT_TRUE(fs::exists(indexPath(userDirectory / "GeodeticTransform.CSD")));
    EXPECT_THAT(indexedNames(), ElementsAre("D_WGS84", "B_WGS84", "C_WGS84"));
}

// As an installation copies them, keeping the times to the second.
TEST_F(DictionaryIndex, IsReadWhereACopyKeptTheTimesOfItsDictionary) {
    put(shift("A", "WGS84", 5));
    put(numbered("AAA", 1000));
    const fs::path copy = folder / "copy";
    fs::create_directories(copy);
    ASSERT_TRUE(isIndexCurrent<cs_GeodeticTransform_>(transformations));
    ASSERT_TRUE(isIndexCurrent<cs_Csdef_>(systems));
    for (const fs::path& file : {transformations, systems}) {
        struct stat status;
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        for (const fs::path& name : {file.filename(), fs::path(indexPath(file)).filename()})
            fs::copy_file(file.parent_path() / name, copy / name);
        const fs::path copied = copy / file.filename();
        const auto isCurrent = [&] {
            forgetCachedFiles();
            return file == systems ? isIndexCurrent<cs_Csdef_>(copied) : isIndexCurrent<cs_GeodeticTransform_>(copied);
        };
        const auto setTime = [&](std::time_t seconds, long nanoseconds) {
            const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
            ASSERT_EQ(utimensat(AT_FDCWD, copied.c_str(), times, 0), 0);
        };
        setTime(status.st_mtim.tv_sec, 0);
        EXPECT_TRUE(isCurrent()) << copied;
        setTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
        EXPECT_TRUE(isCurrent()) << copied;
        setTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec == 1 ? 2 : 1);
        EXPECT_FALSE(isCurrent()) << copied;
        setTime(status.st_mtim.tv_sec + 1, 0);
        EXPECT_FALSE(isCurrent()) << copied;
    }
}

// Whatever stands beside the dictionary, the transformations chosen from are its records.
TEST_F(DictionaryIndex, OfTransformationsIsPassedOverWhenItDoesNotFitTheFileAsItStands) {
    for (const char* source : {"A", "B", "C"}) put(shift(source, "WGS84", 5));
    std::string index = test::readFile(indexPath(transformations));
    const std::string dictionary = test::readFile(transformations);
    const fs::path other = elsewhere([] {
                               for (const char* source : {"D", "E", "F"}) put(shift(source, "WGS84", 5));
                           }) /
                           "GeodeticTransform.CSD";
    const auto changedAt = [&](std::size_t offset) {
        std::string changed = index;
        changed[offset] ^= 1;
        test::writeFile(indexPath(transformations), changed);
    };

    // Each is made over the dictionary as it was written and its index sealed for it, as the index would be read.
    const std::size_t tables = kFirstBlock + 4096;  // behind the one block of entries
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"cut short", [&] { test::writeFile(indexPath(transformations), index.substr(0, index.size() - 1)); }},
        {"a byte of an entry changed",
         [&] { changedAt(kFirstBlock + sizeof(TransformationSummary) + 64); }},  // the second entry's source datum
        {"a byte of the header changed", [&] { changedAt(12); }},                // the count
        {"a byte of the table changed", [&] { changedAt(56); }},                 // the first block's checksum
        {"the slots of the names changed", [&] { changedAt(tables + 20); }},
        {"the rows of the datums changed", [&] { changedAt(tables + 16 + 4 * (8 + 4 + 1) + 4); }},
        {"empty", [&] { test::writeFile(indexPath(transformations), ""); }},
        {"a folder", [&] { fs::create_directory(indexPath(transformations)); }},
        {"the dictionary replaced by another",
         [&] {
             test::writeFile(transformations, test::readFile(other));
             test::writeFile(indexPath(transformations), index);
         }},
        {"of another file of the same size and time",
         [&] {
             test::writeFile(transformations, dictionary);
             test::writeFile(indexPath(transformations), test::readFile(indexPath(other)));
             takeTimeOf(transformations, other);
         }},
    };
    for (const auto& [fault, make] : faults) {
        SCOPED_TRACE(fault);
        fs::remove_all(indexPath(transformations));
        test::writeFile(transformations, dictionary);
        ASSERT_TRUE(sealIndex(transformations, index));
        test::writeFile(indexPath(transformations), index);
        forgetCachedFiles();
        ASSERT_TRUE(isIndexCurrent<cs_GeodeticTransform_>(transformations));
        fs::remove(indexPath(transformations));
        make();
        forgetCachedFiles();
        // The searches first, which read the index in place where they can; then the whole table.
        CS_gxIndexFree();
        Direction way;
        const bool isOther = test::readFile(transformations) != dictionary;
        const cs_GxIndexEntry_* found = GxIndex::entry(GxIndex::findName(isOther ? "E_WGS84" : "B_WGS84"));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->sourceDatum, isOther ? "E" : "B");
        EXPECT_EQ(GxIndex::findName(isOther ? "B_WGS84" : "E_WGS84"), kNotIndexed);
        EXPECT_EQ(GxIndex::findUnique(way, "WGS84", isOther ? "F" : "C"), 2);
        EXPECT_EQ(way, Direction::Inverse);
        EXPECT_EQ(GxIndex::findSource(way, isOther ? "C" : "F"), kNotIndexed);
        EXPECT_EQ(GxIndex::length(), 3);
        EXPECT_THAT(indexedNames(), isOther ? ElementsAre("D_WGS84", "E_WGS84", "F_WGS84")
                                            : ElementsAre("A_WGS84", "B_WGS84", "C_WGS84"));
    }
}

// A visit that asks to stop ends the scan, of the index's blocks as of the records.
TEST_F(DictionaryIndex, OfTransformationsStopsItsScanWhereTheVisitSays) {
    std::vector<cs_GeodeticTransform_> shifts;
    for (int i = 0; i < 60; ++i) {
        cs_GeodeticTransform_& added = shifts.emplace_back(shift("X", "WGS84", 1 + i));
        setText(added.key, (i < 10 ? "S0" : "S") + std::to_string(i));
    }
    ASSERT_EQ(Dictionary<cs_GeodeticTransform_>::create(systemDirectory, shifts), 0);
    forgetCachedFiles();
    const auto visits = [&] {
        int count = 0;
        scanSummaries<cs_GeodeticTransform_>(transformations, [&](const TransformationSummary&) {
            ++count;
            return false;
        });
        return count;
    };
    ASSERT_TRUE(isIndexCurrent<cs_GeodeticTransform_>(transformations));
    EXPECT_EQ(visits(), 1);
    fs::remove(indexPath(transformations));
    EXPECT_EQ(visits(), 1);
}

// What was found before the index was changed in place holds; what is asked after it is answered by the records.
TEST_F(DictionaryIndex, OfTransformationsChangedAfterItsFirstSearchGivesWayToTheRecords) {
    std::vector<cs_GeodeticTransform_> shifts;
    for (int i = 0; i < 60; ++i) {
        cs_GeodeticTransform_& added = shifts.emplace_back(shift("X" + std::to_string(i % 3), "WGS84", 1 + i));
        setText(added.key, (i < 10 ? "S0" : "S") + std::to_string(i));
    }
    ASSERT_EQ(Dictionary<cs_GeodeticTransform_>::create(systemDirectory, shifts), 0);
    forgetCachedFiles();
    ASSERT_TRUE(transformationTables<cs_GeodeticTransform_>(transformations));
    CS_gxIndexFree();
    const cs_GxIndexEntry_* first = GxIndex::entry(GxIndex::findName("S00"));
    ASSERT_NE(first, nullptr);

    // The source datum of S50, which begins the third block of entries, is read as "Y2" if the change is not seen.
    std::string index = test::readFile(indexPath(transformations));
    index[kFirstBlock + 2 * 4096 + offsetof(TransformationSummary, sourceDatum)] ^= 1;
    test::writeFile(indexPath(transformations), index);
    const cs_GxIndexEntry_* later = GxIndex::entry(GxIndex::findName("S50"));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->sourceDatum, "X2");
    Direction way;
    EXPECT_EQ(GxIndex::findUnique(way, "WGS84", "X2"), 2);
    EXPECT_EQ(way, Direction::Inverse);
    EXPECT_EQ(first->name, "S00");
    EXPECT_EQ(first->sourceDatum, "X0");
    EXPECT_EQ(GxIndex::table().size(), shifts.size());
}

// Eight threads that search an index read in place, each from another of its blocks on, find what one thread finds.
TEST_F(DictionaryIndex, OfTransformationsIsReadInPlaceByThreadsAtOnce) {
    std::vector<cs_GeodeticTransform_> shifts;
    for (int i = 0; i < 200; ++i) {
        cs_GeodeticTransform_& added = shifts.emplace_back(shift("X" + std::to_string(i % 7), "WGS84", 1 + i));
        setText(added.key, "S" + std::to_string(1000 + i));
    }
    ASSERT_EQ(Dictionary<cs_GeodeticTransform_>::create(systemDirectory, shifts), 0);
    forgetCachedFiles();
    ASSERT_TRUE(transformationTables<cs_GeodeticTransform_>(transformations));
    const auto search = [&](int from) {
        std::vector<std::string> found;
        for (int i = 0; i < std::ssize(shifts); ++i) {
            const int at = (from + i) % std::ssize(shifts);
            const cs_GxIndexEntry_* entry = GxIndex::entry(GxIndex::findName(textOf(shifts[at].key)));
            Direction way;
            const int only = GxIndex::findSource(way, textOf(shifts[at].sourceDatum));
            found.push_back(entry ? std::string(entry->sourceDatum) + ' ' + std::to_string(only) : "none");
        }
        std::rotate(found.begin(), found.end() - from, found.end());
        return found;
    };
    CS_gxIndexFree();
    const std::vector<std::string> alone = search(0);
    EXPECT_EQ(alone[8], "X1 " + std::to_string(kAmbiguous));
    CS_gxIndexFree();
    ASSERT_EQ(GxIndex::length(), std::ssize(shifts));  // built, its blocks not yet read
    std::vector<std::vector<std::string>> results(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) threads.emplace_back([&, t] { results[t] = search(25 * t); });
    for (std::thread& thread : threads) thread.join();
    for (const std::vector<std::string>& result : results) EXPECT_EQ(result, alone);
}

// Of two records whose names differ only in case, the second follows all others, as the merge of getAll puts it.
TEST_F(DictionaryIndex, OfTransformationsOrdersTwoCopiesOfANameAsTheMerge) {
    std::vector<cs_GeodeticTransform_> shifts = {shift("A", "WGS84", 1), shift("A", "WGS84", 2),
                                                 shift("B", "WGS84", 3)};
    setText(shifts[1].key, "a_wgs84");
    ASSERT_EQ(Dictionary<cs_GeodeticTransform_>::create(systemDirectory, shifts), 0);
    forgetCachedFiles();
    CS_gxIndexFree();
    EXPECT_EQ(GxIndex::findName("B_WGS84"), 1);
    EXPECT_EQ(GxIndex::findName("a_WGS84"), 0);
    EXPECT_THAT(indexedNames(), ElementsAre("A_WGS84", "B_WGS84", "a_wgs84"));
}

// A sanitizer's allocator maps memory of its own, which a limit on the mappings starves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kIsSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kIsSanitized = true;
#else
constexpr bool kIsSanitized = false;
#endif
#else
constexpr bool kIsSanitized = false;
#endif

// Runs the look-up in a child that can map no more memory, though its heap still has room: whether it came back with
// no key and the error of exhausted memory, rather than throwing.
template <class LookUp>
bool answersNoMemoryWhenNothingMoreMaps(LookUp lookUp) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // Room on the stack and in the heap, kept, before the limit.
        volatile char stack[1 << 18];
        for (std::size_t at = 0; at < sizeof stack; at += 4096) stack[at] = 0;
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        std::free(std::malloc(std::size_t{32} << 20));
        try {
            throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
            // The unwinder has what it needs.
        }
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlimit limit{pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        try {
            const std::optional<std::string> key = lookUp();
            _exit(!key && CS_lastErrorCode == Error::NoMemory ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first look-up by number takes the memory of the copy of the systems' index, read in blocks, at its first block.
TEST_F(DictionaryIndex, OfSystemsGivesTheErrorOfExhaustedMemoryWhenItsCopyCannotBeHad) {
    if (kIsSanitized) GTEST_SKIP() << "a sanitizer's allocator maps memory of its own";
    put(numbered("AAA", 1000));
    const std::size_t largestWholeFile = setLargestWholeFile(0);
    CS_dictionaryDirSet(systemDirectory.c_str());
    EXPECT_TRUE(answersNoMemoryWhenNothingMoreMaps([] { return CS_csKeyOfEpsg(1000); }));
    EXPECT_EQ(CS_csKeyOfEpsg(1000), "AAA");
    setLargestWholeFile(largestWholeFile);
}

TEST_F(DictionaryIndex, OfSystemsAnswersOnlyWhatTheRecordsBearOut) {
    put(numbered("AAA", 1000));
    put(numbered("BBB", 2000));
    put(numbered("CCC", 2000));
    EXPECT_EQ(CS_csKeyOfEpsg(1000), "AAA");
    EXPECT_EQ(CS_csKeyOfEpsg(2000), "BBB");  // the first in the file
    EXPECT_EQ(CS_csKeyOfEpsg(3000), std::nullopt);
    const std::string own = test::readFile(indexPath(systems));

    // An index of the same size and time but of other numbers: each answer is checked against the record.
    const fs::path other = elsewhere([] {
                               put(numbered("AAA", 2000));
                               put(numbered("BBB", 1000));
                               put(numbered("CCC", 3000));
                           }) /
                           "Coordsys.CSD";
    test::writeFile(indexPath(systems), test::readFile(indexPath(other)));
    takeTimeOf(systems, other);
    CS_dictionaryDirSet(systemDirectory.c_str());
    EXPECT_EQ(CS_csKeyOfEpsg(3000), std::nullopt);
    EXPECT_EQ(CS_csKeyOfEpsg(1000), "AAA");
    EXPECT_EQ(CS_csKeyOfEpsg(2000), "BBB");

    // A damaged one is passed over as a whole. Read, its 2000 turned 1744 would leave the entries in order and give
    // the other system of 2000, whose record bears that out.
    std::string damaged = own;
    ASSERT_TRUE(sealIndex(systems, damaged));
    damaged[kFirstBlock + sizeof(SystemNumber) + 1] ^= 1;  // the second entry's number
    test::writeFile(indexPath(systems), damaged);
    CS_dictionaryDirSet(systemDirectory.c_str());
    EXPECT_EQ(CS_csKeyOfEpsg(2000), "BBB");
    EXPECT_EQ(CS_csKeyOfEpsg(1000), "AAA");
    EXPECT_EQ(CS_csKeyOfEpsg(3000), std::nullopt);
}

// A system checked by its number is then read by its key from where it was found; a place noted for a key is only
// taken where the search would have ended.
TEST_F(DictionaryIndex, FindsTheFirstRecordOfAKeyWhereverItsPlaceWasNoted) {
    std::string records;
    for (const char* key : {"A", "B", "b", "C"}) {
        const cs_Eldef_ ellipsoid = makeEllipsoid(key);
        records.append(reinterpret_cast<const char*>(&ellipsoid), sizeof ellipsoid);
    }
    const fs::path ellipsoids = systemDirectory / "Elipsoid.CSD";
    test::writeFile(ellipsoids, std::string("\x10\x00\x0d\x80", 4) + records);
    struct Case {
        const char* noted;
        std::size_t at;
        const char* key;
        std::size_t found;
        bool isFound;
    };
    const Case cases[] = {
        {"B", 1, "B", 1, true}, {"B", 2, "B", 1, true}, {"b", 2, "B", 1, true},  {"C", 1, "C", 3, true},
        {"A", 0, "A", 0, true}, {"C", 9, "C", 3, true}, {"D", 3, "D", 4, false}, {"", 0, "A", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.noted) + " at " + std::to_string(c.at) + ", " + c.key);
        forgetCachedFiles();
        const ::DictionaryFile<cs_Eldef_> file(ellipsoids);
        ASSERT_TRUE(file);
        file.notePlace(c.noted, c.at);
        const std::optional<RecordPosition> position = file.find(c.key);
        ASSERT_TRUE(position);
        EXPECT_EQ(position->index, c.found);
        EXPECT_EQ(position->found, c.isFound);
    }
}

// The index that writers in several processes leave is that of the dictionary that they leave.
TEST_F(DictionaryIndex, OfSystemsFitsTheDictionaryThatWritersInSeveralProcessesLeave) {
    constexpr int kWriters = 3, kEach = 40;
    expectWritersInProcessesSucceed(kWriters, [&](int writer) {
        int failures = 0;
        for (int i = 0; i < kEach; ++i) {
            const std::string key = "S" + std::to_string(writer) + "_" + std::to_string(i);
            failures += put(numbered(key, static_cast<std::uint16_t>(1000 + 100 * writer + i))) != 0;
            if (i % 5 == 4) failures += CS_csDictDelete(numbered(key, 0)) != 0;
        }
        return failures;
    });
    forgetCachedFiles();
    ASSERT_TRUE(isIndexCurrent<cs_Csdef_>(systems));
    const std::optional<SystemNumbers> fromIndex = systemNumbers(systems), fromRecords = systemNumbers(systems, false);
    ASSERT_TRUE(fromIndex && fromRecords);
    ASSERT_FALSE(fromIndex->isFromRecords());
    const auto entriesOf = [](const SystemNumbers& numbers) {
        std::vector<std::tuple<std::uint32_t, std::string, std::uint32_t>> entries;
        const std::optional<std::vector<SystemNumber>> all = numbers.all();
        EXPECT_TRUE(all);
        for (const SystemNumber& number : all ? *all : std::vector<SystemNumber>())
            entries.emplace_back(number.epsg, number.key, number.position);
        return entries;
    };
    const auto recorded = entriesOf(*fromRecords);
    EXPECT_EQ(entriesOf(*fromIndex), recorded);
    EXPECT_EQ(recorded.size(), static_cast<std::size_t>(kWriters * kEach * 4 / 5));
}

}  // namespace

// A dictionary that another program puts in the place of the one whose index is held: a transformation of the index's
// name that now joins other datums is refused, not run between the datums that the index gave it.
TEST_F(DictionaryIndex, OfTransformationsHeldOverAReplacedDictionaryRunsNoRecordBetweenOtherDatums) {
    put(shift("A", "WGS84", 5));
    put(shift("C", "WGS84", 5));
    const fs::path other = elsewhere([] {
                               cs_GeodeticTransform_ moved = shift("B", "WGS84", 5);
                               setText(moved.key, "A_WGS84");
                               put(moved);
                               put(shift("C", "WGS84", 5));
                           }) /
                           "GeodeticTransform.CSD";
    forgetCachedFiles();
    CS_gxIndexFree();
    const auto firstStep = [](std::string_view source) {
        const DatumConversionPtr conversion =
            CS_datumShiftSetUp(*CS_datumSetupByName(source), *CS_datumSetupByName("WGS84"), ErrorMode::ReportEach);
        if (!conversion) return std::to_string(static_cast<int>(CS_lastErrorCode));
        return std::string(conversion->steps.front()->definition.key) + ' ' +
               conversion->steps.front()->definition.sourceDatum;
    };
    ASSERT_EQ(firstStep("A"), "A_WGS84 A");
    for (const fs::path& file : {transformations, fs::path(indexPath(transformations))}) {
        const fs::path from = file == transformations ? other : fs::path(indexPath(other));
        fs::copy_file(from, file.string() + ".new");
        fs::rename(file.string() + ".new", file);
    }
    EXPECT_EQ(firstStep("A"), std::to_string(static_cast<int>(Error::CorruptFile)));
    EXPECT_EQ(CS_errorName, std::string_view("A_WGS84"));
    EXPECT_EQ(firstStep("C"), "C_WGS84 C");
}

// A dictionary that another program puts in the place of the old, with its index made anew or removed, is what the
// next reading's load goes by: the record that now joins B is taken from B and leaves A with no transformation, never
// refused as damaged. An entry handed out before the index was built again still reads as it did.
TEST_F(DictionaryIndex, OfTransformationsIsBuiltAgainWhenAReadingFindsItsDictionaryReplaced) {
    put(shift("A", "WGS84", 5));
    put(shift("C", "WGS84", 5));
    const fs::path made = elsewhere([] {
                              cs_GeodeticTransform_ moved = shift("B", "WGS84", 5);
                              setText(moved.key, "A_WGS84");
                              put(moved);
                              put(shift("C", "WGS84", 5));
                          }) /
                          "GeodeticTransform.CSD";
    const fs::path before = folder / "before.CSD";
    fs::copy_file(transformations, before);
    fs::copy_file(indexPath(transformations), indexPath(before));
    const auto firstStep = [](std::string_view source) {
        const DictionaryReading reading;
        const DatumConversionPtr conversion =
            CS_datumShiftSetUp(*CS_datumSetupByName(source), *CS_datumSetupByName("WGS84"), ErrorMode::ReportEach);
        if (!conversion) return std::to_string(static_cast<int>(CS_lastErrorCode));
        if (conversion->steps.empty()) return std::string("none");
        return std::string(conversion->steps.front()->definition.key) + ' ' +
               conversion->steps.front()->definition.sourceDatum;
    };
    const auto putInPlace = [&](const fs::path& from, bool withIndex) {
        if (withIndex) {
            fs::copy_file(indexPath(from), indexPath(transformations) + ".new");
            fs::rename(indexPath(transformations) + ".new", indexPath(transformations));
        } else {
            fs::remove(indexPath(transformations));
        }
        fs::copy_file(from, transformations.string() + ".new");
        fs::rename(transformations.string() + ".new", transformations);
    };
    for (const bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "its index made anew" : "its index removed");
        putInPlace(before, true);
        forgetCachedFiles();
        CS_gxIndexFree();
        ASSERT_EQ(firstStep("A"), "A_WGS84 A");
        const cs_GxIndexEntry_* held = GxIndex::entry(GxIndex::findName("A_WGS84"));
        ASSERT_TRUE(held);
        putInPlace(made, withIndex);

        const std::string fromA = firstStep("A");
        EXPECT_NE(fromA, std::to_string(static_cast<int>(Error::CorruptFile)));
        EXPECT_NE(fromA, "A_WGS84 A");
        EXPECT_EQ(firstStep("B"), "A_WGS84 B");
        EXPECT_EQ(firstStep("C"), "C_WGS84 C");
        EXPECT_EQ(held->sourceDatum, "A");
        EXPECT_EQ(held->name, "A_WGS84");
    }
}

// What the table of keys beside a dictionary answers for a key, asked directly: nothing where it is passed over.
template <class Record>
std::optional<RecordPosition> byKeyTable(const fs::path& dictionary, std::string_view key) {
    const ::DictionaryFile<Record> file(dictionary);
    const std::shared_ptr<const StoredFile> stored = cachedFile(dictionary);
    if (!file || !stored) return std::nullopt;
    return keyedPosition<Record>(dictionary, stored, key, [&](std::size_t position) -> std::optional<bool> {
        const std::optional<int> order = file.compareAt(position, key);
        return order ? std::optional(*order == 0) : std::nullopt;
    });
}

// Over dictionaries of thousands of keys, whose tables span many blocks and share slots: every key in another case, and
// keys that are not there, are found where the search of the records finds them, or found absent by both.
TEST_F(DictionaryIndex, OfKeysFindsWhatTheSearchOfTheRecordsFinds) {
    std::vector<cs_Csdef_> systemRecords;
    std::vector<cs_Dtdef_> datumRecords;
    std::vector<cs_Vcsdef_> verticalRecords;
    std::vector<std::string> keys;
    for (int i = 0; i < 3000; ++i) {
        const std::string key = (i % 3 == 0   ? "UTM"
                                 : i % 3 == 1 ? "ll_"
                                              : "Lambert-") +
                                std::to_string(i * 7919 % 100003) + "~" + std::to_string(i % 17);
        keys.push_back(key);
        systemRecords.push_back(numbered(key, static_cast<std::uint16_t>(i + 1)));
        if (i % 5 == 0) datumRecords.push_back(makeDatum(key));
        if (i % 7 == 0) setText(verticalRecords.emplace_back().key, key);
    }
    ASSERT_EQ(Dictionary<cs_Csdef_>::create(systemDirectory, systemRecords, false), 0);
    ASSERT_EQ(Dictionary<cs_Dtdef_>::create(systemDirectory, datumRecords, true), 0);
    ASSERT_EQ(Dictionary<cs_Vcsdef_>::create(systemDirectory, verticalRecords, false), 0);
    forgetCachedFiles();
    std::vector<std::string> asked;
    for (const std::string& key : keys) {
        std::string upper = key;
        std::ranges::transform(upper, upper.begin(), [](char c) { return static_cast<char>(CS_toUpper(c)); });
        for (const std::string& variant : {key, upper, key + "X", key.substr(0, key.size() - 1), "X" + key})
            asked.push_back(variant);
    }
    const auto expectSameAnswers = [&]<class Record>(const fs::path& dictionary) {
        const ::DictionaryFile<Record> file(dictionary);
        ASSERT_TRUE(file);
        std::size_t found = 0;
        for (const std::string& key : asked) {
            SCOPED_TRACE(key);
            const std::optional<RecordPosition> searched = file.find(key), located = file.locate(key),
                                                tabled = byKeyTable<Record>(dictionary, key);
            ASSERT_TRUE(searched && located && tabled);
            EXPECT_EQ(tabled->found, searched->found);
            EXPECT_EQ(located->found, searched->found);
            if (searched->found) {
                EXPECT_EQ(tabled->index, searched->index);
                EXPECT_EQ(located->index, searched->index);
            }
            found += searched->found;
        }
        EXPECT_EQ(found, 2 * file.count());
    };
    expectSameAnswers.operator()<cs_Csdef_>(systems);
    expectSameAnswers.operator()<cs_Dtdef_>(systemDirectory / "Datums.CSD");
    expectSameAnswers.operator()<cs_Vcsdef_>(Dictionary<cs_Vcsdef_>::path(systemDirectory));
}

// Whatever stands beside the dictionary, a get answers as the records do.
TEST_F(DictionaryIndex, OfKeysIsPassedOverWhenItDoesNotFitTheFileAsItStands) {
    for (const char* key : {"AAA", "BBB", "CCC"}) put(numbered(key, 1000));
    std::string index = test::readFile(indexPath(systems));
    const std::string dictionary = test::readFile(systems);
    const fs::path other = elsewhere([] {
                               for (const char* key : {"DDD", "EEE", "FFF"}) put(numbered(key, 1000));
                           }) /
                           "Coordsys.CSD";
    const auto changedAt = [&](std::size_t offset) {
        std::string changed = index;
        changed[offset] ^= 1;
        test::writeFile(indexPath(systems), changed);
    };
    // Behind the one block of numbers: the count of slots, then the slots.
    const std::size_t table = kFirstBlock + 4096;
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"cut short", [&] { test::writeFile(indexPath(systems), index.substr(0, index.size() - 1)); }},
        {"a slot changed", [&] { changedAt(table + 16 + 8 * 3); }},
        {"the table's checksum changed", [&] { changedAt(56 + 16); }},
        {"empty", [&] { test::writeFile(indexPath(systems), ""); }},
        {"the dictionary replaced by another",
         [&] {
             test::writeFile(systems, test::readFile(other));
             test::writeFile(indexPath(systems), index);
         }},
        {"every slot taken, with sound checksums",
         [&] {
             std::string crafted = index;
             std::uint32_t slots = 0;
             std::memcpy(&slots, crafted.data() + table, sizeof slots);
             for (std::uint32_t slot = 0; slot < slots; ++slot) {
                 const std::uint32_t taken[] = {0x5a5a5a5a, 0};  // a tag and the first record
                 std::memcpy(crafted.data() + table + 16 + 8 * slot, taken, sizeof taken);
             }
             ASSERT_TRUE(sealIndex(systems, crafted));
             test::writeFile(indexPath(systems), crafted);
         }},
        {"of another file of the same size and time",
         [&] {
             test::writeFile(systems, dictionary);
             test::writeFile(indexPath(systems), test::readFile(indexPath(other)));
             takeTimeOf(systems, other);
         }},
    };
    for (const auto& [fault, make] : faults) {
        SCOPED_TRACE(fault);
        test::writeFile(systems, dictionary);
        ASSERT_TRUE(sealIndex(systems, index));
        test::writeFile(indexPath(systems), index);
        forgetCachedFiles();
        ASSERT_TRUE(byKeyTable<cs_Csdef_>(systems, "BBB"));
        make();
        forgetCachedFiles();
        EXPECT_EQ(byKeyTable<cs_Csdef_>(systems, "BBB"), std::nullopt);
        const bool isOther = test::readFile(systems) != dictionary;
        const auto keyOf = [](const char* key) {
            const Owned<cs_Csdef_> system = Dictionary<cs_Csdef_>::get(key);
            return system ? std::string(system->key) : std::string();
        };
        EXPECT_EQ(keyOf(isOther ? "eee" : "bbb"), isOther ? "EEE" : "BBB");
        EXPECT_EQ(keyOf(isOther ? "BBB" : "EEE"), "");
        EXPECT_EQ(CS_lastErrorCode, Error::CsNotFound);
    }
}

// Of two records whose keys differ only in case, a get finds the first, as the search does: such a dictionary has no
// table of keys, and one laid beside it that gives the second, of records with the same named keys, is passed over.
TEST_F(DictionaryIndex, OfKeysIsLeftOutWhereTwoRecordsShareAKey) {
    std::vector<cs_Dtdef_> datums;
    for (const char* key : {"A", "B", "b", "C", "D"}) datums.push_back(makeDatum(key));
    ASSERT_EQ(Dictionary<cs_Dtdef_>::create(systemDirectory, datums, false), 0);
    const fs::path path = systemDirectory / "Datums.CSD";
    forgetCachedFiles();
    EXPECT_EQ(byKeyTable<cs_Dtdef_>(path, "C"), std::nullopt);
    const auto expectFirst = [&] {
        const ::DictionaryFile<cs_Dtdef_> file(path);
        cs_Dtdef_ first;
        ASSERT_TRUE(file.read(1, first));
        for (const char* key : {"b", "B"}) {
            const std::optional<RecordPosition> position = file.locate(key);
            ASSERT_TRUE(position && position->found);
            EXPECT_EQ(position->index, 1U);
            const Owned<cs_Dtdef_> got = Dictionary<cs_Dtdef_>::get(key);
            ASSERT_TRUE(got);
            EXPECT_STREQ(got->key, first.key);
        }
    };
    expectFirst();
    std::string records = test::readFile(path).substr(4);
    std::fill_n(records.begin() + sizeof(cs_Dtdef_), sizeof(cs_Dtdef_::key), '\0');
    records[sizeof(cs_Dtdef_)] = 'Q';
    writeIndex<cs_Dtdef_>(path, records);
    forgetCachedFiles();
    const std::optional<RecordPosition> tabled = byKeyTable<cs_Dtdef_>(path, "b");
    ASSERT_TRUE(tabled && tabled->found);
    EXPECT_EQ(tabled->index, 2U);
    forgetCachedFiles();
    expectFirst();
}
