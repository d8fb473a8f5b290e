/*
 * Checks the CSV library from the bottom up: splitting a text into fields, cutting a stream into
 * records, quoting, then single records and whole files. Faults come back as codes or in a status
 * object, and the tests also look at what is kept after a fault. The file tests share a fixture
 * whose file object lives through one test, so later steps depend on the records and labels left
 * by earlier ones.
 */
#include <gmock/gmock.h>
#include <terravex/naming/CsvFile.h>

#include <sstream>

namespace {

using enum CsvStatusCode;
using Fields = std::vector<std::wstring>;
using testing::ElementsAre;

// By position: field separator, quote, escape and comment mark. Where escape and quote are the
// same character, a quote is escaped by doubling it.
constexpr wchar_t kBackslashEscape[] = L",\"\\#";

TEST(CsvText, ParsesFieldsAndKeepsThoseBeforeAFault) {
    // A null delimiter string means the defaults. The fields are compared after faults too: those
    // finished before the fault stay, as does the quoted one that stray text follows. Blanks
    // before a field are dropped but those after an unquoted one are kept, and a quote inside an
    // unquoted field is an ordinary character. The last four cases sit on either side of the
    // limits, 10000 characters and 300 fields.
    const struct {
        std::wstring text;
        CsvStatusCode code;
        Fields fields;
        const wchar_t* delimiters = nullptr;
    } cases[] = {
        {L"", Ok, {L""}},
        {L"a,", Ok, {L"a", L""}},
        {L"  a ,\t\"b,\"\"c\" ,d\"e\r", Ok, {L"a ", L"b,\"c", L"d\"e"}},
        {L"\"a\nb\"", Ok, {L"a\nb"}},
        {L"a;b,c", Ok, {L"a", L"b,c"}, L";"},
        {L"\"a\\\"b\\\\\",c", Ok, {L"a\"b\\", L"c"}, kBackslashEscape},
        {L"a,\"b\\", EndInEscape, {L"a"}, kBackslashEscape},
        {L"a,\"b", EndInQuotes, {L"a"}},
        {L"\"a\" b", TextAfterQuotes, {L"a"}},
        {L"a\nb", UnquotedNewLine, {}},
        {std::wstring(10000, L'x'), Ok, {std::wstring(10000, L'x')}},
        {std::wstring(10001, L'x'), FieldTooLong, {}},
        {std::wstring(299, L','), Ok, Fields(300)},
        {std::wstring(300, L','), TooManyFields, Fields(301)},
    };
    for (const auto& [text, code, expected, delimiters] : cases) {
        Fields fields;
        EXPECT_EQ(csvParseRecordText(fields, text, delimiters), code) << text.substr(0, 30);
        EXPECT_EQ(fields, expected);
    }
}

TEST(CsvText, CutsRecordsAtNewLinesOutsideQuotes) {
    // The escaped quote does not close the first field, so the new line after it belongs to the
    // record. In a comment a quote opens nothing, or the comment would swallow the last line. That
    // line has no end, so it is returned but reported as incomplete.
    std::wistringstream stream(L"\"a\\\"\nb\",c\r\n\r\n#\"note\nlast");
    std::wstring text;
    for (const auto& [code, expected] : {std::pair{Ok, L"\"a\\\"\nb\",c"},
                                         {EmptyLine, L""},
                                         {CommentLine, L"#\"note"},
                                         {IncompleteRecord, L"last"},
                                         {EndOfFile, L""}}) {
        EXPECT_EQ(csvReadRecordText(text, stream, kBackslashEscape), code);
        EXPECT_EQ(text, expected);
    }
    // A quote that is not closed would otherwise read the whole stream into one record, so the
    // length is limited.
    std::wistringstream runaway(L'"' + std::wstring(200000, L'\n')), broken(L"a\n");
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(csvReadRecordText(text, runaway), RecordTooLong);
    EXPECT_EQ(csvReadRecordText(text, broken), IncompleteRecord);
}

TEST(CsvText, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(csvQuotedField(L"plain", false), L"plain");
    EXPECT_EQ(csvQuotedField(L"plain", true), L"\"plain\"");
    // The new line becomes a blank, so a written field stays on one line.
    EXPECT_EQ(csvQuotedField(L"a,\"b\"\nc", false), L"\"a,\"\"b\"\" c\"");
    // A text that is already quoted is left alone, blanks around it included, even when quoting is
    // demanded. Quoting it again would make the quotes part of the value.
    EXPECT_EQ(csvQuotedField(L" \"a,b\" ", true), L" \"a,b\" ");
    EXPECT_EQ(csvQuotedField(L"\"", false), L"\"\"\"\"");
    EXPECT_EQ(csvQuotedField(L"  ", true), L"  ");
    // The escape character is itself escaped, or the closing quote would be read as part of the
    // field.
    EXPECT_EQ(csvQuotedField(L"a,\\", false, kBackslashEscape), L"\"a,\\\\\"");

    // Three characters, two written zeros and the literal's own make six bytes, just enough for
    // the quoted text and its end. With five the call must refuse and leave the text usable for
    // the next one.
    char buffer[] = "a,b\0\0";
    EXPECT_FALSE(csvQuoteNarrow(buffer, sizeof buffer - 1));
    EXPECT_TRUE(csvQuoteNarrow(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "\"a,b\"");
}

TEST(CsvText, BlankStringsStayWithinTheirBuffer) {
    // Negative counts give an empty string and counts above 255 give 255 blanks.
    for (const auto& [count, size] : {std::pair{-1, 0}, {3, 3}, {255, 255}, {999, 255}}) {
        EXPECT_EQ(csvBlankString(count), std::string(size, ' '));
        EXPECT_EQ(csvBlankStringWide(count), std::wstring(size, L' '));
    }
}

TEST(CsvRecord, KeepsItsFieldCountWithinItsLimits) {
    // The limits are two and three fields. A fresh record already refuses another one.
    TcsCsvRecord record(2, 3);
    CsvStatus status;
    EXPECT_FALSE(record.appendField(L"d", status));
    EXPECT_EQ(status.code(), TooManyFields);
    // The returned code concerns the text alone, while the status tells whether the field count
    // fits. One field parses well and is kept, though it is too few.
    EXPECT_EQ(record.parseText(L"a", status), Ok);
    EXPECT_EQ(status.code(), TooFewFields);
    EXPECT_TRUE(record.insertField(L"x,y", 0, status));
    // Two fields are left, the minimum, so none may be removed. Position 3 is refused because it
    // lies beyond the end, not because the record is full.
    EXPECT_FALSE(record.removeField(0, status));
    EXPECT_FALSE(record.insertField(L"z", 3, status));
    EXPECT_EQ(status.code(), InvalidFieldNumber);
    EXPECT_EQ(record.toText(), L"\"x,y\",a");
    EXPECT_EQ(record.parseText(L"a,b,c,d", status), Ok);
    EXPECT_EQ(status.code(), TooManyFields);
    EXPECT_NE(record.parseText(L"a,\"b", status), Ok);
    EXPECT_EQ(status.code(), EndInQuotes);
}

struct CsvFile : testing::Test {
    bool read(const std::wstring& text) {
        file.setObjectName(L"Towns");
        std::wistringstream stream(text);
        return file.readFromStream(stream, true, status);
    }

    // Dereferences the field without a test, which holds as long as all records have it; the
    // fixture's file takes records of exactly two fields.
    Fields column(int field) const {
        Fields values;
        for (std::uint32_t record = 0; record < file.recordCount(); ++record)
            values.push_back(*file.recordAt(record).fieldAt(field));
        return values;
    }

    TcsCsvFileBase file{true, 2, 2, L",\"\"#"};
    CsvStatus status;
};

TEST_F(CsvFile, ReadsChangesAndWritesByLabel) {
    ASSERT_TRUE(read(L"Id,Name\n1,Ulm\n# none\n2,ULM\n"));
    std::uint32_t record = 0;
    // The second search goes on behind the record found by the first and ignores case, so it stops
    // at record 1.
    EXPECT_TRUE(file.findRecord(record, L"Name", L"ulm", false) && file.findNextRecord(record, L"Name", L"ulm", false));
    EXPECT_TRUE(file.replaceField(L"Bonn, Beuel", record, L"Name", status));
    EXPECT_FALSE(file.findRecord(record, 1, L"ulm", true));

    std::wostringstream written;
    EXPECT_TRUE(file.writeToStream(written, true, status));
    // The comment is not written back, lines end in a carriage return and a new line, and the
    // field with a comma gains quotes.
    EXPECT_EQ(written.str(), L"Id,Name\r\n1,Ulm\r\n2,\"Bonn, Beuel\"\r\n");

    std::wstring text;
    EXPECT_FALSE(file.getField(text, 1, 2, status));
    EXPECT_EQ(status.reportText(),
              L"Obj: Towns; Line: 2; Field: 2; Reason: Field number provided in request is invalid.");
    // The file still holds records, and labels can be read only ahead of them.
    EXPECT_FALSE(read(L"Id,Name\n"));
    EXPECT_EQ(status.code(), LabelsAfterRecords);
}

TEST_F(CsvFile, EditsRecordsAndLabelsWithinItsLimits) {
    ASSERT_TRUE(read(L"Id,Name\n1,Ulm\n"));
    std::wstring text;
    EXPECT_TRUE(file.getLabel(text, 1, status) && text == L"Name");
    EXPECT_TRUE(file.setLabel(L"Town", 1, status));
    EXPECT_EQ(file.labelIndex(L"Town", status), 1);

    TcsCsvRecord record;
    for (const wchar_t* field : {L"2", L"Bonn"}) record.appendField(field, status);
    EXPECT_TRUE(file.appendRecord(record, status));
    // Leaves one field, too few for the file; the two appended below make three, too many. Neither
    // attempt may add a record, which the counts afterwards confirm.
    record.removeField(1, status);
    EXPECT_FALSE(file.appendRecord(record, status));
    EXPECT_EQ(status.code(), TooFewFields);
    for (const wchar_t* field : {L"Bonn", L"Rhine"}) record.appendField(field, status);
    EXPECT_FALSE(file.appendRecord(record, status));
    EXPECT_EQ(status.code(), TooManyFields);
    EXPECT_EQ(file.recordFieldCount(1), 2);
    EXPECT_EQ(file.recordFieldCount(2), -1);

    EXPECT_TRUE(file.getRecord(record, 1, status));
    EXPECT_EQ(record.toText(), L"2,Bonn");
    EXPECT_FALSE(file.getRecord(record, 2, status));
    EXPECT_EQ(status.code(), InvalidRecordNumber);
    EXPECT_TRUE(file.removeRecord(0, status));
    EXPECT_FALSE(file.removeRecord(1, status));
    EXPECT_EQ(status.code(), InvalidRecordNumber);
    EXPECT_THAT(column(1), ElementsAre(L"Bonn"));

    std::wostringstream written;
    EXPECT_TRUE(file.writeToStream(written, true, status));
    EXPECT_EQ(written.str(), L"Id,Town\r\n2,Bonn\r\n");
    std::wostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(file.writeToStream(broken, false, status));
    EXPECT_EQ(status.code(), IncompleteRecord);
    // Without labels, reading one, changing one and writing them out must all fail.
    file.clearLabels();
    EXPECT_FALSE(file.getLabel(text, 0, status) || file.setLabel(L"Key", 0, status) ||
                 file.writeToStream(written, true, status));
    TcsCsvRecord labels;
    labels.parseText(L"Key,Value", status);
    file.setLabels(labels);
    EXPECT_EQ(file.labelIndex(L"Value", status), 1);
    // The labels are still set, but looking one up in a file without records fails with a reason
    // of its own.
    file.removeRecord(0, status);
    EXPECT_EQ(file.labelIndex(L"Value", status), kNoField);
    EXPECT_EQ(status.code(), NoRecords);
}

TEST_F(CsvFile, StopsAtAnEmptyOrUnfinishedLine) {
    EXPECT_FALSE(read(L"Id,Name\n1,a\n\n2,b\n"));
    EXPECT_EQ(status.code(), EmptyLine);
    // Records from the failed read are still there, so the labels of the next text would be
    // refused without this.
    file.reset();
    file.setSkipEmptyLines(true);
    EXPECT_FALSE(read(L"Id,Name\n1,a\n\n2,b\n3,c"));
    EXPECT_EQ(status.code(), IncompleteRecord);
    // The empty line is skipped now, and the unfinished last record is not added.
    EXPECT_THAT(column(0), ElementsAre(L"1", L"2"));
}

TEST_F(CsvFile, SortsNumbersBeforeOtherTexts) {
    ASSERT_TRUE(read(L"Id,Name\n1x,a\nABC,2\n10,a\nabc,1\n9,a\n1.5,a\n,a\ninf,a\n"));
    // Field 2 does not exist in these records, so sorting by it is refused.
    EXPECT_FALSE(file.sortRecords(CsvRecordLess(0, 2)));
    ASSERT_TRUE(file.sortRecords(CsvRecordLess(0, 1)));
    // The empty text comes first, then numbers by value, so 9 stands before 10, then the other
    // texts without regard to case. A text such as 1x or inf is not a number. The two spellings of
    // abc are equal in the first field, and the second decides, 1 before 2.
    EXPECT_THAT(column(0), ElementsAre(L"", L"1.5", L"9", L"10", L"1x", L"abc", L"ABC", L"inf"));

    TcsCsvRecord key;
    key.appendField(L"9.5", status);
    // Relies on the order made above: 9.5 falls between 9 at index 2 and 10 at index 3. A key
    // beyond the last record gives no index at all.
    EXPECT_EQ(file.lowerBoundRecord(key, CsvRecordLess(0)), 3U);
    key.replaceField(L"z", 0, status);
    EXPECT_EQ(file.lowerBoundRecord(key, CsvRecordLess(0)), kNoRecord);
}

TEST_F(CsvFile, IndexesKeysUpToTheFirstDuplicate) {
    ASSERT_TRUE(read(L"Id,Name\n1,a\n2,b\n1,c\n3,d\n"));
    EXPECT_FALSE(file.setKeyField(L"Id", status));
    EXPECT_EQ(status.code(), DuplicateKey);
    // Counts records from 1, without the label line: the second key 1 is in the third record. Keys
    // before it stay usable, while key 3 behind it was not indexed.
    EXPECT_EQ(status.lineNumber(), 3U);
    std::uint32_t record = 0;
    EXPECT_TRUE(file.lookupKey(record, L"2") && record == 1);
    EXPECT_FALSE(file.lookupKey(record, L"3"));
}

}  // namespace
