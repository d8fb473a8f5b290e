/*
 * Writes category dictionary files byte by byte, runs the category functions on them, and compares
 * the returned lists and the resulting files with expected bytes. The dictionary calls share one
 * live list, which is filled from the system file and, once a user directory is set, the user
 * file; a put or delete merges it with what the files hold by then. A test that changes a file
 * directly must therefore release the list if the next call is to read that file afresh, or load
 * it first if the change is to pass for another writer's. The last tests compile text sources into
 * the same format and read the output back.
 */
#include <common/Format.h>
#include <gmock/gmock.h>
#include <terravex/support/Files.h>

#include <future>
#include <thread>

#include "ScratchDictionaries.h"
#include "WriterProcesses.h"

namespace {

using testing::ElementsAre;
namespace fs = std::filesystem;

// Pointer to member that tells the live item functions which of a category's two lists to work on.
constexpr CategoryList kSystems = &cs_Category_::systems;

std::string slot(std::string_view text) { return CS_strCopyPadded(text, kKeySize, '\0'); }

std::string number(std::uint32_t value) {
    std::string bytes;
    appendNumber(bytes, value);
    return bytes;
}

// A block as the format lays it out, with `vertical` names behind the count slot unless it is an older one.
std::string block(std::string_view name, const std::vector<std::string>& systems,
                  const std::optional<std::vector<std::string>>& vertical) {
    // The second number counts the slots that follow. The older form has the names and two
    // fillers, so 2 names give 4. The newer form adds a filler, the count slot and a closing
    // filler to both lists, so 1 system and 1 vertical name give 1 + 1 + 3 = 5.
    std::string bytes = CS_strCopyPadded(name, cs_Category_::kNameSize, '\0') + number(systems.size());
    const std::size_t verticalCount = vertical ? vertical->size() : 0;
    bytes += number(systems.size() + (vertical ? verticalCount + 3 : 2));
    for (const std::string& system : systems) bytes += slot(system);
    bytes += slot("<unused>");
    if (!vertical) return bytes + slot("<unused>");
    // The vertical count takes a slot of its own: 4 bytes of number and 20 zero bytes.
    bytes += number(verticalCount) + std::string(20, '\0');
    for (const std::string& system : *vertical) bytes += slot(system);
    return bytes + slot("<unused>");
}

const std::string kMagic = number(0x3372ed6c);

// Releases the live list before and after each test. The list outlives a fixture, so names loaded
// from one test's directories would otherwise show up in the next.
class Category : public ScratchDictionaries {
protected:
    Category() { CS_ctLiveListRelease(); }
    ~Category() override { CS_ctLiveListRelease(); }

