/*
 * Checks the dictionary files on disk through the calls that get, put, delete and list records:
 * their byte layout, the refusal of damaged content, what a failed or killed writer leaves, and
 * which copy counts when the user and the system directory both hold a name. Cases put together a
 * file from a magic and records, let the library read or change it, then compare the answers, the
 * error code and often the file's bytes. Directories, protect mode and a kind's file name outlive
 * the call that sets them, so a case that changes the mode or the file name sets it back at its
 * end. The last cases turn to the error report and to the expansion of environment variables in
 * paths.
 */
#include <common/Format.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <terravex/dictionary/NameLists.h>
#include <testing/ScopedVariable.h>

#include <csignal>
#include <ctime>
#include <thread>

#include "ScratchDictionaries.h"
#include "WriterProcesses.h"

namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

// Copies the record's memory as it stands, padding included. That is also how a plain, unscrambled
// record lies in a file, so the result can be appended to a magic directly.
template <class Record>
std::string bytesOf(const Record& record) {
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

// Scrambles as the file format says: from the last byte down to the second each takes the exclusive-or with the one
// before it, then the first takes it with the key byte.
std::string scrambled(std::string bytes, std::size_t keyAt, char key, char second) {
    // The two marker bytes go in before the exclusive-or pass, so they are scrambled with the
    // rest. keyAt + 1 has to lie inside the record.
    bytes[keyAt] = key;
    bytes[keyAt + 1] = second;
    // Going down from the end, bytes[i - 1] still holds its plain value when byte i is combined
    // with it. Going up would mix in bytes already changed and give another result.
    for (std::size_t i = bytes.size() - 1; i > 0; --i) bytes[i] = static_cast<char>(bytes[i] ^ bytes[i - 1]);
    bytes[0] = static_cast<char>(bytes[0] ^ key);
    return bytes;
}

// The loop variable is unsigned so that a byte from 0x80 up prints as two digits; a signed char
// would be widened with its sign, and a5 would come out as ffffffa5.
std::string hex(std::string_view bytes) {
    std::string text;
    for (const unsigned char byte : bytes) text += common::format("%02x ", byte);
    return text;
}

// The length is given because the second byte is zero: built from the literal alone, the string
// would end after one byte.
std::string ellipsoidMagic() { return std::string("\x10\x00\x0d\x80", 4); }

// Lists what writers left unfinished: the entries directly in the directory whose names start with
// DEL_ME, in no particular order.
std::vector<std::string> leftovers(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().starts_with("DEL_ME")) names.push_back(entry.path().filename());
    }
    return names;
}

// Keeps the order of the records, so a case can check how a dictionary is sorted. Each key must
// end in a zero byte.
std::vector<std::string> keysOf(const std::vector<cs_Eldef_>& ellipsoids) {
    std::vector<std::string> keys;
    for (const cs_Eldef_& ellipsoid : ellipsoids) keys.emplace_back(ellipsoid.key);
    return keys;
}

// Fixture for the cases that look at the ellipsoid file itself. The path can be built from
// systemDirectory because the base class is constructed first. The cases count on a dictionary
// that already holds WGS84.
class DictionaryFile : public ScratchDictionaries {
protected:
    const fs::path ellipsoids = systemDirectory / "Elipsoid.CSD";
};

