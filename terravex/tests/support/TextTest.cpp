/*
 * Covers the text helpers, the rules for key names, byte swapping and the rewriting of files under
 * a lock. The file tests work in temporary folders and rely on the order of events: a rewrite
 * takes the writers' lock, removes stale temporaries, writes one of its own and renames it over
 * the target. A child process and several threads compete for that lock. Errors are read back from
 * global state, so each check follows directly on the call that failed.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/support/Error.h>
#include <terravex/support/Files.h>
#include <terravex/support/Text.h>
#include <testing/Files.h>
#include <unistd.h>

#include <atomic>
#include <numeric>
#include <thread>

namespace {

using testing::ElementsAre;

TEST(Text, CopiesAndAppendsWithinTheBuffer) {
    char buffer[8] = "abcd";
    // The result points at the terminator: of the eight bytes seven hold text, and the w is cut
    // off. Appending to a full buffer changes nothing and gives the same end.
    EXPECT_EQ(CS_strAppendBounded(buffer, "xyzw", sizeof buffer), buffer + 7);
    EXPECT_STREQ(buffer, "abcdxyz");
    EXPECT_EQ(CS_strAppendBounded(buffer, "q", sizeof buffer), buffer + 7);
    // With no room at all the result is null, while room for one byte still takes the terminator.
    EXPECT_EQ(CS_strCopyBounded(buffer, "abc", 0), nullptr);
    EXPECT_EQ(CS_strCopyBounded(buffer, "abc", 1), buffer);
    EXPECT_STREQ(buffer, "");
    CS_strCopyBounded(buffer, "abc", 3);
    EXPECT_STREQ(buffer, "ab");
    char message[256];
    // The limit is the 12 passed and not the size of the array: two characters, nine times n and
    // the terminator.
    CS_strSubstitute(message, 12, "a %s b %d", std::string(20, 'n'));
    EXPECT_STREQ(message, "a nnnnnnnnn");
}

TEST(Text, FillsFixedFieldsAndEscapesMarkup) {
    EXPECT_EQ(CS_strCopyPadded("ab", 5, '.'), "ab...");
    // Padding is taken off the end only, and the point inside the text stays.
    EXPECT_EQ(CS_strCopyUnpadded("ab.c..", '.'), "ab.c");
    EXPECT_EQ(CS_strCopyUnpadded("....", '.'), "");
    EXPECT_EQ(CS_xmlEscape(R"(<a href="x">Tom & Jerry's</a>)"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;");
    EXPECT_EQ(CS_wcsTrim(L"\t \u00e9t\u00e9 \r\n"), L"\u00e9t\u00e9");
    EXPECT_EQ(CS_wcsTrim(L" \t"), L"");
    for (const char c : std::string_view("09afAF")) EXPECT_TRUE(CS_isHexDigit(c)) << c;
    // These are the neighbours of the accepted ranges in ASCII, such as the slash before 0 and the
    // colon after 9.
    for (const char c : std::string_view("gG/:@`")) EXPECT_FALSE(CS_isHexDigit(c)) << c;
}

TEST(Text, CollatesAsTheDictionariesAreSorted) {
    EXPECT_LT(CS_strCmpNoCase("abc", "ABD"), 0);
    // The underscore sorts before letters because they are compared in lower case: 95 is less than
    // 97 for a, but more than 65 for A. Folding to upper case would change the order of sorted
    // keys.
    EXPECT_LT(CS_strCmpNoCase("A_B", "AAB"), 0);
    // Bytes above 127 compare as negative and come before ASCII.
    EXPECT_LT(CS_strCmpNoCase("\xe9t\xe9", "A"), 0);
    EXPECT_EQ(CS_strCmpNoCase("Zone", "zONE"), 0);
    EXPECT_EQ(CS_strCmpNoCaseN("abcX", "ABCY", 3), 0);
    EXPECT_EQ(CS_strCmpNoCaseN("abcX", "ABCY", 0), 0);
    const std::string_view text = "Lambert Conformal";
    EXPECT_EQ(CS_strFindNoCase(text, "CONF"), text.data() + 8);
    // An empty pattern is not found, unlike with strstr.
    EXPECT_EQ(CS_strFindNoCase(text, ""), nullptr);
    EXPECT_EQ(CS_strFindNoCase("ab", "abc"), nullptr);
}

TEST(Text, TrimsAndSplitsAtBlanksOnly) {
    EXPECT_EQ(CS_trimSpaces("  a \t\t b  "), "a b");
    // A run of blanks shrinks to its first character, so a tab that comes first is kept.
    EXPECT_EQ(CS_trimSpaces("a\t b"), "a\tb");
    EXPECT_EQ(CS_trimSpaces(" \t "), "");
    // The count is a limit, and words beyond it are dropped.
    EXPECT_THAT(CS_splitWords("one two three", 2), ElementsAre("one", "two"));
    EXPECT_THAT(CS_splitWords("one\ttwo", 5), ElementsAre("one\ttwo"));
    EXPECT_THAT(CS_splitWords("one two", 0), testing::IsEmpty());
}

TEST(Text, GivesTheSignificantDigitsOfAnyCount) {
    // The digits stand behind a decimal point: -250 is -0.25 times 10^3, hence exponent 3. Too
    // small a value gives zeros, and a NaN gives its name with exponent -99.
    const struct {
        double value;
        int count;
        const char* digits;
        int exponent;
        bool negative;
    } cases[] = {
        {-250.0, 2, "25", 3, true},
        {1234.5, 3, "123", 4, false},
        {1e-40, 4, "0000", 0, false},
        {std::nan(""), 3, "NaN", -99, true},
        {1.0 / 3, 30, "333333333333333314829616256247", 0, false},
    };
    for (const auto& [value, count, digits, exponent, negative] : cases) {
        const DecimalDigits result = CS_digitsAndExponent(value, count);
        EXPECT_EQ(result.digits, digits) << value;
        EXPECT_EQ(result.exponent, exponent) << value;
        EXPECT_EQ(result.negative, negative) << value;
    }
}

TEST(KeyNames, FollowTheRulesOfTheDictionaries) {
    // Blanks and brackets around a name are stripped before the rules apply. A name has at most 23
    // characters, cannot consist of digits alone and holds the unique character, normally a colon,
    // at most once.
    const struct {
        const char* name;
        const char* normal;  // null when it is refused
        Error error = Error::InvalidKeyName;
    } cases[] = {
        {" (ABC) ", "ABC"},
        {"[NAD83:ME]", "NAD83:ME"},
        {"12ABC", "12ABC"},
        {":ABC", ":ABC"},
        {"ABCDEFGHIJKLMNOPQRSTUVW", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"A_b-$.;~/ c", "A_b-$.;~/ c"},
        {"A::B", nullptr},
        {"1234", nullptr},
        {"AB  XY", nullptr, Error::DoubleBlank},
        {"AB\tXY", nullptr},
        {"AB#XY", nullptr},
        {"ABCDEFGHIJKLMNOPQRSTUVWX", nullptr},
        {"  ", nullptr},
        {"[]", nullptr},
        {"-ABC", nullptr},
    };
    for (const auto& [name, normal, error] : cases) {
        const std::optional<std::string_view> key = CS_keyNameCheck(name);
        EXPECT_EQ(key.has_value(), normal != nullptr) << name;
        // Both are tested, so that a wrong verdict is reported above without dereferencing an
        // empty result.
        if (key && normal) {
            EXPECT_EQ(*key, normal);
        }
        if (!normal) {
            EXPECT_EQ(CS_lastErrorCode, error) << name;
            // The error carries the name as it was given, before stripping.
            EXPECT_STREQ(CS_errorName, name);
        }
    }
    EXPECT_TRUE(CS_keyNameCheck64(std::string(63, 'L')));

    // Another unique character takes the colon's place, which becomes an ordinary one.
    EXPECT_EQ(CS_uniqueCharSet('#'), ':');
    EXPECT_TRUE(CS_keyNameCheck("AB#XY"));
    EXPECT_TRUE(CS_keyNameCheck("#AB"));
    EXPECT_TRUE(CS_keyNameCheck("A::B"));
    EXPECT_FALSE(CS_keyNameCheck("A#B#C"));
    EXPECT_EQ(CS_uniqueCharSet(':'), '#');
}

TEST(ByteOrder, ReversesEachItemOfTheLayout) {
    unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7};
    // A number repeats the letter after it: two shorts of two bytes each are reversed, and three
    // single bytes stay.
    CS_swapByLayout(bytes, "2s3c");
    EXPECT_THAT(bytes, ElementsAre(2, 1, 4, 3, 5, 6, 7));

    unsigned char record[19];
    std::iota(std::begin(record), std::end(record), 0);
    // The items take 8, 4, 4, 2 and 1 bytes, which makes the 19 of the record. A letter without a
    // number counts once.
    CS_swapByLayout(record, "dlfs1c");
    EXPECT_THAT(record, ElementsAre(7, 6, 5, 4, 3, 2, 1, 0, 11, 10, 9, 8, 15, 14, 13, 12, 17, 16, 18));
}

TEST(TemporaryFiles, AreNamedForTheirWriterAndNeverRepeat) {
    const test::TempDir folder;
    const std::string directory = folder.path().string() + "/";
    const std::string prefix = directory + "DEL_ME.$" + std::to_string(getpid()) + ".";
    const std::string first = CS_tempFileName(directory), second = CS_tempFileName(directory);
    EXPECT_TRUE(first.starts_with(prefix)) << first;
    EXPECT_NE(first, second);

    // Hundreds of leftovers of the older form stop nothing.
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) test::writeFile(folder / (std::string("DEL_ME.$") + a + b), "");
    }
    EXPECT_EQ(rewriteFile(directory + "file", "new"), 0);
    EXPECT_EQ(test::readFile(folder / "file"), "new");

    // A failed rewrite names its cause.
    EXPECT_EQ(rewriteFile(directory + "absent/file", "new"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::TemporaryFile);
    test::writeFile(folder / "directory" / "inside", "kept");
    // A file cannot be renamed over a directory, so here the temporary is written and the last
    // step fails.
    EXPECT_EQ(rewriteFile(directory + "directory", "new"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::RenameFailed);
    EXPECT_STREQ(CS_errorName, (directory + "directory").c_str());
}

// Holds the writers' lock of the folder in a child process until the returned descriptor is written to.
pid_t holdLockElsewhere(const std::string& folder, int& release) {
    // One pipe tells the parent whether the lock was taken, the other keeps the child waiting with
    // it.
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // The child must close its own copy of the writing end, or its read below would never see
        // the end of file when the parent closes the other copy.
        close(toChild[1]);
        const WriterLock lock(folder);
        char byte = lock ? 'y' : 'n';
        // Closing the descriptor in the parent is enough: read then returns 0, which is no error.
        // _exit skips the destructors and exit handlers that the child shares with the test
        // program, and the lock ends with the process.
        if (write(fromChild[1], &byte, 1) != 1 || read(toChild[0], &byte, 1) < 0) _exit(1);
        _exit(0);
    }
    char byte = 0;
    close(toChild[0]);
    close(fromChild[1]);
    // Waits for the child's answer, so the lock is held by the time the function returns. A child
    // that dies first gives an end of file, as the parent has closed its writing end.
    const bool isHeld = read(fromChild[0], &byte, 1) == 1 && byte == 'y';
    close(fromChild[0]);
    // The caller owns this descriptor and has to close it and wait for the child.
    release = toChild[1];
    return isHeld ? child : -1;
}

// Under the lock no writer of the present form can be at work, whatever its process number: one of another host or
// namespace may carry the number of a live process here, or of this one.
TEST(TemporaryFiles, OfThePresentFormAreRemovedUnderTheLock) {
    const test::TempDir folder;
    namespace fs = std::filesystem;
    const std::string directory = folder.path().string() + "/";
    // Both names have the present form; one carries this process's number, the other that of
    // process 1, which is always alive.
    const std::string mine = "DEL_ME.$" + std::to_string(getpid()) + ".7", living = "DEL_ME.$1.0";
    const std::string oldForm = "DEL_ME.$AB", recentOldForm = "DEL_ME.$AC", other = "DEL_ME.$x.1";
    for (const std::string& name : {mine, living, oldForm, recentOldForm, other}) test::writeFile(folder / name, "");
    // Names of the old form are judged by age: this one, two hours old, must go, while the fresh
    // one stays. The name with x for a number has neither form and stays too.
    fs::last_write_time(folder / oldForm, fs::file_time_type::clock::now() - std::chrono::hours(2));
    const auto left = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    };

    // While another process holds the lock nothing is removed, and a rewrite gives up with the file's error.
    int release = -1;
    const pid_t holder = holdLockElsewhere(directory, release);
    ASSERT_GT(holder, 0);
    // A short patience lets the refused rewrite return soon. It is a global setting, raised again
    // below before the rewrite that must succeed.
    setWriterLockPatience(std::chrono::milliseconds(50));
    CS_removeStaleTemporaries(directory);
    EXPECT_EQ(rewriteFile(directory + "file", "new"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::FileOpen);
    EXPECT_STREQ(CS_errorName, (directory + "file").c_str());
    setWriterLockPatience(std::chrono::seconds(10));
    EXPECT_THAT(left(), testing::Contains(mine));
    close(release);
    // The child must have ended before the next rewrite, since its lock lasts as long as it does.
    waitpid(holder, nullptr, 0);

    // No separate removal is called here: the rewrite clears the stale temporaries itself once it
    // has the lock.
    EXPECT_EQ(rewriteFile(directory + "file", "new"), 0);
    std::vector<std::string> expected = {recentOldForm, other, "file"};
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::ranges::sort(expected);
    EXPECT_EQ(left(), expected) << "and the lock file goes with its holder";
}

TEST(WriterLockThread, KeepsTheChangesOfEveryThread) {
    const test::TempDir folder;
    const std::string counter = folder.path().string() + "/counter";
    ASSERT_EQ(rewriteFile(counter, "0"), 0);
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    // Counted by all threads at once, hence atomic.
    std::atomic<int> failures = 0;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                // The lock spans reading and writing. If it covered the rewrite alone, two threads
                // could both read 7 and both write 8, and one change would be lost.
                const WriterLock lock(counter);
                const std::optional<std::string> text = readWholeFile(counter);
                // The rewrite takes again the lock that this thread holds.
                if (!lock || !text || rewriteFile(counter, std::to_string(std::stoi(*text) + 1)) != 0) ++failures;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    // Four threads adding 50 each must leave exactly 200.
    EXPECT_EQ(test::readFile(std::filesystem::path(counter)), std::to_string(kThreads * kEach));
}

}  // namespace