    // The user file takes part only after useUserDirectory(); before that, changes go to the
    // system file.
    const fs::path systemFile = systemDirectory / "Category.CSD", userFile = userDirectory / "Category.CSD";
};

TEST_F(Category, ReadsBlocksOfEitherAgeAndStopsAtWhatIsCut) {
    std::vector<std::string> many;
    // 256 names need more than one byte of the count, so a reader or writer that kept only the low
    // byte would see 0.
    for (int i = 0; i < 256; ++i) many.push_back("V" + std::to_string(i));
    test::writeFile(systemFile, kMagic + block("Old", {"A", "B"}, std::nullopt) + block("New", {"C"}, many) +
                                    std::string(100, '\0'));
    std::vector<cs_Category_> all;
    // The 100 zero bytes at the end are no whole block. They end the reading without failing it,
    // and the two blocks before them still count.
    ASSERT_EQ(CS_ctDictGetAll(all), 2);
    EXPECT_EQ(all[0].systems.names, (std::vector<std::string>{"A", "B"}));
    // base is the number of leading names that come from the system file. Here that is both of
    // them.
    EXPECT_EQ(all[0].systems.base, 2U);
    EXPECT_TRUE(all[0].verticalSystems.names.empty());
    EXPECT_EQ(all[1].verticalSystems.names, many);

    std::string written;
    CS_ctWrite(written, all[1]);
    EXPECT_EQ(written, block("New", {"C"}, many));

    // A count beyond the bytes that follow is refused before anything is made of it.
    for (const std::uint32_t count : {7U, 0xffffffffU}) {
        // By its own total this block has 2 + 1 + 3 = 6 slots, so a count of 7 is just one too
        // many. 0xffffffff covers the other end, where adding to the count in 32 bits would wrap
        // round to a small number.
        std::string cut = block("Cut", {"A", "B"}, std::vector<std::string>{"V"});
        cut.replace(cs_Category_::kNameSize, 4, number(count));
        std::string_view rest = cut;
        cs_Category_ category;
        EXPECT_EQ(CS_ctRead(rest, category), -1);
        EXPECT_EQ(CS_lastErrorCode, Error::InputOutput);
    }
    std::string cut = block("Cut", {"A"}, std::vector<std::string>{"V"});
    // The vertical count lies behind the name field, the two 4-byte numbers, and the slots of "A"
    // and its filler, hence kNameSize + 8 + 2 * kKeySize.
    cut.replace(cs_Category_::kNameSize + 8 + 2 * kKeySize, 4, number(0xffffffff));
    std::string_view rest = cut;
    cs_Category_ category;
    EXPECT_EQ(CS_ctRead(rest, category), -1);

    // A name as long as its field leaves no room for a closing zero. Reading must still succeed
    // and give one character less, not run on into the counts.
    std::string unterminated = block(std::string(cs_Category_::kNameSize, 'N'), {"A"}, std::nullopt);
    rest = unterminated;
    EXPECT_EQ(CS_ctRead(rest, category), 1);
    EXPECT_EQ(category.name.size(), cs_Category_::kNameSize - 1);
}

TEST_F(Category, KeepsTheUsersAdditionsApartFromTheDistribution) {
    test::writeFile(systemFile, kMagic + block("Europe", {"UTM84-33N", "LL84"}, std::vector<std::string>{}));
    const std::string shipped = test::readFile(systemFile);
    useUserDirectory();

    std::unique_ptr<cs_Category_> europe = CS_ctDictGet("europe");
    ASSERT_TRUE(europe);
    EXPECT_TRUE(europe->isProtected);
    // Names are compared without regard to case, so the lower-case form counts as present. The
    // blanks around " MINE " are dropped before it is stored.
    EXPECT_EQ(europe->systems.add("utm84-33n"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryHasName);
    ASSERT_EQ(europe->systems.add(" MINE "), 0);
    // A put returns 1 for a category that was already there, 0 for a new one and -1 on failure.
    // Only the names behind the distribution's two reach the user file.
    EXPECT_EQ(CS_ctDictPut(*europe), 1);
    EXPECT_EQ(test::readFile(userFile), kMagic + block("Europe", {"MINE"}, std::vector<std::string>{}));
    EXPECT_EQ(test::readFile(systemFile), shipped);

    // Without this release the next get would be answered from the live list, and the merge of the
    // two files would go untested.
    CS_ctLiveListRelease();
    europe = CS_ctDictGet("Europe");
    EXPECT_THAT(europe->systems.names, ElementsAre("UTM84-33N", "LL84", "MINE"));
    // The distribution supplied 2 names, so index 1 is still fixed and index 2, "MINE", is the
    // first that the user may change.
    EXPECT_EQ(CS_ctItemChangeable("Europe", kSystems, 1), 0);
    EXPECT_EQ(CS_ctItemChangeable("Europe", kSystems, 2), 1);

    // Removing a shipped name changes the distribution part, which is refused whole.
    EXPECT_EQ(europe->systems.remove("Absent"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryLacksName);
    EXPECT_STREQ(CS_errorName, "Absent");
    ASSERT_EQ(europe->systems.remove("LL84"), 0);
    // "OTHER" would be a valid addition by itself. It shares the fate of the removal: the user
    // file below still holds "MINE" alone.
    ASSERT_EQ(europe->systems.add("OTHER"), 0);
    EXPECT_EQ(CS_ctDictPut(*europe), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryProtected);
    EXPECT_EQ(CS_ctDictDelete(*europe), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryProtected);
    EXPECT_EQ(test::readFile(userFile), kMagic + block("Europe", {"MINE"}, std::vector<std::string>{}));

    EXPECT_EQ(CS_ctDictPut(cs_Category_{"Own", false, {{"A::B"}}, {}}), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument2);
    cs_Category_ own{"Own", false, {{"A"}}, {}};
    // The result 0 also shows that the refused put above left no "Own" behind, since a second put
    // of an existing category returns 1.
    EXPECT_EQ(CS_ctDictPut(own), 0);
    std::vector<cs_Category_> all;
    ASSERT_EQ(CS_ctDictGetAll(all), 2);
    EXPECT_EQ(all[1].name, "Own");
    EXPECT_EQ(CS_ctDictDelete(own), 0);
    EXPECT_EQ(CS_ctDictGet("Own"), nullptr);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryNotFound);
}

TEST_F(Category, ForgetsTheDirectoryBefore) {
    test::writeFile(systemFile, kMagic + block("Old", {"A"}, std::vector<std::string>{}));
    // Loads the live list from the first directory. If the change of directory kept it, the put
    // below would write "Old" into the other directory's file as well.
    ASSERT_TRUE(CS_ctDictGet("Old"));
    const fs::path other = folder / "other";
    fs::create_directories(other);
    createEmptyDictionaries(other);
    ASSERT_EQ(CS_dictionaryDirSet(other.c_str()), 0);
    EXPECT_EQ(CS_ctDictPut(cs_Category_{"Added", false, {{"B"}}, {}}), 0);
    EXPECT_EQ(test::readFile(other / "Category.CSD"), kMagic + block("Added", {"B"}, std::vector<std::string>{}));
    EXPECT_EQ(CS_ctDictGet("Old"), nullptr);
}

TEST_F(Category, NeverOverwritesAFileItCouldNotRead) {
    const cs_Category_ own{"Own", false, {{"A"}}, {}};
    // One content is shorter than the 4-byte magic number, the other is long enough but starts
    // with different bytes. Both must survive a put, because writing from an empty list would
    // destroy them.
    for (const std::string& content : {std::string("\x6c\xed\x72"), std::string("not a category file")}) {
        test::writeFile(systemFile, content);
        CS_ctLiveListRelease();
        EXPECT_EQ(CS_ctDictPut(own), -1);
        EXPECT_NE(CS_lastErrorCode, Error::None);
        EXPECT_EQ(test::readFile(systemFile), content);
    }

    const std::string readOnly = kMagic + block("Shipped", {"A"}, std::nullopt);
    test::writeFile(systemFile, readOnly);
    // The content is valid this time, but the file is not writable. The directory still is, so
    // replacing the file by renaming would be possible; the put has to refuse that too.
    fs::permissions(systemFile, fs::perms::owner_read | fs::perms::group_read);
    CS_ctLiveListRelease();
    EXPECT_EQ(CS_ctDictPut(own), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryDictionaryOpen);
    EXPECT_EQ(test::readFile(systemFile), readOnly);
}

TEST_F(Category, EditsTheLiveListWithoutWriting) {
    test::writeFile(systemFile, kMagic + block("Shipped", {"A", "B"}, std::vector<std::string>{"V"}));
    const std::string shipped = test::readFile(systemFile);
    useUserDirectory();

    EXPECT_EQ(CS_ctLiveExists("shipped"), 1);
    EXPECT_EQ(CS_ctLiveExists("Absent"), 0);
    ASSERT_EQ(CS_ctLiveCreate("Mine"), 0);
    // New categories go behind the loaded ones: "Shipped" is at 0 and "Mine" at 1, so 2 is past
    // the end and gives null.
    EXPECT_STREQ(CS_ctLiveNameAt(1), "Mine");
    EXPECT_EQ(CS_ctLiveNameAt(2), nullptr);
    EXPECT_EQ(CS_ctLiveCreate(""), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument1);

    // Index 0 of an empty list may be changed; nothing else past the end.
    EXPECT_EQ(CS_ctItemChangeable("Mine", kSystems, 0), 1);
    EXPECT_EQ(CS_ctItemChangeable("Mine", kSystems, 1), -1);
    EXPECT_EQ(CS_ctLiveItemReplace("Mine", kSystems, 0, "X"), -1);
    EXPECT_EQ(CS_ctLiveItemRemoveAt("Mine", kSystems, 0), -1);
    // The list goes from P, Q, R to P, S, R by the replacement, which strips blanks and brackets
    // from " [S] ", and then to S, R by the removal at 0. The refused "q" and "A::B" leave no
    // trace in it.
    for (const char* name : {"P", "Q", "R"}) ASSERT_EQ(CS_ctLiveItemAdd("Mine", kSystems, name), 0);
    EXPECT_EQ(CS_ctLiveItemAdd("Mine", kSystems, "q"), -1);
    EXPECT_EQ(CS_ctLiveItemReplace("Mine", kSystems, 1, " [S] "), 0);
    EXPECT_EQ(CS_ctLiveItemReplace("Mine", kSystems, 1, "A::B"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument3);
    EXPECT_EQ(CS_ctLiveItemRemoveAt("Mine", kSystems, 0), 0);
    EXPECT_EQ(CS_ctLiveItemCount("Mine", kSystems), 2);
    EXPECT_STREQ(CS_ctLiveItemAt("Mine", kSystems, 0), "S");
    EXPECT_EQ(CS_ctLiveItemAt("Mine", kSystems, 2), nullptr);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument2);
    EXPECT_EQ(CS_ctLiveItemsClear("Mine", kSystems), 0);
    EXPECT_EQ(CS_ctLiveItemCount("Mine", kSystems), 0);
    EXPECT_EQ(CS_ctLiveItemCount("Absent", kSystems), -1);
    // None of the edits above may reach the disk: the system file keeps its bytes and no user file
    // comes into being.
    EXPECT_EQ(test::readFile(systemFile), shipped);
    EXPECT_FALSE(fs::exists(userFile));
}

TEST_F(Category, LetsTheUserEditOnlyBehindTheDistributionsNames) {
    test::writeFile(systemFile, kMagic + block("Shipped", {"A", "B"}, std::vector<std::string>{"V"}));
    useUserDirectory();
    ASSERT_EQ(CS_ctLiveCreate("Mine"), 0);
    constexpr CategoryList kVertical = &cs_Category_::verticalSystems;
    EXPECT_EQ(CS_ctLiveItemCount("Shipped", kVertical), 1);
    // "Shipped" has 2 fixed systems and 1 fixed vertical name. Replacing, removing or clearing
    // fails as soon as it touches one of these, while index 2, added by the user, can be replaced
    // and removed.
    EXPECT_EQ(CS_ctLiveItemReplace("Shipped", kSystems, 0, "Z"), -1);
    EXPECT_EQ(CS_ctLiveItemRemoveAt("Shipped", kSystems, 1), -1);
    EXPECT_EQ(CS_ctLiveItemsClear("Shipped", kVertical), -1);
    ASSERT_EQ(CS_ctLiveItemAdd("Shipped", kSystems, "C"), 0);
    EXPECT_EQ(CS_ctLiveItemReplace("Shipped", kSystems, 2, "D"), 0);
    EXPECT_EQ(CS_ctLiveItemRemoveAt("Shipped", kSystems, 2), 0);
    EXPECT_EQ(CS_ctLiveItemCount("Shipped", kSystems), 2);
    EXPECT_EQ(CS_ctLiveRename("Shipped", "Renamed"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryProtected);

    EXPECT_EQ(CS_ctLiveRenameAt(1, "Ours"), 0);
    EXPECT_EQ(CS_ctLiveExists("Ours"), 1);
    EXPECT_EQ(CS_ctLiveRenameAt(2, "Other"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument2);
    EXPECT_EQ(CS_ctLiveRename("Ours", ""), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::Argument2);
    EXPECT_EQ(CS_ctLiveRename("Absent", "Other"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryNotFound);

    // Another file name drops every edit.
    ASSERT_EQ(CS_ctFileNameSet("Other.CSD"), 0);
    // No file of the new name exists, so the lookup fails with -1 instead of answering 0 for "not
    // there". After the old name is set again, the list is read anew and lacks "Ours".
    EXPECT_EQ(CS_ctLiveExists("Ours"), -1);
    EXPECT_EQ(CS_ctFileNameSet(""), -1);
    ASSERT_EQ(CS_ctFileNameSet("Category.CSD"), 0);
    EXPECT_EQ(CS_ctLiveExists("Ours"), 0);
}

// Another writer's change, made while this process holds the file's content in its live list.
TEST_F(Category, WritesItsChangesOverThoseThatAnotherWriterMadeMeanwhile) {
    test::writeFile(systemFile, kMagic + block("Shared", {"A", "B", "C"}, std::vector<std::string>{}) +
                                    block("Gone", {"X"}, std::nullopt) + block("Kept", {"K"}, std::nullopt));
    // The get has to come before the other writer's file is created. It fixes A, B, C as the state
    // against which both sides' changes are measured.
    std::unique_ptr<cs_Category_> shared = CS_ctDictGet("Shared");
    ASSERT_TRUE(shared);
    ASSERT_EQ(createCategoryFile(systemFile, {{"Shared", false, {{"A", "C", "D"}}, {{"V"}}},
                                              {"Kept", false, {{"K"}}, {}},
                                              {"Theirs", false, {{"T"}}, {}}}),
              0);

    // An edit of the live list alone is written with the next change, as it was before.
    ASSERT_EQ(CS_ctLiveItemAdd("Kept", kSystems, "L"), 0);
    // This side turns A, B, C into A, B, E; the other made it A, C, D. A removal by either side
    // holds, so B and C go. This side's names come first and the other's additions follow: A, E,
    // D.
    ASSERT_EQ(shared->systems.remove("C"), 0);
    ASSERT_EQ(shared->systems.add("E"), 0);
    EXPECT_EQ(CS_ctDictPut(*shared), 1);
    std::vector<cs_Category_> all;
    // "Gone" was dropped by the other writer and not touched here, so it stays away. The live list
    // now shows the merged state, not just this process's own.
    ASSERT_EQ(CS_ctDictGetAll(all), 3);
    EXPECT_EQ(all[0].name, "Shared");
    EXPECT_THAT(all[0].systems.names, ElementsAre("A", "E", "D")) << "B went in the other writer, C in this one";
    EXPECT_THAT(all[0].verticalSystems.names, ElementsAre("V"));
    EXPECT_THAT(all[1].systems.names, ElementsAre("K", "L"));
    EXPECT_EQ(all[2].name, "Theirs");
    EXPECT_EQ(test::readFile(systemFile), kMagic + block("Shared", {"A", "E", "D"}, std::vector<std::string>{"V"}) +
                                              block("Kept", {"K", "L"}, std::vector<std::string>{}) +
                                              block("Theirs", {"T"}, std::vector<std::string>{}));

    // A category that the other writer removed comes back when this process puts it.
    const std::unique_ptr<cs_Category_> theirs = CS_ctDictGet("Theirs");
    ASSERT_EQ(createCategoryFile(systemFile, {{"Shared", false, {{"A"}}, {}}, {"Kept", false, {{"K", "M"}}, {}}}), 0);
    // The result is 1 although the file no longer has the category, because the live list still
    // does. The other two were not edited since the last write, so they simply take the file's
    // names, and "L" disappears with the other writer's version.
    EXPECT_EQ(CS_ctDictPut(*theirs), 1);
    ASSERT_EQ(CS_ctDictGetAll(all), 3);
    EXPECT_THAT(all[0].systems.names, ElementsAre("A"));
    EXPECT_THAT(all[1].systems.names, ElementsAre("K", "M"));
    EXPECT_EQ(all[2].name, "Theirs");

    // One that it changed is still removed.
    ASSERT_EQ(createCategoryFile(systemFile, {{"Shared", false, {{"A"}}, {}},
                                              {"Kept", false, {{"K", "M", "N"}}, {}},
                                              {"Theirs", false, {{"T"}}, {}}}),
              0);
    // A delete goes by the name alone; the empty lists passed here do not matter.
    EXPECT_EQ(CS_ctDictDelete(cs_Category_{"Kept", false, {}, {}}), 0);
    ASSERT_EQ(CS_ctDictGetAll(all), 2);
    EXPECT_EQ(all[1].name, "Theirs");
}

TEST_F(Category, KeepsTheNamesThatAnotherWriterAddedToADistributionCategoryThatThisOneEmptied) {
    test::writeFile(systemFile, kMagic + block("Europe", {"A"}, std::nullopt));
    useUserDirectory();
    test::writeFile(userFile, kMagic + block("Europe", {"X"}, std::nullopt));
    // The count loads the live list as A, X before the other writer adds Y. Only then can the
    // removal of index 1 be told apart as a removal of X.
    ASSERT_EQ(CS_ctLiveItemCount("Europe", kSystems), 2);
    ASSERT_EQ(createCategoryFile(userFile, {{"Europe", false, {{"X", "Y"}}, {}}}), 0);
    ASSERT_EQ(CS_ctLiveItemRemoveAt("Europe", kSystems, 1), 0);
    // Putting "Own" also writes the pending removal in "Europe". X goes and Y, unknown to this
    // process until now, is kept.
    EXPECT_EQ(CS_ctDictPut(cs_Category_{"Own", false, {{"B"}}, {}}), 0);
    EXPECT_EQ(test::readFile(userFile), kMagic + block("Europe", {"Y"}, std::vector<std::string>{}) +
                                            block("Own", {"B"}, std::vector<std::string>{}));
    EXPECT_THAT(CS_ctDictGet("Europe")->systems.names, ElementsAre("A", "Y"));

    // Without names of another writer, a distribution category that the user emptied leaves the file.
    ASSERT_EQ(CS_ctLiveItemRemoveAt("Europe", kSystems, 1), 0);
    // Index 1 was Y, the last name of the user's in "Europe". With "Own" deleted as well, nothing
    // but the magic number remains.
    EXPECT_EQ(CS_ctDictDelete(cs_Category_{"Own", false, {}, {}}), 0);
    EXPECT_EQ(test::readFile(userFile), kMagic);
}

TEST_F(Category, KeepsAChangeThatItCouldNotWriteWhileAnotherWriterHeldTheLock) {
    test::writeFile(systemFile, kMagic);
    std::promise<void> held, done;
    // Holds the lock until `done` is set. Up to the join the checks must be EXPECT, not ASSERT: an
    // early return would destroy a thread that is still joinable, which ends the process.
    std::thread holder([&] {
        const WriterLock lock(systemFile);
        held.set_value();
        done.get_future().wait();
    });
    held.get_future().wait();
    // Keeps the wait for the lock short, since the holder does not let go until the put has
    // failed.
    setWriterLockPatience(std::chrono::milliseconds(50));
    EXPECT_EQ(CS_ctDictPut(cs_Category_{"First", false, {{"A"}}, {}}), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryDictionaryOpen);
    EXPECT_EQ(CS_ctLiveExists("First"), 1) << "the live list keeps the change";
    // The missing category is reported as such, not as a failure to get the lock.
    EXPECT_EQ(CS_ctDictDelete(cs_Category_{"Other", false, {}, {}}), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CategoryNotFound);
    setWriterLockPatience(std::chrono::seconds(10));
    done.set_value();
    holder.join();
    EXPECT_EQ(test::readFile(systemFile), kMagic);

    // Writes both categories: "First" was still waiting in the live list from the failed put.
    EXPECT_EQ(CS_ctDictPut(cs_Category_{"Second", false, {{"B"}}, {}}), 0);
    EXPECT_EQ(test::readFile(systemFile), kMagic + block("First", {"A"}, std::vector<std::string>{}) +
                                              block("Second", {"B"}, std::vector<std::string>{}));
}

TEST_F(Category, KeepsEveryChangeOfWritersInSeveralProcesses) {
    constexpr int kWriters = 4, kEach = 30;
    const auto name = [](int writer, int i) { return "W" + std::to_string(writer) + "_" + std::to_string(i); };
    for (const bool isUser : {false, true}) {
        test::writeFile(systemFile, kMagic + block("Shared", {"BASE1", "BASE2"}, std::vector<std::string>{}));
        // Drops what the round before loaded, so that the new round starts from the file just
        // written.
        CS_ctLiveListRelease();
        if (isUser) useUserDirectory();
        expectWritersInProcessesSucceed(kWriters, [&](int writer) {
            int failures = CS_ctDictPut(cs_Category_{"Own" + std::to_string(writer), false, {{"X"}}, {}}) != 0;
            for (int i = 0; i < kEach; ++i) {
                std::unique_ptr<cs_Category_> shared = CS_ctDictGet("Shared");
                failures += !shared || shared->systems.add(name(writer, i)) != 0 || CS_ctDictPut(*shared) != 1;
                // At i = 2, 5, ... 29 the name added just before is removed again, so each writer
                // adds 30 names, takes away 10 and leaves 20.
                if (i % 3 != 2) continue;
                shared = CS_ctDictGet("Shared");
                failures += !shared || shared->systems.remove(name(writer, i - 1)) != 0 || CS_ctDictPut(*shared) != 1;
            }
            // Writers 0 and 2 delete their own category, so "Own1" and "Own3" remain beside
            // "Shared".
            if (writer % 2 == 0)
                failures += CS_ctDictDelete(cs_Category_{"Own" + std::to_string(writer), false, {}, {}}) != 0;
            return failures;
        });
        std::vector<std::string> expected = {"BASE1", "BASE2"}, categories = {"Shared"};
        for (int writer = 0; writer < kWriters; ++writer) {
            for (int i = 0; i < kEach; ++i)
                if (i % 3 != 1) expected.push_back(name(writer, i));
            if (writer % 2 == 1) categories.push_back("Own" + std::to_string(writer));
        }
        // Makes the check read the files rather than a list that this process still holds.
        CS_ctLiveListRelease();
        std::vector<cs_Category_> all;
        ASSERT_GE(CS_ctDictGetAll(all), 0);
        std::vector<std::string> names, stored;
        for (const cs_Category_& category : all) names.push_back(category.name);
        stored = all.at(0).systems.names;
        // The order depends on how the processes took turns, so both sides are sorted before they
        // are compared.
        std::ranges::sort(names);
        std::ranges::sort(categories);
        std::ranges::sort(stored);
        std::ranges::sort(expected);
        EXPECT_EQ(names, categories);
        EXPECT_EQ(stored, expected);
        // In the user round only the 2 names of the system file are fixed. Otherwise everything is
        // in the system file, 2 + 4 * 20 = 82 names.
        EXPECT_EQ(all[0].systems.base, isUser ? 2U : expected.size());
        // Neither temporary files nor the lock file may be left once the writers are done.
        for (const auto& entry : fs::directory_iterator(isUser ? userDirectory : systemDirectory)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("DEL_ME")) << entry.path();
            EXPECT_NE(entry.path().filename(), "Terravex.lock");
        }
    }
}

class CategoryCompile : public Category {
protected:
    // The messages, and the number of errors.
    std::pair<std::vector<std::string>, int> compile(const std::string& source, bool withDictionary = true,
                                                     bool stopAtFirst = false) {
        test::writeFile(folder / "source.txt", source);
        std::vector<std::string> messages;
        // An empty dictionary path turns off the check of names against the coordinate systems.
        // The callback's result tells the compiler whether to stop, so it stores the message first
        // and then returns stopAtFirst.
        const int errors = CategoryCompiler(
            folder / "source.txt", folder / "out.CSD", withDictionary ? systemDirectory / "Coordsys.CSD" : "", "",
            [&](const std::string& message) { return messages.push_back(message), stopAtFirst; });
        return {messages, errors};
    }

    std::vector<cs_Category_> output() {
        const std::string bytes = test::readFile(folder / "out.CSD");
        EXPECT_TRUE(bytes.starts_with(kMagic));
        std::string_view rest = std::string_view(bytes).substr(4);
        std::vector<cs_Category_> categories;
        // The same object is used for each block, so this relies on CS_ctRead replacing the lists
        // instead of adding to them.
        for (cs_Category_ category; CS_ctRead(rest, category) == 1;) categories.push_back(category);
        return categories;
    }
};

TEST_F(CategoryCompile, ReportsEachFaultyLineAndWritesTheRest) {
    const auto [messages, errors] = compile(
        "LOOSE = outside\n"
        "[US] ; a comment\n"
        "A1 = first\r\n"
        "a1 = again\n"
        "V1 == vertical ;; kept\n"
        "[X]\n"
        "[" +
            std::string(64, 'c') + "]\n" + std::string(600, 'z') + "\n",
        false);
    EXPECT_EQ(errors, 6);
    EXPECT_THAT(messages,
                ElementsAre("Item name detected outside of category at line 1 (LOOSE = outside).",
                            "Addition of item name (a1) at line 4 failed.", "Invalid format detected ([X]) at line 6.",
                            "Invalid format detected ([cccccccccccccccc) at line 7.",
                            "Invalid format detected (zzzzzzzzzzzzzzzzz) at line 8.",
                            "Invalid format detected (zzzzzzzzzzzzzzzzz) at line 9."));
    const std::vector<cs_Category_> categories = output();
    ASSERT_EQ(categories.size(), 1U);
    EXPECT_THAT(categories[0].systems.names, ElementsAre("A1"));
    EXPECT_THAT(categories[0].verticalSystems.names, ElementsAre("V1"));
}

TEST_F(CategoryCompile, DropsUnknownAndObsoleteNamesOutsideObsoleteCategories) {
    cs_Csdef_ legacy = makeSystem("OLD-LL", "LL");
    setText(legacy.group, "LEGACY");
    for (const cs_Csdef_& system : {legacy, makeSystem("NEW-LL", "LL")}) ASSERT_EQ(put(system), 0);
    // "GONE" is not in the dictionary and "OLD-LL" belongs to the group LEGACY. Both are left out
    // of "Western" without a message or an error, while the category named "obsolete ones" keeps
    // "OLD-LL".
    const auto [messages, errors] = compile("[Western]\nOLD-LL=\nNEW-LL=\nGONE=\n[obsolete ones]\nOLD-LL=\n");
    EXPECT_EQ(errors, 0);
    EXPECT_THAT(messages, testing::IsEmpty());
    const std::vector<cs_Category_> categories = output();
    ASSERT_EQ(categories.size(), 2U);
    EXPECT_THAT(categories[0].systems.names, ElementsAre("NEW-LL"));
    EXPECT_THAT(categories[1].systems.names, ElementsAre("OLD-LL"));
}

TEST_F(CategoryCompile, LeavesNoOutputThatItCouldNotWriteWhole) {
    test::writeFile(folder / "out.CSD", kMagic + block("OLD", {"LL84"}, std::vector<std::string>()));
    std::pair<std::vector<std::string>, int> result;
    {
        // The 12-byte source still fits under the limit, so only the output fails. The inner scope
        // lifts the limit before the results are checked.
        const test::FileSizeLimit limit(100);
        result = compile("[US]\nLL84 =\n", false);
    }
    EXPECT_EQ(result.second, 1);
    EXPECT_THAT(result.first, ElementsAre("Category file write failure on " + (folder / "out.CSD").string() + "."));
    // The earlier output is gone too, so nobody can take it for the result of this run.
    EXPECT_FALSE(fs::exists(folder / "out.CSD"));
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("DEL_ME"));
}

TEST_F(CategoryCompile, WritesNothingWhenAskedToStop) {
    const auto [messages, errors] = compile("[US]\nbad line\nworse line\n", false, true);
    // The second bad line is never reached, and the valid "[US]" before it is not written either.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(messages.size(), 1U);
    EXPECT_FALSE(fs::exists(folder / "out.CSD"));
    EXPECT_EQ(compile("", true).second, 0);
    // Comes last because it ruins the dictionary. One that cannot be read counts as an error even
    // though the source is valid.
    test::writeFile(systemDirectory / "Coordsys.CSD", "none");
    EXPECT_EQ(compile("[US]\n", true).second, 1);
}

}  // namespace