// Fills two directories with the same puts and expects equal bytes, so nothing in the file may
// depend on its directory or on the run before.
TEST(Dictionaries, StartEmptyAndGrowTheSameWayTwice) {
    const std::pair<const char*, const char*> magics[] = {
        {"Elipsoid.CSD", "\x10\x00\x0d\x80"},     {"Datums.CSD", "\x11\x00\x0d\x80"},
        {"Coordsys.CSD", "\x12\x00\x0d\x80"},     {"GeodeticTransform.CSD", "\x13\x00\x0d\x80"},
        {"GeodeticPath.CSD", "\x14\x00\x0d\x80"}, {"VCoordsys.CSD", "\x21\x00\x0d\x80"},
        {"VDatums.CSD", "\x22\x00\x0d\x80"},      {"VerticalTransform.CSD", "\x23\x00\x0d\x80"},
        {"Category.CSD", "\x6c\xed\x72\x33"},
    };
    const test::TempDir folder;
    std::vector<std::string> contents;
    for (const char* name : {"first", "second"}) {
        const fs::path directory = folder / name;
        fs::create_directories(directory);
        ASSERT_EQ(createEmptyDictionaries(directory), 0);
        for (const auto& [file, magic] : magics) EXPECT_EQ(test::readFile(directory / file), std::string(magic, 4));
        // Without this a user directory set earlier in the process would take the puts, and the
        // file under test would stay empty.
        CS_userDictionaryDirSet(nullptr);
        ASSERT_EQ(CS_dictionaryDirSet(directory.c_str()), 0);
        for (const char* key : {"WGS84", "A_B", "AAB"}) {
            cs_Eldef_ ellipsoid = makeEllipsoid(key);
            // This stamp marks the records as the distribution's. The first put of each key still
            // succeeds; it is the later put of AAB over itself that is refused.
            ellipsoid.stamp = kDistributionStamp;
            ASSERT_EQ(CS_elDictPut(ellipsoid), 0);
        }
        contents.push_back(test::readFile(directory / "Elipsoid.CSD"));
    }
    EXPECT_EQ(contents[0], contents[1]);
    ASSERT_EQ(contents[0].size(), 4 + 3 * sizeof(cs_Eldef_));
    // The keys went in as WGS84, A_B, AAB, and A_B has to come out first. The order is thus not
    // that of the ASCII codes, where '_' comes after 'A'.
    EXPECT_EQ(contents[0].substr(4, 3), "A_B");
    EXPECT_EQ(CS_elDictPut(*CS_elDictGet("AAB")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::EllipsoidProtected);
}

// Pins the helper to known bytes, so that the other cases can rely on it. With a key of 5a the
// first byte is 57 ^ 5a = 0d, the second 47 ^ 57 = 10, and the sixth, a zero behind the '4',
// becomes 34.
TEST_F(DictionaryFile, ScramblesAsTheFormatSays) {
    cs_Eldef_ zeros{};
    setText(zeros.key, "WGS84");
    const std::string stored = scrambled(bytesOf(zeros), 30, '\x5a', '\xa5');
    EXPECT_EQ(hex(stored.substr(0, 6)), "0d 10 14 6b 0c 34 ");
    // Bytes 30 and 31 were set to 5a and a5. The byte before them is zero, so 5a stays, a5 ^ 5a
    // gives ff, and the zero that follows turns into a5.
    EXPECT_EQ(hex(stored.substr(30, 3)), "5a ff a5 ");
}

TEST_F(DictionaryFile, ReadsPlainAndScrambledRecordsAndKeepsThemSo) {
    const cs_Eldef_ wgs84 = makeEllipsoid("WGS84"), plain = makeEllipsoid("Z_PLAIN", 6378388, 6356911.946);
    const std::string scrambledWgs84 = scrambled(bytesOf(wgs84), 30, '\x5a', '\xa5');
    // One file mixes both forms, so the reader has to tell them apart record by record.
    test::writeFile(ellipsoids, ellipsoidMagic() + scrambledWgs84 + bytesOf(plain));

    // The name is asked for in lower case and must still find WGS84.
    const Owned<cs_Eldef_> read = CS_elDictGet("wgs84");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->equatorialRadius, 6378137);
    // A caller gets the record unscrambled, with both marker bytes cleared, so nothing shows how
    // it was stored.
    EXPECT_EQ(read->scramble[0] | read->scramble[1], 0);
    std::vector<cs_Eldef_> all;
    EXPECT_EQ(CS_elDictGetAll(all), 2);
    EXPECT_THAT(keysOf(all), ElementsAre("WGS84", "Z_PLAIN"));

    // A put sorts, and carries the other records byte for byte.
    cs_Eldef_ added = makeEllipsoid("A_B");
    // A nonzero marker would make the stored plain record look scrambled to the next reader, so a
    // put must not take it over from the caller.
    added.scramble[0] = 'x';
    ASSERT_EQ(CS_elDictPut(added), 0);
    ASSERT_EQ(put(makeEllipsoid("AAB")), 0);
    std::string file = test::readFile(ellipsoids);
    ASSERT_EQ(file.size(), 4 + 4 * sizeof(cs_Eldef_));
    // Sorted, the keys are A_B, AAB, WGS84, Z_PLAIN, so WGS84 is the third record and starts after
    // the magic and two records. It must still be scrambled, not written out plain.
    EXPECT_EQ(file.substr(4 + 2 * sizeof(cs_Eldef_), sizeof(cs_Eldef_)), scrambledWgs84);
    EXPECT_EQ(file[4 + 30], 0) << "the caller's scramble bytes are not stored";
    EXPECT_EQ(CS_elDictGetAll(all), 4);
    EXPECT_THAT(keysOf(all), ElementsAre("A_B", "AAB", "WGS84", "Z_PLAIN"));

    // Deleting the last record leaves three, with WGS84 now at the end, so the rest of the file
    // from its offset on is exactly its scrambled bytes.
    ASSERT_EQ(CS_elDictDelete(plain), 0);
    file = test::readFile(ellipsoids);
    EXPECT_EQ(file.size(), 4 + 3 * sizeof(cs_Eldef_));
    EXPECT_EQ(file.substr(4 + 2 * sizeof(cs_Eldef_)), scrambledWgs84);
    EXPECT_EQ(CS_elDictGet("Z_PLAIN"), nullptr);
    EXPECT_EQ(CS_lastErrorCode, Error::EllipsoidNotFound);
}

