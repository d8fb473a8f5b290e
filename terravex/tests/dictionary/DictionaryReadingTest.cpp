#include <fcntl.h>
#include <gtest/gtest.h>
#include <terravex/coordsys/Setup.h>
#include <unistd.h>

#include <fstream>

#include "ScratchDictionaries.h"
#include "dictionary/FileCache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCount = 40;

// Systems SYS0 to SYS39 whose false easting is `falseEasting` plus their number, enough of them for the file to be
// read in several blocks.
std::vector<cs_Csdef_> systems(double falseEasting) {
    std::vector<cs_Csdef_> all;
    for (int number = 0; number < kCount; ++number) {
        cs_Csdef_ system = makeSystem("SYS" + std::to_string(number), "LL");
        system.falseEasting = falseEasting + number;
        all.push_back(system);
    }
    return all;
}

double falseEastingOf(std::string_view key) {
    const Owned<cs_Csdef_> system = CS_csDictGet(key);
    return system ? system->falseEasting : -1;
}

// Each case reads the dictionaries in blocks, as the registry's large ones are read.
class DictionaryReadingTest : public ScratchDictionaries {
protected:
    DictionaryReadingTest() : m_largestWholeFile(setLargestWholeFile(0)) {
        EXPECT_EQ(Dictionary<cs_Csdef_>::create(systemDirectory, systems(100)), 0);
    }
    ~DictionaryReadingTest() override { setLargestWholeFile(m_largestWholeFile); }

    // A dictionary of the systems with that false easting, made aside, for another program to put in place.
    fs::path madeAside(double falseEasting) {
        const fs::path made = folder / ("made" + std::to_string(falseEasting));
        fs::create_directories(made);
        EXPECT_EQ(Dictionary<cs_Csdef_>::create(made, systems(falseEasting)), 0);
        return made / "Coordsys.CSD";
    }

    // What another program does that writes a dictionary: a new file put in the place of the old one.
    static void replaceFromOutside(const fs::path& made, const fs::path& directory) {
        fs::rename(made, directory / "Coordsys.CSD");
    }

private:
    std::size_t m_largestWholeFile;
};

TEST_F(DictionaryReadingTest, SeesAReplacedOrNewDictionaryOnceTheReadingEnds) {
    const fs::path second = madeAside(200), user = madeAside(300), third = madeAside(400);
    {
        const DictionaryReading reading;
        EXPECT_EQ(falseEastingOf("SYS0"), 100);
        replaceFromOutside(second, systemDirectory);
        // The answer stays of the file as it was first looked at, which is whole.
        EXPECT_EQ(falseEastingOf("SYS39"), 139);
    }
    EXPECT_EQ(falseEastingOf("SYS39"), 239);

    // A user dictionary that appears.
    useUserDirectory();
    {
        const DictionaryReading reading;
        EXPECT_EQ(falseEastingOf("SYS1"), 201);
        replaceFromOutside(user, userDirectory);
        EXPECT_EQ(falseEastingOf("SYS1"), 201);
    }
    EXPECT_EQ(falseEastingOf("SYS1"), 301);
    // Without a reading, each get looks again.
    replaceFromOutside(third, userDirectory);
    EXPECT_EQ(falseEastingOf("SYS1"), 401);
}

