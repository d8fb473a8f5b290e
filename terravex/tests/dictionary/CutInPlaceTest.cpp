#include <fcntl.h>
#include <gmock/gmock.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ScratchDictionaries.h"
#include "dictionary/FileCache.h"

namespace {

namespace fs = std::filesystem;

// What another program does that copies over a file: cut it to nothing, then write the new bytes in pieces.
void overwriteInPlace(const fs::path& file, std::string_view bytes, std::size_t piece = 1000) {
    const int descriptor = open(file.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(descriptor, 0);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        ASSERT_EQ(write(descriptor, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    }
    close(descriptor);
}

void cutInPlace(const fs::path& file, std::size_t size) {
    const int descriptor = open(file.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(ftruncate(descriptor, static_cast<off_t>(size)), 0);
    close(descriptor);
}

std::string systemKey(int number) { return "SYS" + std::to_string(number); }

// The false easting tells the two contents apart.
std::vector<cs_Csdef_> numberedSystems(int count, double falseEasting, std::string_view extra = "") {
    std::vector<cs_Csdef_> systems;
    for (int number = 0; number < count; ++number) {
        cs_Csdef_ system = makeSystem(systemKey(number), "LL");
        system.falseEasting = falseEasting + number;
        system.epsgCode = static_cast<std::int16_t>(1000 + number);
        systems.push_back(system);
    }
    // Keys before all the others, so that the same record stands elsewhere in the other content.
    for (int number = 0; !extra.empty() && number < 5; ++number)
        systems.push_back(makeSystem(std::string(extra) + std::to_string(number), "LL"));
    return systems;
}

// Each case runs with the dictionaries read whole and read block by block.
class CutInPlace : public ScratchDictionaries, public testing::WithParamInterface<std::size_t> {
protected:
    CutInPlace() : m_largestWholeFile(setLargestWholeFile(GetParam())) {}
    ~CutInPlace() override { setLargestWholeFile(m_largestWholeFile); }

    // The bytes of a system dictionary of these systems.
    std::string dictionaryOf(const std::vector<cs_Csdef_>& systems) {
        EXPECT_EQ(Dictionary<cs_Csdef_>::create(systemDirectory, systems), 0);
        return test::readFile(systemsFile);
    }

    const fs::path systemsFile = systemDirectory / "Coordsys.CSD";

private:
    std::size_t m_largestWholeFile;
};

TEST_P(CutInPlace, GivesTheNewContentOrAnErrorAfterADictionaryIsCutBetweenTwoLookUps) {
    constexpr int kCount = 40;
    const std::string whole = dictionaryOf(numberedSystems(kCount, 100));
    const std::size_t record = sizeof(cs_Csdef_), half = 4 + kCount / 2 * record;
    struct Cut {
        const char* what;
        std::size_t size;
        bool isWhole;  // whether what is left is a dictionary of fewer systems
    };
    const Cut cuts[] = {
        {"to the first half of its records", half, true},
        {"inside a record", half + record / 2, false},
        {"inside the magic", 2, false},
        {"to nothing", 0, false},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        overwriteInPlace(systemsFile, whole);
        for (const int number : {0, kCount - 1}) ASSERT_TRUE(CS_csDictGet(systemKey(number)));
        ASSERT_EQ(CS_csKeyOfEpsg(1000 + kCount - 1), systemKey(kCount - 1));

        cutInPlace(systemsFile, cut.size);
        const Owned<cs_Csdef_> first = CS_csDictGet(systemKey(0));
        const Owned<cs_Csdef_> last = CS_csDictGet(systemKey(kCount - 1));
        EXPECT_EQ(CS_lastErrorCode, cut.isWhole ? Error::CsNotFound : Error::CorruptFile);
        EXPECT_EQ(last, nullptr);
        if (cut.isWhole) {
            ASSERT_TRUE(first);
            EXPECT_EQ(first->falseEasting, 100);
        } else {
            EXPECT_EQ(first, nullptr);
        }
        std::vector<cs_Csdef_> all;
        EXPECT_EQ(CS_csDictGetAll(all), cut.isWhole ? kCount / 2 : -1);
        // The numbers that were read before may still be known; a system is read afresh.
        EXPECT_THAT(CS_csKeyOfEpsg(1000 + kCount - 1), testing::AnyOf(std::nullopt, systemKey(kCount - 1)));

        // Written again in place, as it was: read afresh.
        overwriteInPlace(systemsFile, whole);
        const Owned<cs_Csdef_> again = CS_csDictGet(systemKey(kCount - 1));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->falseEasting, 100 + kCount - 1);
    }
}

// Another program copies one content or the other over the dictionary, in place, while it is read: every answer is
// one content's record of the name asked for, or an error.
TEST_P(CutInPlace, GivesTheOldOrTheNewContentOrAnErrorWhileAThreadRewritesTheDictionary) {
    constexpr int kCount = 300;
    const std::string old = dictionaryOf(numberedSystems(kCount, 1000));
    const std::string changed = dictionaryOf(numberedSystems(kCount, 5000, "AAA"));
    overwriteInPlace(systemsFile, old);

    constexpr int kRounds = 200;
    std::atomic<bool> isDone = false;
    std::thread writer([&] {
        for (int round = 0; round < kRounds; ++round) {
            overwriteInPlace(systemsFile, round % 2 ? old : changed, 4000);
            std::this_thread::sleep_for(std::chrono::microseconds(round % 4 == 0 ? 500 : 0));
        }
        isDone = true;
    });
    // Gets, and scans of the whole file, which take longer and so meet more cuts.
    const auto isOneContent = [](const cs_Csdef_& system, int number) {
        return textOf(system.key) == systemKey(number) &&
               (system.falseEasting == 1000 + number || system.falseEasting == 5000 + number);
    };
    int answers = 0, errors = 0;
    for (int lookUp = 0; !isDone; ++lookUp) {
        const int number = (lookUp * 37) % kCount;
        if (lookUp % 4 == 0) {
            std::vector<cs_Csdef_> all;
            if (CS_csDictGetAll(all) < 0) {
                ++errors;
                continue;
            }
            ++answers;
            EXPECT_THAT(all.size(), testing::AnyOf(kCount, kCount + 5));
            for (const cs_Csdef_& system : all) {
                const std::string_view key = textOf(system.key);
                if (!key.starts_with("AAA")) {
                    EXPECT_TRUE(isOneContent(system, std::stoi(std::string(key.substr(3))))) << key;
                }
            }
            continue;
        }
        const Owned<cs_Csdef_> system = CS_csDictGet(systemKey(number));
        if (!system) {
            ++errors;
            continue;
        }
        ++answers;
        EXPECT_TRUE(isOneContent(*system, number)) << system->key << ' ' << system->falseEasting;
    }
    writer.join();
    RecordProperty("answers", answers);
    RecordProperty("errors", errors);
    const Owned<cs_Csdef_> last = CS_csDictGet(systemKey(kCount - 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->falseEasting, 1000 + kCount - 1);
}

// Gets of more records than a file keeps of those it read on its own, before and after the dictionary is written
// again in place with the records moved: each gives the record as the file stands.
TEST_P(CutInPlace, GivesEveryRecordAsTheFileStandsPastWhatItKeepsOfThem) {
    constexpr int kCount = 300;
    const std::string old = dictionaryOf(numberedSystems(kCount, 1000));
    const std::string changed = dictionaryOf(numberedSystems(kCount, 5000, "AAA"));
    const auto eastingOf = [](int number) {
        const Owned<cs_Csdef_> system = CS_csDictGet(systemKey(number));
        return system ? system->falseEasting : -1.0;
    };
    overwriteInPlace(systemsFile, old);
    for (int round = 0; round < 2; ++round) {
        for (int number = 0; number < kCount; ++number) ASSERT_EQ(eastingOf(number), 1000 + number) << number;
    }
    overwriteInPlace(systemsFile, changed);
    for (int number = 0; number < kCount; ++number) ASSERT_EQ(eastingOf(number), 5000 + number) << number;
}

// A record longer than a block, which a get reads on its own: after its dictionary is written again in place, or cut
// inside it, a get gives the new record or an error, never the one read before.
TEST_P(CutInPlace, GivesTheNewLongRecordOrAnErrorAfterItsDictionaryIsRewrittenInPlace) {
    static_assert(sizeof(cs_GeodeticTransform_) > kFileBlockSize);
    const fs::path file = systemDirectory / "GeodeticTransform.CSD";
    const auto dictionaryOfShifts = [&](double accuracy) {
        std::vector<cs_GeodeticTransform_> shifts;
        for (const char* source : {"A", "B", "C", "D"}) {
            cs_GeodeticTransform_ shift{};
            setText(shift.key, std::string(source) + "_WGS84");
            setText(shift.sourceDatum, source);
            setText(shift.targetDatum, "WGS84");
            shift.accuracy = accuracy;
            shifts.push_back(shift);
        }
        EXPECT_EQ(Dictionary<cs_GeodeticTransform_>::create(systemDirectory, shifts), 0);
        return test::readFile(file);
    };
    const std::string first = dictionaryOfShifts(1), second = dictionaryOfShifts(2);
    const auto accuracyOf = [](const char* key) {
        const Owned<cs_GeodeticTransform_> shift = CS_gxDictGet(key);
        return shift ? shift->accuracy : -1.0;
    };
    overwriteInPlace(file, first);
    EXPECT_EQ(accuracyOf("C_WGS84"), 1);
    overwriteInPlace(file, second);
    EXPECT_EQ(accuracyOf("C_WGS84"), 2);
    EXPECT_EQ(accuracyOf("B_WGS84"), 2);
    cutInPlace(file, 4 + 2 * sizeof(cs_GeodeticTransform_) + kFileBlockSize);
    EXPECT_EQ(accuracyOf("C_WGS84"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
    overwriteInPlace(file, first);
    EXPECT_EQ(accuracyOf("C_WGS84"), 1);
}

INSTANTIATE_TEST_SUITE_P(ReadWholeOrInBlocks, CutInPlace, testing::Values(std::size_t{1} << 20, std::size_t{0}));

}  // namespace