// Separates two kinds of bad file. One with another kind's magic counts as no dictionary: a scan
// gives 0 records and a get does not find the name. One with the right magic but bad content is an
// error.
TEST_F(DictionaryFile, PassesOverAFileThatIsNoneAndRefusesADamagedOne) {
    cs_Eldef_ unterminated = makeEllipsoid("X");
    // Fills the whole key, so no zero byte ends it. The scan fails on this record, yet a get of
    // WGS84 stops at the sound record before it and succeeds.
    std::memset(unterminated.key, 'Z', sizeof unterminated.key);
    const std::string wgs84 = bytesOf(makeEllipsoid("WGS84")), other = bytesOf(makeEllipsoid("Z_OTHER"));
    // count is what a scan returns, with -1 for failure. error is what the failed scan reports,
    // and also what a get of WGS84 reports when findsWgs84 is false.
    const struct {
        std::string content;
        int count;
        Error error;
        bool findsWgs84;
    } cases[] = {
        {std::string("\x11\x00\x0d\x80", 4) + wgs84, 0, Error::EllipsoidNotFound, false},
        {ellipsoidMagic() + wgs84 + bytesOf(unterminated), -1, Error::CorruptFile, true},
        // A length that is not the magic and whole records: every read of the file fails.
        {"", -1, Error::CorruptFile, false},
        {"\x10\x00", -1, Error::CorruptFile, false},
        {ellipsoidMagic() + wgs84.substr(0, 100), -1, Error::CorruptFile, false},
        {ellipsoidMagic() + wgs84 + other.substr(0, 207), -1, Error::CorruptFile, false},
        {ellipsoidMagic() + wgs84 + other + "x", -1, Error::CorruptFile, false},
    };
    for (const auto& [content, count, error, findsWgs84] : cases) {
        SCOPED_TRACE(content.size());
        test::writeFile(ellipsoids, content);
        std::vector<cs_Eldef_> all;
        EXPECT_EQ(CS_elDictGetAll(all), count);
        // The code is compared only after a failed scan. For a count of 0 the line compares the
        // variable with itself and so accepts whatever it holds.
        EXPECT_EQ(CS_lastErrorCode, count < 0 ? error : CS_lastErrorCode);
        EXPECT_EQ(CS_elDictGet("WGS84") != nullptr, findsWgs84) << "the sound record before a damaged one";
        if (!findsWgs84) {
            EXPECT_EQ(CS_lastErrorCode, error);
        }
        // Holds for the files of a wrong length only. Both a put and a delete must then fail and
        // leave the bytes as they are, so what could still be recovered from the file is not lost.
        if (!findsWgs84 && count < 0) {
            EXPECT_EQ(put(makeEllipsoid("A_NEW")), -1);
            EXPECT_EQ(CS_elDictDelete(makeEllipsoid("WGS84")), -1);
            EXPECT_EQ(test::readFile(ellipsoids), content) << "a damaged file is not rewritten";
        }
    }
}

// A lookup by datums must not take an unreadable path dictionary for one without a match, or it
// would go on to some other way between the datums and give different coordinates without a word.
TEST_F(DictionaryFile, RefusesAPathFromACutDictionaryRatherThanTakeAnotherChain) {
    cs_GeodeticPath_ path{};
    setText(path.key, "WGS84_to_WGS84");
    setText(path.sourceDatum, "WGS84");
    setText(path.targetDatum, "WGS84");
    ASSERT_EQ(CS_gpDictPut(path), 0);
    const fs::path paths = systemDirectory / "GeodeticPath.CSD";
    const std::string whole = test::readFile(paths);
    // One byte less is enough: the length is no longer the magic and whole records.
    test::writeFile(paths, whole.substr(0, whole.size() - 1));
    Direction direction;
    EXPECT_FALSE(CS_gpFindByDatums(direction, "WGS84", "WGS84"));
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
    EXPECT_FALSE(CS_gpDictGet("WGS84_to_WGS84"));
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
}

// The count is used to walk a fixed array of files, so one past kMaxFiles must be stopped on both
// ways: as a bad argument when put, as a corrupt file when read.
TEST_F(DictionaryFile, RefusesAGridCountBeyondItsBlock) {
    cs_GeodeticTransform_ grid{};
    setText(grid.key, "GRID");
    setText(grid.sourceDatum, "WGS84");
    setText(grid.targetDatum, "WGS84");
    grid.method = GxMethod::GridInterpolation;
    grid.block.grid.fileCount = GridBlock::kMaxFiles + 1;
    EXPECT_EQ(CS_gxDictPut(grid), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument1);

    // Written straight to the file, since a put would refuse such a record and the check on
    // reading would never be reached.
    grid.block.grid.fileCount = 32767;
    test::writeFile(systemDirectory / "GeodeticTransform.CSD", std::string("\x13\x00\x0d\x80", 4) + bytesOf(grid));
    EXPECT_EQ(CS_gxDictGet("GRID"), nullptr);
    std::vector<cs_GeodeticTransform_> all;
    EXPECT_EQ(CS_gxDictGetAll(all), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
}

// Makes a grid transformation with one file. The key is the same on each call, so a second put
// meets the first record; only the description and the file path differ. Both datums are WGS84,
// whatever the key says.
cs_GeodeticTransform_ gridTransformation(std::string_view description, std::string_view file) {
    cs_GeodeticTransform_ grid{};
    setText(grid.key, "OLD_to_WGS84");
    setText(grid.sourceDatum, "WGS84");
    setText(grid.targetDatum, "WGS84");
    setText(grid.description, description);
    grid.method = GxMethod::GridInterpolation;
    grid.block.grid.fileCount = 1;
    grid.block.grid.files[0] = {GridFormat::Ntv2, 'F', {}};
    setText(grid.block.grid.files[0].path, file);
    return grid;
}

// Texts that fill their fields have no zero byte at the end. Reading must end them inside the
// field, or a caller treating them as C strings would run on into the next one.
TEST_F(DictionaryFile, EndsEveryTextThatFillsItsField) {
    cs_Eldef_ full = makeEllipsoid("FULL");
    std::memset(full.group, 'G', sizeof full.group);
    std::memset(full.description, 'D', sizeof full.description);
    std::memset(full.source, 'S', sizeof full.source);
    test::writeFile(ellipsoids, ellipsoidMagic() + bytesOf(full));
    const Owned<cs_Eldef_> ellipsoid = CS_elDictGet("FULL");
    ASSERT_TRUE(ellipsoid);
    EXPECT_EQ(textOf(ellipsoid->group), "GGGGGG") << "the scramble byte behind it ends it";
    // The description and the source each give up their last character for the ending zero, but
    // the group keeps all six, as the byte behind it is cleared on reading.
    EXPECT_EQ(ellipsoid->description, std::string(sizeof full.description - 1, 'D'));
    EXPECT_EQ(ellipsoid->source, std::string(sizeof full.source - 1, 'S'));

    cs_GeodeticTransform_ grid = gridTransformation("", "");
    // Backslashes test two things at once: they are turned into slashes on reading, and the last
    // one gives way to the zero.
    std::memset(grid.block.grid.files[0].path, '\\', sizeof grid.block.grid.files[0].path);
    std::memset(grid.block.grid.fallback, 'F', sizeof grid.block.grid.fallback);
    test::writeFile(systemDirectory / "GeodeticTransform.CSD", std::string("\x13\x00\x0d\x80", 4) + bytesOf(grid));
    const Owned<cs_GeodeticTransform_> read = CS_gxDictGet("OLD_to_WGS84");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->block.grid.files[0].path, std::string(sizeof grid.block.grid.files[0].path - 1, '/'));
    EXPECT_EQ(read->block.grid.fallback, std::string(sizeof grid.block.grid.fallback - 1, 'F'));
}