TEST_F(DictionaryReadingTest, SeesWhatThisProcessWritesAndRefusesAFileCutUnderIt) {
    const DictionaryReading reading;
    EXPECT_EQ(falseEastingOf("SYS2"), 102);
    cs_Csdef_ changed = systems(500)[2];
    ASSERT_EQ(CS_csDictPut(changed), 1);
    EXPECT_EQ(falseEastingOf("SYS2"), 502);

    // Another program cuts the file in place, as a copy over it does first: what the get reads after the cut is not
    // taken for the file that was looked at.
    const int descriptor = open((systemDirectory / "Coordsys.CSD").c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(ftruncate(descriptor, 4 + kCount / 2 * sizeof(cs_Csdef_)), 0);
    close(descriptor);
    EXPECT_EQ(CS_csDictGet("SYS9"), nullptr);
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
}

// Within a reading a datum set up by name is read once; a set-up from a definition of other contents under the same
// key is never taken for it, and what this process writes, the datum or its ellipsoid, is seen at once.
TEST_F(DictionaryReadingTest, SetsUpADatumByNameAsItsDictionaryStandsInTheReading) {
    cs_Dtdef_ datum = makeDatum("LOCAL");
    datum.method = DatumMethod::Geocentric;
    datum.shift.delta[0] = 1;
    ASSERT_GE(put(datum), 0);
    const auto shiftOf = [](const Owned<cs_DatumSetup_>& setup) { return setup ? setup->shift.delta[0] : -1; };

    const DictionaryReading reading;
    EXPECT_EQ(shiftOf(CS_datumSetupByName("LOCAL")), 1);
    cs_Dtdef_ other = datum;
    other.shift.delta[0] = 9;
    EXPECT_EQ(shiftOf(CS_datumSetupFromDef(other)), 9);
    EXPECT_EQ(shiftOf(CS_datumSetupByName("LOCAL")), 1);

    datum.shift.delta[0] = 2;
    ASSERT_GE(put(datum), 0);
    EXPECT_EQ(shiftOf(CS_datumSetupByName("LOCAL")), 2);
    ASSERT_GE(put(makeEllipsoid("WGS84", 6378000, 6356000)), 0);
    const Owned<cs_DatumSetup_> onNewEllipsoid = CS_datumSetupByName("LOCAL");
    ASSERT_NE(onNewEllipsoid, nullptr);
    EXPECT_EQ(onNewEllipsoid->equatorialRadius, 6378000);
    EXPECT_EQ(CS_datumSetupByName("ABSENT"), nullptr);
    EXPECT_EQ(CS_lastErrorCode, Error::DatumNotFound);
}

// A file small enough to be copied into its object (an empty dictionary is its magic number alone) and one just too
// large for it: each is read whole, a copy taken keeps the bytes it was read with once the file is cut and rewritten in
// place, and the next look sees the new bytes.
TEST_F(DictionaryReadingTest, KeepsSmallFilesWholeThroughARewriteInPlace) {
    const std::string magicOnly("\x14\x00\x0d\x80", 4), inPlace(StoredFile::kHeldInPlace, 'a'),
        mapped(StoredFile::kHeldInPlace + 1, 'b');
    const std::pair<std::string, std::string> rewrites[] = {
        {"", magicOnly}, {magicOnly, mapped}, {mapped, magicOnly}, {inPlace, ""}, {magicOnly, "\x15\x00\x0d\x80"}};
    const fs::path path = folder / "small.bin";
    for (const auto& [before, after] : rewrites) {
        SCOPED_TRACE(testing::Message() << before.size() << " to " << after.size() << " bytes");
        { std::ofstream(path, std::ios::binary) << before; }
        forgetCachedFiles();
        const std::shared_ptr<const StoredFile> old = cachedFile(path, FileReading::Whole);
        ASSERT_NE(old, nullptr);
        ASSERT_TRUE(old->held().has_value());
        EXPECT_EQ(*old->held(), before);

        const int descriptor = open(path.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(write(descriptor, after.data(), after.size()), static_cast<ssize_t>(after.size()));
        close(descriptor);
        forgetCachedFiles();  // the clock may be too coarse to tell the two apart by their times

        const std::shared_ptr<const StoredFile> now = cachedFile(path, FileReading::Whole);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->held(), std::optional<std::string_view>(after));
        EXPECT_EQ(now->bytesAt(0, after.size()), std::optional<std::string_view>(after));
        EXPECT_EQ(old->held(), std::optional<std::string_view>(before));
    }
}

}  // namespace
