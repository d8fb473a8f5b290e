#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/EpsgNumbers.h>

#include "datum/DatumFixtures.h"
#include "dictionary/DictionaryIndex.h"
#include "dictionary/FileCache.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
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
    const std::string index = test::readFile(indexPath(transformations));
    const std::string dictionary = test::readFile(transformations);
    const fs::path other = elsewhere([] {
                               for (const char* source : {"D", "E", "F"}) put(shift(source, "WGS84", 5));
                           }) /
                           "GeodeticTransform.CSD";

    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"cut short", [&] { test::writeFile(indexPath(transformations), index.substr(0, index.size() - 1)); }},
        {"one byte changed",
         [&] {
             std::string changed = index;
             changed[40 + 160 + 64] ^= 1;  // the second entry's source datum
             test::writeFile(indexPath(transformations), changed);
         }},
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
        make();
        forgetCachedFiles();
        const std::vector<std::string> names = indexedNames();
        const std::string prefix = test::readFile(transformations) == dictionary ? "" : "other";
        if (prefix.empty()) {
            EXPECT_THAT(names, ElementsAre("A_WGS84", "B_WGS84", "C_WGS84"));
            EXPECT_EQ(GxIndex::entry(GxIndex::findName("B_WGS84"))->sourceDatum, "B");
        } else {
            EXPECT_THAT(names, ElementsAre("D_WGS84", "E_WGS84", "F_WGS84"));
        }
    }
}

TEST_F(DictionaryIndex, OfSystemsAnswersOnlyWhatTheRecordsBearOut) {
    put(numbered("AAA", 1000));
    put(numbered("BBB", 2000));
    put(numbered("CCC", 2000));
    EXPECT_EQ(CS_csKeyOfEpsg(1000), "AAA");
    EXPECT_EQ(CS_csKeyOfEpsg(2000), "BBB");  // the first in the file
    EXPECT_EQ(CS_csKeyOfEpsg(3000), std::nullopt);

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

    // A damaged one is passed over as a whole.
    std::string damaged = test::readFile(indexPath(systems));
    damaged[44] = 'X';
    test::writeFile(indexPath(systems), damaged);
    takeTimeOf(systems, other);
    CS_dictionaryDirSet(systemDirectory.c_str());
    EXPECT_EQ(CS_csKeyOfEpsg(2000), "BBB");
    EXPECT_EQ(CS_csKeyOfEpsg(3000), std::nullopt);
}

// The index that writers in several processes leave is that of the dictionary that they leave.
TEST_F(DictionaryIndex, OfSystemsFitsTheDictionaryThatWritersInSeveralProcessesLeave) {
    constexpr int kWriters = 3, kEach = 40;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int i = 0; i < kEach; ++i) {
                const std::string key = "S" + std::to_string(writer) + "_" + std::to_string(i);
                failures += put(numbered(key, static_cast<std::uint16_t>(1000 + 100 * writer + i))) != 0;
                if (i % 5 == 4) failures += CS_csDictDelete(numbered(key, 0)) != 0;
            }
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a change reported a failure";
    }
    forgetCachedFiles();
    ASSERT_TRUE(isIndexCurrent<cs_Csdef_>(systems));
    const std::optional<SystemNumbers> fromIndex = systemNumbers(systems), fromRecords = systemNumbers(systems, false);
    ASSERT_TRUE(fromIndex && fromRecords);
    ASSERT_FALSE(fromIndex->isFromRecords());
    std::vector<std::pair<std::uint32_t, std::string>> indexed, recorded;
    for (std::size_t i = 0; i < fromIndex->size(); ++i) indexed.emplace_back((*fromIndex)[i].epsg, (*fromIndex)[i].key);
    for (std::size_t i = 0; i < fromRecords->size(); ++i)
        recorded.emplace_back((*fromRecords)[i].epsg, (*fromRecords)[i].key);
    EXPECT_EQ(indexed, recorded);
    EXPECT_EQ(recorded.size(), static_cast<std::size_t>(kWriters * kEach * 4 / 5));
}

}  // namespace