// The user's record with the same key is accepted although the shipped one is protected, but only
// its file list counts. Reading joins the two: the description comes from the shipped record, the
// path from the user's.
TEST_F(DictionaryFile, LetsAProtectedGridTransformationTakeOnlyNewFiles) {
    cs_GeodeticTransform_ shipped = gridTransformation("shipped", "./old.gsb");
    shipped.stamp = kDistributionStamp;
    ASSERT_EQ(CS_gxDictPut(shipped), 0);
    useUserDirectory();
    cs_GeodeticTransform_ mine = gridTransformation("mine", ".\\new.gsb");
    ASSERT_EQ(CS_gxDictPut(mine), 0);
    const Owned<cs_GeodeticTransform_> read = CS_gxDictGet("OLD_to_WGS84");
    EXPECT_STREQ(read->description, "shipped");
    EXPECT_STREQ(read->block.grid.files[0].path, "./new.gsb");
    std::vector<cs_GeodeticTransform_> all;
    // Two files hold the key, yet the scan lists one joined record, the same that a get gives.
    ASSERT_EQ(CS_gxDictGetAll(all), 1);
    EXPECT_STREQ(all[0].description, "shipped");
    EXPECT_STREQ(all[0].block.grid.files[0].path, "./new.gsb");

    // Another method keeps its guard, and both copies are listed.
    cs_GeodeticTransform_ other = gridTransformation("other", "");
    // The exception is for grid interpolation alone; with another method the shipped record is
    // protected as usual.
    other.method = GxMethod::ThreeParameter;
    EXPECT_EQ(CS_gxDictPut(other), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::GxProtected);
}

TEST_F(DictionaryFile, LeavesTheFileWholeWhenAWriteFails) {
    ASSERT_EQ(put(makeEllipsoid("FIRST")), 0);
    const std::string before = test::readFile(ellipsoids);
    // The plus sign turns each lambda into a plain function pointer. All three then have one type,
    // which the deduced initializer list needs.
    const auto attempts = {
        +[] { return ScratchDictionaries::put(makeEllipsoid("SECOND")); },
        +[] { return CS_elDictDelete(makeEllipsoid("FIRST")); },
        +[] { return ScratchDictionaries::put(makeEllipsoid("FIRST", 6378388, 6356911.946)); },
    };
    for (const auto attempt : attempts) {
        {
            // Each attempt has to write more than 100 bytes, the delete too, since the magic and
            // the WGS84 record remain. The limit ends with this block, before the results are
            // looked at.
            const test::FileSizeLimit limit(100);
            EXPECT_EQ(attempt(), -1);
        }
        EXPECT_THAT(CS_lastErrorCode, testing::AnyOf(Error::InputOutput, Error::DiskFull));
        EXPECT_EQ(test::readFile(ellipsoids), before);
        // A writer that fails but lives on removes its own unfinished file; only a killed one may
        // leave it behind.
        EXPECT_THAT(leftovers(systemDirectory), testing::IsEmpty());
    }
}

// Runs each change again and again in a process that is killed after ever more bytes, and expects
// the file to be wholly the old or wholly the new one each time.
TEST_F(DictionaryFile, HoldsTheOldOrTheNewContentWhereverTheWriterIsKilled) {
    for (const char* key : {"FIRST", "SECOND", "THIRD"}) ASSERT_EQ(put(makeEllipsoid(key)), 0);
    const std::string before = test::readFile(ellipsoids);
    const auto changes = {
        +[] { ScratchDictionaries::put(makeEllipsoid("ADDED")); },
        +[] { CS_elDictDelete(makeEllipsoid("SECOND")); },
        +[] { ScratchDictionaries::put(makeEllipsoid("SECOND", 6378388, 6356911.946)); },
    };
    for (const auto change : changes) {
        // Without a limit the change runs to its end, which gives the new content to compare with.
        // It must differ from the old, or the check below would prove nothing.
        test::killedAfter(RLIM_INFINITY, change);
        const std::string after = test::readFile(ellipsoids);
        ASSERT_NE(after, before);
        test::writeFile(ellipsoids, before);
        int kills = 0;
        // Steps of 16 bytes, going past the size of the new file, cover kills from before the
        // first byte up to runs that can finish.
        for (rlim_t bytes = 0; bytes <= after.size() + 16; bytes += 16) {
            kills += test::killedAfter(bytes, change);
            const std::string content = test::readFile(ellipsoids);
            EXPECT_TRUE(content == before || content == after) << bytes << " bytes";
            std::vector<cs_Eldef_> all;
            // The old file holds four records, WGS84 and the three put here. Only the delete takes
            // one away, so fewer than three would mean a loss.
            EXPECT_GE(CS_elDictGetAll(all), 3);
            test::writeFile(ellipsoids, before);
        }
        // Guards against a run in which hardly any writer was killed and the loop tested nothing.
        EXPECT_GT(kills, 10);
        // The next writer clears what a killed one left.
        EXPECT_TRUE(test::killedAfter(0, change));
        // Many writers were killed before this one, yet only the last one's file is there: each
        // writer clears what it finds before it leaves its own.
        EXPECT_THAT(leftovers(systemDirectory), testing::SizeIs(1));
        ASSERT_EQ(put(makeEllipsoid("FIRST", 6378388, 6356911.946)), 1);
        EXPECT_THAT(leftovers(systemDirectory), testing::IsEmpty());
        // The next change must start from the same content, as the put above has altered FIRST.
        test::writeFile(ellipsoids, before);
    }
}

// Kills a busy writer at an arbitrary moment, where the case before stops at chosen byte counts.
TEST_F(DictionaryFile, StaysWholeWhenTheWriterIsKilled) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The loop has no end, so the child never returns into the test framework and runs no
        // other test.
        for (int i = 0;; ++i) put(makeEllipsoid("E" + std::to_string(i)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, SIGKILL);
    // Waits until the child is really gone. Otherwise it might still change the file between the
    // size taken below and the scan compared with it.
    waitpid(child, nullptr, 0);
    const std::uintmax_t size = fs::file_size(ellipsoids);
    EXPECT_EQ((size - 4) % sizeof(cs_Eldef_), 0U);
    std::vector<cs_Eldef_> all;
    EXPECT_EQ(CS_elDictGetAll(all), static_cast<int>((size - 4) / sizeof(cs_Eldef_)));
    // More than WGS84 and one other record shows that the child was writing when it was killed.
    EXPECT_GT(all.size(), 2U);
}

// Writers in several processes at once, each of them adding, replacing and deleting its own names: every change that
// reported success is in the file, in the system and in the user directory.
TEST_F(DictionaryFile, KeepsEveryChangeOfWritersInSeveralProcesses) {
    // Every fourth step also replaces the name before and deletes the one before that: at i = 3
    // name 2 is replaced and name 1 deleted. Each writer so leaves 90 of its 120 names, and with
    // WGS84 the scan must give 271.
    constexpr int kWriters = 3, kEach = 120;
    const auto key = [](int writer, int i) { return "P" + std::to_string(writer) + "_" + std::to_string(i); };
    const std::string fresh = test::readFile(ellipsoids);
    for (const bool isUser : {false, true}) {
        if (isUser) useUserDirectory();
        expectWritersInProcessesSucceed(kWriters, [&](int writer) {
            int failures = 0;
            for (int i = 0; i < kEach; ++i) {
                failures += put(makeEllipsoid(key(writer, i))) != 0;
                // A put returns 1 when it replaced a record and 0 when it added one. A 0 here
                // would mean that the writer's own earlier record had been lost to another
                // process.
                if (i % 4 == 3) failures += put(makeEllipsoid(key(writer, i - 1), 6378388, 6356911.946)) != 1;
                if (i % 4 == 3) failures += CS_elDictDelete(makeEllipsoid(key(writer, i - 2))) != 0;
            }
            return failures;
        });
        std::vector<std::string> expected = {"WGS84"};
        for (int writer = 0; writer < kWriters; ++writer) {
            for (int i = 0; i < kEach; ++i) {
                if (i % 4 != 1) expected.push_back(key(writer, i));
            }
        }
        std::vector<cs_Eldef_> all;
        ASSERT_GE(CS_elDictGetAll(all), 0);
        std::vector<std::string> stored = keysOf(all);
        // The dictionary's order is not that of std::string, so both lists are sorted the same way
        // before they are compared.
        std::ranges::sort(stored);
        std::ranges::sort(expected);
        EXPECT_EQ(stored, expected);
        // Name 2 of the last writer was replaced at i = 3, so it must carry the second radius, not
        // the one it was added with.
        const auto replaced = CS_elDictGet(key(kWriters - 1, 2));
        ASSERT_TRUE(replaced);
        EXPECT_EQ(replaced->equatorialRadius, 6378388);
        const fs::path directory = isUser ? userDirectory : systemDirectory;
        EXPECT_THAT(leftovers(directory), testing::IsEmpty());
        EXPECT_FALSE(fs::exists(directory / "Terravex.lock"));
        // A scan lists the system directory's records together with the user's, so the system file
        // goes back to its first content before the round in the user directory.
        test::writeFile(ellipsoids, fresh);
    }
}

TEST_F(DictionaryFile, KeepsAReadOnlyDictionarySo) {
    ASSERT_EQ(put(makeEllipsoid("FIRST")), 0);
    // Only the file becomes read-only, not its directory. Renaming a new file over it would still
    // be allowed there, so the writer has to respect the mode of the dictionary itself.
    fs::permissions(ellipsoids, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(put(makeEllipsoid("SECOND")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::EllipsoidDictionaryOpen);
    EXPECT_EQ(CS_elDictDelete(makeEllipsoid("FIRST")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::DeleteFailed);
    EXPECT_TRUE(CS_elDictGet("FIRST"));
}

TEST_F(DictionaryFile, GivesTheUserCopyAndGuardsTheDistribution) {
    cs_Eldef_ distribution = makeEllipsoid("SHIPPED");
    distribution.stamp = kDistributionStamp;
    ASSERT_EQ(put(distribution), 0);
    ASSERT_EQ(put(makeEllipsoid("OPEN")), 0);
    const std::string system = test::readFile(ellipsoids);

    useUserDirectory();
    // The user directory holds no SHIPPED yet; the put is refused because of the distribution's
    // stamp on the system's record.
    EXPECT_EQ(put(makeEllipsoid("SHIPPED", 6378388, 6356911.946)), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::EllipsoidProtected);
    EXPECT_STREQ(CS_errorName, "SHIPPED");
    // The first put adds a user copy and gives 0, although the system holds the name too; the
    // second finds that copy and gives 1.
    EXPECT_EQ(put(makeEllipsoid("OPEN", 6378388, 6356911.946)), 0);
    EXPECT_EQ(put(makeEllipsoid("OPEN", 6378388, 6356911.946)), 1);
    std::string directory;
    // Besides the record, get tells which directory it came from, with a slash at the end. The
    // user's copy wins over the system's.
    EXPECT_EQ(Dictionary<cs_Eldef_>::get("OPEN", &directory)->equatorialRadius, 6378388);
    EXPECT_EQ(directory, userDirectory.string() + "/");
    std::vector<cs_Eldef_> all;
    EXPECT_EQ(CS_elDictGetAll(all), 4);
    EXPECT_THAT(keysOf(all), ElementsAre("OPEN", "OPEN", "SHIPPED", "WGS84"));
    std::vector<std::string> enumerated;
    // The index of the next name is the number of names so far, and the loop ends at the first
    // result other than 1. Names held in both directories come twice, as in the scan.
    for (std::string name; CS_elEnum(static_cast<int>(enumerated.size()), name) == 1;) enumerated.push_back(name);
    EXPECT_EQ(enumerated, keysOf(all));
    std::string name;
    EXPECT_EQ(CS_elEnum(-1, name), negated(Error::EnumerationIndex));

    // Takes away the user's copy only, so the next get falls back to the system's record with the
    // first radius.
    ASSERT_EQ(CS_elDictDelete(makeEllipsoid("OPEN")), 0);
    EXPECT_EQ(CS_elDictGet("OPEN")->equatorialRadius, 6378137);
    EXPECT_EQ(CS_elDictDelete(makeEllipsoid("SHIPPED")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::EllipsoidProtected);
    EXPECT_EQ(CS_elDictDelete(makeEllipsoid("ABSENT")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::EllipsoidNotFound);
    EXPECT_STREQ(CS_errorName, "ABSENT");
    // None of the puts and deletes made with a user directory set may have touched the system
    // file.
    EXPECT_EQ(test::readFile(ellipsoids), system);
}

TEST_F(DictionaryFile, ReadsAndWritesAKindInTheFileNamedForIt) {
    using Datums = Dictionary<cs_Dtdef_>;
    ASSERT_EQ(put(makeDatum("KEPT")), 0);
    // The file name is held for the whole kind, not for one directory or call. The stored datum is
    // out of reach until the name is set back below, and later cases need the usual name too.
    Datums::setFileName("Other.CSD");
    EXPECT_FALSE(CS_dtDictGet("KEPT"));
    ASSERT_EQ(Datums::create(systemDirectory.string() + "/"), 0);
    ASSERT_EQ(put(makeDatum("ELSEWHERE")), 0);
    EXPECT_TRUE(fs::exists(systemDirectory / "Other.CSD"));
    Datums::setFileName("Datums.CSD");
    EXPECT_TRUE(CS_dtDictGet("KEPT"));
    EXPECT_FALSE(CS_dtDictGet("ELSEWHERE"));
    EXPECT_EQ(CS_lastErrorCode, Error::DatumNotFound);
}

// With a protect mode of 30, a user record may be replaced up to 30 days after its stamp: RECENT,
// exactly 30 days old, passes, and OLD at 31 does not. Stamps of 0 and below are not taken as an
// age.
TEST_F(DictionaryFile, ProtectsUserDefinitionsByTheirAge) {
    // A stamp is a day number. The subtraction moves day 0 to 7300 days after the start of Unix
    // time, as 630720000 / 86400 = 7300.
    const auto today = static_cast<std::int16_t>((std::time(nullptr) - 630720000) / 86400);
    std::vector<cs_Eldef_> stored;
    // The first pair is spelled out so that the list has a type; the others are converted to it.
    for (const auto& [key, stamp] : {std::pair{"NEVER", -5}, {"NEW", 0}, {"OLD", today - 31}, {"RECENT", today - 30}}) {
        cs_Eldef_& ellipsoid = stored.emplace_back(makeEllipsoid(key));
        ellipsoid.stamp = static_cast<std::int16_t>(stamp);
    }
    // Creates the file with the stamps as given, since a put of a new record would stamp it with
    // today's date, as FRESH shows.
    ASSERT_EQ(Dictionary<cs_Eldef_>::create(systemDirectory, stored), 0);
    CS_protectModeSet(30);
    EXPECT_EQ(put(makeEllipsoid("OLD")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::UserEllipsoidProtected);
    for (const char* key : {"NEVER", "NEW", "RECENT"}) EXPECT_EQ(put(makeEllipsoid(key)), 1) << key;
    EXPECT_EQ(CS_elDictGet("NEVER")->stamp, -5);
    EXPECT_EQ(CS_elDictGet("NEW")->stamp, 0) << "a replacement keeps the stored stamp";
    ASSERT_EQ(put(makeEllipsoid("FRESH")), 0);
    EXPECT_EQ(CS_elDictGet("FRESH")->stamp, today);
    // The mode holds for the whole process, so it is switched off again for the cases that follow.
    CS_protectModeSet(0);
}

TEST_F(DictionaryFile, DeletesNothingWhenTheUserDictionaryIsDamaged) {
    ASSERT_EQ(put(makeEllipsoid("OPEN")), 0);
    useUserDirectory();
    // Shorter than the four bytes of a magic, so the user dictionary cannot be read. The delete
    // must stop there and not go on to the system's copy, which the last line shows to be still in
    // place.
    test::writeFile(userDirectory / "Elipsoid.CSD", "\x10\x00\x0d");
    EXPECT_EQ(CS_elDictDelete(makeEllipsoid("OPEN")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
    CS_userDictionaryDirSet(nullptr);
    EXPECT_TRUE(CS_elDictGet("OPEN"));
}

TEST_F(DictionaryFile, ForgetsTheNamesOfTheDirectoryBefore) {
    ASSERT_EQ(put(makeEllipsoid("OLD")), 0);
    // Asking here makes the library learn the names of this directory; without it, the last two
    // checks could not show that they are forgotten.
    EXPECT_EQ(CS_elNameKnown("OLD"), 1);
    useUserDirectory();
    ASSERT_EQ(put(makeEllipsoid("MINE")), 0);
    EXPECT_EQ(CS_elNameKnown("MINE"), 1);

    const fs::path other = folder / "other";
    fs::create_directories(other);
    createEmptyDictionaries(other);
    ASSERT_EQ(CS_dictionaryDirSet(other.c_str()), 0);
    CS_userDictionaryDirSet(nullptr);
    EXPECT_EQ(CS_elNameKnown("OLD"), 0);
    EXPECT_EQ(CS_elNameKnown("MINE"), 0);
}

TEST_F(DictionaryFile, TakesOnlyADirectoryThatHoldsTheSystems) {
    const std::string directory = systemDirectory.string() + "/";
    EXPECT_EQ(CS_dictionaryDirSet((folder / "nothing").c_str()), -1);
    EXPECT_EQ(CS_dictionaryDirGet(), directory);
    // A slash already at the end is not doubled, and the failed call before has left the directory
    // as it was.
    EXPECT_EQ(CS_dictionaryDirSet(directory.c_str()), 0);
    EXPECT_EQ(CS_dictionaryDirGet(), directory);

    const fs::path other = folder / "from the environment";
    fs::create_directories(other);
    createEmptyDictionaries(other);
    {
        // With a null argument the directory comes from this variable. It is needed only during
        // the call: the directory stays set after the variable is gone.
        const test::ScopedVariable variable("TERRAVEX_DIR", other.c_str());
        EXPECT_EQ(CS_dictionaryDirSet(nullptr), 0);
    }
    EXPECT_EQ(CS_dictionaryDirGet(), other.string() + "/");
    std::string tested;
    EXPECT_TRUE(CS_dictionaryDirTest(tested));
    EXPECT_EQ(tested, other.string());
    // Without this one file the directory no longer passes as a dictionary directory, though the
    // others are still there. The tested path is reported all the same.
    fs::remove(other / "Coordsys.CSD");
    EXPECT_FALSE(CS_dictionaryDirTest(tested));
    EXPECT_EQ(tested, other.string());

    useUserDirectory();
    EXPECT_EQ(CS_userDictionaryDirSet(std::string(259, 'u').c_str()), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument1);
    EXPECT_EQ(CS_userDictionaryPath(), userDirectory.string() + "/");
    CS_protectModeSet(-1);
    // Cleared first, to show that under a protect mode of -1 the refusal comes without an error
    // code. The user directory stays as it was.
    CS_lastErrorCode = Error::None;
    EXPECT_EQ(CS_userDictionaryDirSet(nullptr), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::None);
    EXPECT_EQ(CS_userDictionaryPath(), userDirectory.string() + "/");
    CS_protectModeSet(0);
}

TEST(DictionaryDirectoryDeathTest, MustBeSetBeforeAnyDictionaryIsUsed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, in which no directory has been set
    // Tells this refusal from other failures: a lookup that merely missed the name would report
    // another code and text.
    const auto refused = [] {
        return CS_lastErrorCode == Error::Internal &&
               std::string_view(CS_lastErrorMessage).find("CS_DirP must not be NULL") != std::string_view::npos;
    };
    // A failed check inside the child would not reach the parent, so the verdict travels as the
    // exit code. Each step runs only if those before it were refused as expected. No DEL_ME file
    // may appear in the working directory either.
    EXPECT_EXIT(
        {
            bool isRefused = !CS_csDictGet("LL84") && refused();
            isRefused =
                isRefused && CS_elDictPut(*std::make_unique<cs_Eldef_>(makeEllipsoid("WGS84"))) == -1 && refused();
            std::vector<cs_Category_> categories;
            isRefused = isRefused && CS_ctDictGetAll(categories) == -1 && refused();
            isRefused = isRefused && CS_csNameKnown("LL84") == -1 && leftovers(".").empty();
            std::exit(isRefused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(DictionaryFile, RefusesAPathBetweenNamesThatCannotBeRead) {
    cs_GeodeticPath_ path{};
    setText(path.key, "WGS84_to_WGS84");
    setText(path.targetDatum, "WGS84");
    // The source datum is still empty here. Once it is set the same path is accepted, and the
    // count of 1 shows that the refused one was not stored.
    EXPECT_EQ(CS_gpDictPut(path), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::InvalidKeyName);
    setText(path.sourceDatum, "WGS84");
    ASSERT_EQ(CS_gpDictPut(path), 0);
    std::vector<cs_GeodeticPath_> all;
    EXPECT_EQ(CS_gpDictGetAll(all), 1);
    Direction direction;
    EXPECT_TRUE(CS_gpFindByDatums(direction, "WGS84", "WGS84"));
}

// The name is made of printf directives: used as a format instead of as text, it would read or
// write through arguments that are not there.
TEST(ErrorReport, ShowsANameLiterallyAndKeepsEachThreadsOwn) {
    EXPECT_FALSE(CS_keyNameCheck("%n%s"));
    EXPECT_STREQ(CS_lastErrorMessage, "%n%s is not a valid key name.");
    // Joined at once, so the other thread's error has surely been reported when this thread's own
    // is checked.
    std::thread([] { fail(Error::CsNotFound, "elsewhere"); }).join();
    EXPECT_EQ(CS_lastErrorCode, Error::InvalidKeyName);
    EXPECT_STREQ(CS_lastErrorMessage, "%n%s is not a valid key name.");
}

TEST(EnvironmentVariables, RefuseAResultThatDoesNotFit) {
    const test::ScopedVariable variable("TERRAVEX_TEST_LONG", std::string(40, 'x').c_str());
    std::string path = "/data/%TERRAVEX_TEST_LONG%/grids";
    // The expanded path has 6 + 40 + 6 = 52 characters, too many for 32. A refusal leaves the text
    // as it was, not half expanded.
    EXPECT_EQ(CS_expandEnvVars(path, 32), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::VariablesTooLong);
    EXPECT_EQ(path, "/data/%TERRAVEX_TEST_LONG%/grids");
    EXPECT_EQ(CS_expandEnvVars(path, 260), 1);
    EXPECT_EQ(path, "/data/" + std::string(40, 'x') + "/grids");

    // The reported name depends on the error: the variable that is not set, the whole text when
    // the closing percent sign is missing, or the function when the size is above 260. The size is
    // refused even for a text without variables.
    const struct {
        const char* path;
        std::size_t size;
        Error error;
        const char* name;
    } refused[] = {
        {"/data/%TERRAVEX_TEST_UNSET%/grids", 260, Error::VariableNotSet, "TERRAVEX_TEST_UNSET"},
        {"/data/%TERRAVEX_TEST_LONG", 260, Error::VariableFormat, "/data/%TERRAVEX_TEST_LONG"},
        {"/data", 261, Error::Argument2, "CS_expandEnvVars"},
    };
    for (const auto& [text, size, error, name] : refused) {
        path = text;
        EXPECT_EQ(CS_expandEnvVars(path, size), -1) << text;
        EXPECT_EQ(CS_lastErrorCode, error) << text;
        EXPECT_STREQ(CS_errorName, name);
        EXPECT_EQ(path, text);
    }

    // Wide text keeps what is not ASCII, and is left alone when nothing was replaced or the result does not fit.
    std::wstring wide = L"/d/%TERRAVEX_TEST_LONG%/\u00e9t\u00e9";
    // The result has 3 + 40 + 4 = 47 characters and the size counts the ending zero too, so 47 is
    // one short and 48 just fits.
    EXPECT_EQ(CS_expandEnvVarsW(wide, 47), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::VariablesTooLong);
    EXPECT_EQ(CS_expandEnvVarsW(wide, 48), 1);
    EXPECT_EQ(wide, L"/d/" + std::wstring(40, L'x') + L"/\u00e9t\u00e9");
    // Nothing is left to replace in the expanded text, which gives 0, where a replacement gave 1.
    EXPECT_EQ(CS_expandEnvVarsW(wide, 48), 0);
    EXPECT_EQ(CS_expandEnvVarsW(wide, 261), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument2);
}

}  // namespace
