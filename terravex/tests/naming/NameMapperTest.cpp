/*
 * Exercises a mapper that ties coordinate-system names and numbers of several flavours to generic
 * identifiers, first as a class and then through free functions that share one loaded mapper. Most
 * class tests load a small table through loaded(), search or edit it, and compare whole mappers by
 * the text that stored() writes. The NameMapping fixture writes its table to NameMapper.csv in a
 * scratch directory and unloads the shared mapper, so that the next call that needs it reads the
 * file again. The last test sets the text against its binary image and tells by the answers which
 * of the two was read.
 */
#include <common/Utf8.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <terravex/naming/DefaultFlavour.h>
#include <terravex/naming/KeyNameMapFile.h>
#include <terravex/naming/NameMapping.h>

#include <sstream>

#include "ScratchDictionaries.h"

namespace {

using enum NameFlavour;
using testing::HasSubstr;

constexpr NameType kDatum = NameType::Datum;

// The rows are picked for the rules they meet. Identifier 7 has two EPSG names, of which 6807 is
// listed first but flagged as an alias, and D_NTF belongs to both 7 and 8, with sort 0 and 1. The
// flavour may be a number or a name in any case, the label line and the blank line after it are
// skipped, and the last row has no line end.
constexpr std::string_view kNames =
    "GenericId,NameType,Flavor,NumericId,NameId,DupSort,AliasFlag\r\n\r\n"
    "7,12,1,6807,\"NTF, Paris\",0,1\n"
    "7,12,1,6275,Triangulation Française,0,0,3,8,remark,comment\n"
    "7,12,eSrI,0,D_NTF,0,0\n"
    "8,12,2,0,d_ntf,1,0\n"
    "9,16,4,0,UTM33,0,0\n9,16,1,32633,UTM zone 33N,0,0\n"
    "9,15,4,0,LL84,0,0\n9,15,1,4326,WGS 84,0,0\n9,15,2,0,WGS 84,0,0\n"
    "10,15,1,4277,OSGB36,0,0\n"
    "9,18,4,0,NAVD88,0,0\n9,18,1,5703,NAVD88 height,0,0";

// A load that fails is reported here but the mapper is still returned, so the caller's own checks
// run on whatever it holds. Pointer and size are passed because a string_view need not end in a
// null.
TcsNameMapper loaded(std::string_view text) {
    TcsNameMapper mapper;
    CsvStatus status;
    EXPECT_EQ(mapper.loadCsvText(text.data(), text.size(), status), CsvStatusCode::Ok);
    return mapper;
}

// Comparing this text compares the entries and their order in one step. Values set through the
// setAuxValue functions are not part of it.
std::wstring stored(const TcsNameMapper& mapper) {
    std::wostringstream text;
    mapper.storeCsvText(text, true);
    return text.str();
}

TEST(NameMapper, FindsPreferredNamesFirstAndIgnoresCase) {
    const TcsNameMapper mapper = loaded(kNames);
    // Two entries match without case, 7 with sort 0 and 8 with sort 1; the lower sort wins.
    const GenericIdValue id = mapper.genericIdOfName(kDatum, Esri, L"D_ntf");
    EXPECT_EQ(id.value(), 7U);
    // The alias 6807 still leads to its object, while the searches from the identifier below
    // answer with the entry that is no alias, 6275.
    EXPECT_EQ(mapper.genericIdOfNumber(kDatum, Epsg, 6807), id);
    EXPECT_STREQ(mapper.nameOfGenericId(kDatum, Epsg, id), L"Triangulation Française");
    EXPECT_EQ(mapper.numberOfGenericId(kDatum, Epsg, id), 6275U);
    std::uint32_t count = 0;
    // The index is past the end because the alias is not counted, so there is one EPSG datum name
    // and not two. The count is written even when the result is null.
    EXPECT_EQ(mapper.nthName(kDatum, Epsg, 1, &count), nullptr);
    EXPECT_EQ(count, 1U);
    // With true the list takes in the alias too. 6807 comes first here, although the stored text
    // puts 6275 ahead of it.
    EXPECT_EQ(mapper.listEntries(kDatum, Epsg, true).at(0)->numericId, 6807U);
    EXPECT_STREQ(mapper.flavourName(Ocr), L"OCR");
}

TEST(NameMapper, StopsAtTheFirstBadLine) {
    // A record has at least seven fields and at most eleven: the first row stops at six and the
    // third runs to twelve.
    for (const auto& [line, code] : {std::pair{"1,12,1,0,a,0", CsvStatusCode::TooFewFields},
                                     {"1,12,1,0,a,,0", CsvStatusCode::EmptyField},
                                     {"1,12,1,0,a,0,0,0,0,,,", CsvStatusCode::TooManyFields},
                                     {"1,12,1,0,\"a,0,0", CsvStatusCode::IncompleteRecord}}) {
        const std::string text = std::string("note\n") + line + "\n2,12,1,0,b,0,0\n";
        CsvStatus status;
        EXPECT_EQ(TcsNameMapper().loadCsvText(text.data(), text.size(), status), code) << line;
        EXPECT_EQ(status.lineNumber(), 2U);
    }
}

TEST(NameMapper, NeverGeneratesAnIdentifierThatWasLoaded) {
    // An identifier of 0 asks for a generated one. EPSG starts at 190000001; for ESRI the loaded
    // 290000007 pushes the next one, given to c, to 290000008. The last two rows have a flavour
    // that is not known, by name and by number; they do not fail the load, and d is then found
    // under Unknown.
    const std::string_view text =
        "0,12,1,0,a,0,0\n290000007,12,2,0,b,0,0\n0,12,2,0,c,0,0\n0,12,Nobody,0,d,0,0\n0,12,4000,0,e,0,0";
    const TcsNameMapper mapper = loaded(text);
    EXPECT_EQ(mapper.genericIdOfName(kDatum, Epsg, L"a").value(), 190000001U);
    EXPECT_EQ(mapper.genericIdOfName(kDatum, Esri, L"c").value(), 290000008U);
    EXPECT_NE(mapper.findByName(kDatum, Unknown, L"d"), nullptr);
}

TEST(NameMapper, ReadsBackWhatItStores) {
    const std::wstring text = stored(loaded(kNames));
    // Storing normalises a record: the flavour is written by name, names are quoted, and the
    // optional fields at the end are filled in with zeros or left empty, as for 6807, which was
    // loaded with seven fields.
    EXPECT_THAT(text, HasSubstr(L"\r\n7,12,EPSG,6275,\"Triangulation Française\",0,0,3,8,\"remark\",\"comment\"\r\n"
                                L"7,12,EPSG,6807,\"NTF, Paris\",0,1,0,0,,\r\n7,12,ESRI,"));
    TcsNameMapper mapper;
    std::wistringstream stream(text);
    EXPECT_EQ(mapper.loadCsvStream(stream), CsvStatusCode::Ok);
    // Text that has been through one store must come out unchanged from the next, order included.
    EXPECT_EQ(stored(mapper), text);
}

TEST(NameMapper, SearchesSeeEveryEdit) {
    TcsNameMapper mapper = loaded(kNames);
    // A rename keeps the old name: NTF becomes the name that the identifier gives, and the French
    // one stays searchable as an alias.
    EXPECT_TRUE(mapper.renameEntryByNumber(kDatum, Epsg, 6275, L"NTF"));
    EXPECT_STREQ(mapper.nameOfGenericId(kDatum, Epsg, GenericIdValue(7)), L"NTF");
    EXPECT_EQ(mapper.findByName(kDatum, Epsg, L"Triangulation Française")->aliasFlag, 1);

    const std::wstring before = stored(mapper);
    // Refused because OSGB36, equal without case, already names identifier 10 in the same type and
    // flavour. The comparison of the stored text shows that a refusal leaves no half-made change.
    EXPECT_FALSE(mapper.renameEntry(NameType::GeographicSystem, Epsg, L"WGS 84", L"osgb36"));
    EXPECT_EQ(stored(mapper), before);

    TcsNameMap entry;
    // This search comes before the removal on purpose: if its result or index were kept, the same
    // search afterwards would still give 7 instead of 8.
    EXPECT_EQ(mapper.genericIdOfName(kDatum, Esri, L"D_NTF").value(), 7U);
    // The removed entry is handed back in the first argument and is put in again below.
    EXPECT_TRUE(mapper.removeEntry(entry, kDatum, Esri, L"D_NTF", 0, 0));
    EXPECT_EQ(mapper.genericIdOfName(kDatum, Esri, L"D_NTF").value(), 8U);

    mapper.setKeepDuplicates(true);
    entry.dupSort = 1;
    EXPECT_TRUE(mapper.insertEntry(entry, true));
    // Sort 1 is taken by the entry of identifier 8, so the insertion moves this one to 2 and
    // writes that back to the caller's entry. The duplicate is recorded with the sort it came
    // with, 1.
    EXPECT_EQ(entry.dupSort, 2);
    std::wostringstream duplicates;
    mapper.storeDuplicates(duplicates);
    EXPECT_THAT(duplicates.str(), testing::EndsWith(L"\"D_NTF\",1,0,0,0,,\"?\"\r\n"));
}

// A text is loaded in the mapper's order rather than line by line, which must come to the same: the first of names
// equal without case wins, and a record that needs the full reader (escaped quotes, text beyond ASCII) is still read.
TEST(NameMapper, LoadsATextAsItWouldLineByLine) {
    // There is no label line here, so the first line must load as a record. Records 1, 2 and 12
    // have one name without case and the same sort, and 1 must win; 5 has the same name with sort
    // 1. The long shared prefix makes a comparison that looks only at the start of a name go
    // wrong. Records 4 and 8 have blanks before and after the name.
    const std::string text =
        "1,12,1,1,Alpha long shared prefix name one,0,0\n2,12,1,2,ALPHA LONG SHARED PREFIX NAME ONE,0,0\n"
        "3,12,1,3,Alpha long shared prefix name two,0,0\n4,12,1,4,  Alpha long shared prefix name,0,0\n"
        "5,12,1,5,alpha long shared prefix name one,1,0\n6,12,1,6,Zeta,0,1\n7,12,1,7,Zeta,0,0,3,8,remark\n"
        "8,12,1,8,\"Quoted, with comma\" ,0,0\n9,12,1,9,\"Doubled \"\"quote\"\"\",0,0\n"
        "10,12,1,10,\xC3\x9Cnicode,0,0\n11,15,ESRI,11,Beta,-1,0\n12,12,1,12,alpha long shared prefix name one,0,0\n"
        "1,1,1,0,EPSG,0,0\n";
    const TcsNameMapper mapper = loaded(text);
    TcsNameMapper byLine;
    // The stream takes wide characters, so the UTF-8 text is widened first. This mapper is the
    // reference that the one loaded from bytes is held to.
    std::wistringstream stream(common::widen(text));
    ASSERT_EQ(byLine.loadCsvStream(stream), CsvStatusCode::Ok);
    EXPECT_EQ(stored(mapper), stored(byLine));
    EXPECT_EQ(mapper.genericIdOfName(kDatum, Epsg, L"alpha LONG shared prefix name one").value(), 1U);
    EXPECT_STREQ(mapper.nameOfGenericId(kDatum, Epsg, GenericIdValue(9)), L"Doubled \"quote\"");
    EXPECT_STREQ(mapper.nameOfGenericId(kDatum, Epsg, GenericIdValue(10)), L"\u00DCnicode");
    EXPECT_EQ(mapper.findByName(NameType::GeographicSystem, Esri, L"beta"), nullptr) << "a negative sort hides it";
    // The negative sort hides Beta from the search by name only; its number is still listed.
    EXPECT_EQ(mapper.nthNumber(NameType::GeographicSystem, Esri, 0), 11U);
}

// Searches made between insertions keep their indexes, which must then answer as indexes built afresh: each insertion
// below comes before an entry of the same name, number or identifier in the mapper's order.
TEST(NameMapper, SearchesBetweenInsertionsAnswerAsAFreshMapper) {
    TcsNameMapper mapper;
    // Puts the answers of several kinds of search into one text, so that a single comparison
    // covers them. Calling it after each insertion also makes the mapper search, and so have its
    // indexes in place when the next entry arrives.
    const auto answers = [](const TcsNameMapper& names) {
        std::wostringstream text;
        for (const wchar_t* name : {L"a", L"B", L"c"}) {
            const TcsNameMap* entry = names.findByName(kDatum, Epsg, name);
            // The 0 and -1 stand for no entry, since early in the sequence some of the names are
            // not there yet.
            text << (entry ? entry->genericId.value() : 0) << L' ' << (entry ? entry->dupSort : -1) << L';';
        }
        for (const std::uint32_t number : {5U, 6U})
            text << names.genericIdOfNumber(kDatum, Epsg, number).value() << L';';
        for (const std::uint32_t id : {101U, 102U, 103U}) {
            const wchar_t* name = names.nameOfGenericId(kDatum, Epsg, GenericIdValue(id));
            text << (name ? name : L"-") << L';';
        }
        std::uint32_t count = 0;
        // The loop ends at the first null, and that last call still sets count, which is written
        // after the names.
        for (std::uint32_t i = 0; names.nthName(kDatum, Epsg, i, &count); ++i) text << names.nthName(kDatum, Epsg, i);
        text << L' ' << count << L';';
        TcsNameMap found;
        if (names.findEntryByIdAndNumber(found, kDatum, Epsg, GenericIdValue(102), 5)) text << found.name;
        return text.str();
    };
    for (TcsNameMap entry : {TcsNameMap(GenericIdValue(101), kDatum, Epsg, 6, L"c"),
                             TcsNameMap(GenericIdValue(102), kDatum, Epsg, 5, L"b"),
                             TcsNameMap(GenericIdValue(103), kDatum, Epsg, 5, L"a"),
                             TcsNameMap(GenericIdValue(102), kDatum, Epsg, 6, L"b"),
                             TcsNameMap(GenericIdValue(101), kDatum, Epsg, 5, L"A")}) {
        // This entry repeats the name and identifier of the earlier b under another number. The
        // sort and alias flag set in these two lines decide where an entry stands among its
        // equals.
        if (entry.name == L"b" && entry.numericId == 6) entry.dupSort = -1;
        if (entry.name == L"A") entry.aliasFlag = 1;
        ASSERT_TRUE(mapper.insertEntry(entry)) << common::narrow(entry.name);
        // The copy stands for a mapper whose indexes are built from the entries as they are now.
        EXPECT_EQ(answers(mapper), answers(TcsNameMapper(mapper))) << common::narrow(entry.name);
    }
}

TEST(NameMapper, CopiesAreIndependentAndGiveOutNoIdentifierTwice) {
    TcsNameMapper original = loaded(kNames);
    TcsNameMap generated(NameType::Datum, Native, 0, L"Scratch");
    // The entry has no identifier of its own, so the insertion generates one and writes it back
    // into generated.
    ASSERT_TRUE(original.insertEntry(generated));
    TcsNameMap removed;
    ASSERT_TRUE(original.removeEntry(removed, kDatum, Native, L"scratch", 0, 0));

    // The copy is made after the removal, so no entry holds the generated identifier any more.
    // Only a counter that is copied along keeps nextGenericId from giving it out again.
    TcsNameMapper copy = original;
    EXPECT_TRUE(copy.isLoaded());
    EXPECT_FALSE(TcsNameMapper().isLoaded());
    EXPECT_EQ(stored(copy), stored(original));
    EXPECT_NE(copy.nextGenericId(Native), generated.genericId);

    // The entry that is replaced may be the one that is passed in.
    TcsNameMap renamed = *original.findByName(kDatum, Esri, L"D_NTF");
    renamed.name = L"D_NTF_Paris";
    // The second argument refers to an entry inside the mapper, so it may go away during the
    // replacement.
    ASSERT_TRUE(original.replaceEntry(renamed, *original.findByName(kDatum, Esri, L"D_NTF")));
    EXPECT_EQ(original.genericIdOfName(kDatum, Esri, L"d_ntf_paris").value(), 7U);
    EXPECT_EQ(copy.findByName(kDatum, Esri, L"D_NTF_Paris"), nullptr);
    EXPECT_EQ(copy.genericIdOfName(kDatum, Esri, L"D_NTF").value(), 7U);
}

TEST(NameMapper, FindsEntriesByIdentifierAndKeepsTheClientsValues) {
    TcsNameMapper mapper = loaded(kNames);
    TcsNameMap entry;
    EXPECT_TRUE(mapper.findEntryByIdAndNumber(entry, kDatum, Epsg, GenericIdValue(7), 6807));
    EXPECT_EQ(entry.name, L"NTF, Paris");
    // Both keys must fit: 6807 exists, but under identifier 7.
    EXPECT_FALSE(mapper.findEntryByIdAndNumber(entry, kDatum, Epsg, GenericIdValue(8), 6807));
    // The identifier reaches the entry with sort 1, which a search by name alone passes over in
    // favour of 7.
    EXPECT_TRUE(mapper.findEntryByIdAndName(entry, kDatum, Esri, GenericIdValue(8), L"D_NTF"));
    EXPECT_EQ(entry.dupSort, 1);
    EXPECT_FALSE(mapper.findEntryByIdAndName(entry, kDatum, Esri, GenericIdValue(9), L"D_NTF"));

    std::uint32_t count = 0;
    EXPECT_EQ(mapper.nthNumber(kDatum, Epsg, 0), 6275U);
    EXPECT_EQ(mapper.nthNumber(kDatum, Epsg, 1, &count), kNumberNotFound);
    EXPECT_EQ(count, 1U);

    // The 99 shows that a failed read leaves the caller's value alone.
    std::uint32_t value = 99;
    EXPECT_FALSE(mapper.setAuxValueByName(kDatum, Esri, L"D_Nowhere", 1));
    EXPECT_FALSE(mapper.auxValueByNumber(value, kDatum, Epsg, 1));
    EXPECT_EQ(value, 99U);
    EXPECT_TRUE(mapper.setAuxValueByName(kDatum, Esri, L"d_ntf", 42));
    EXPECT_TRUE(mapper.setAuxValueByNumber(kDatum, Epsg, 6275, 5));
    EXPECT_TRUE(mapper.auxValueByName(value, kDatum, Esri, L"D_NTF"));
    EXPECT_EQ(value, 42U);
    EXPECT_TRUE(mapper.auxValueByNumber(value, kDatum, Epsg, 6275));
    EXPECT_EQ(value, 5U);
    // The values set above live in the mapper only; a store does not write them.
    EXPECT_EQ(stored(mapper), stored(loaded(kNames)));
}

TEST(KeyNameMapFile, ImportsEachRecordAsOneObject) {
    const test::TempDir folder;
    const std::wstring path = common::widen((folder / "Units.map.csv").string());
    // The label line decides which column is which. Record 10 takes its EPSG number 9002 as
    // identifier, and the bar splits its ESRI names into Foot and an alias. Record 11 is empty and
    // yields nothing. Record 12 has only an ESRI number, 6, gets 100000006, and its second Foot
    // moves to sort 1. Record 13 has only a native name and gets a generated identifier.
    test::writeFile(folder / "Units.map.csv",
                    "SeqNbr,EsriNbr,EpsgNbr,EsriName,NativeName,EpsgName\n"
                    "10,5,9002,Foot|Foot_Int,IFoot,foot\n11,,,,,\n12,6,,Foot,,\n13,,,,Rod,\n");
    TcsNameMapper mapper;
    EXPECT_FALSE(mapper.importKeyNameMapFile(NameType::LinearUnit, path + L".missing"));
    ASSERT_TRUE(mapper.importKeyNameMapFile(NameType::LinearUnit, path));
    EXPECT_THAT(stored(mapper), testing::EndsWith(L"9002,6,EPSG,9002,\"foot\",0,0,0,0,,\r\n"
                                                  L"9002,6,ESRI,5,\"Foot\",0,0,0,0,,\r\n"
                                                  L"9002,6,ESRI,5,\"Foot_Int\",0,1,0,0,,\r\n"
                                                  L"9002,6,Native,0,\"IFoot\",0,0,0,0,,\r\n"
                                                  L"100000006,6,ESRI,6,\"Foot\",1,0,0,0,,\r\n"
                                                  L"490000001,6,Native,0,\"Rod\",0,0,0,0,,\r\n"));

    TcsKeyNameMapFile file(path, 6);
    // Records count from 0, so 3 is the last of the four and next() fails below. The tag is made
    // of the file name without its last extension, this index and the sequence number just set.
    EXPECT_TRUE(file.setCurrent(3) && file.setFieldNumber(KeyNameField::SeqNbr, 99));
    EXPECT_EQ(file.currentRecordTag(), L"Units.map::3::99");
    EXPECT_FALSE(file.next());
    EXPECT_EQ(file.getFieldNumber(KeyNameField::OracleNbr), file.invalidNumber());

    std::wostringstream labels;
    TcsKeyNameMapFile::writeLabelLine(labels);
    EXPECT_THAT(labels.str(), testing::StartsWith(L"SeqNbr,EpsgNbr,EsriNbr,"));
    EXPECT_THAT(labels.str(), testing::EndsWith(L",UserFlag,RfcnQualifier\r\n"));
    // The label line that the class writes must be one it can read: the second column is EpsgNbr,
    // and a record that stops after two fields is accepted.
    test::writeFile(folder / "Labels.csv", common::narrow(labels.str()) + "1,2\n");
    TcsKeyNameMapFile labelled(common::widen((folder / "Labels.csv").string()), 6);
    EXPECT_EQ(labelled.getFieldNumber(KeyNameField::EpsgNbr), 2U);
}

// Generated identifiers, a refused copy whose identifier was given out all the same, and a name beyond ASCII.
TEST(NameMapper, ComesBackFromItsImageAsItWasLoaded) {
    // D_New is given 290000001. The record d_new is refused as its copy but has used up 290000002,
    // so the next ESRI identifier is 290000003 in the loaded mapper and in the one read from the
    // image, which therefore has to carry the counter as well as the entries.
    const std::string text =
        std::string(kNames) + "\n0,12,2,0,D_New,0,0\n0,12,2,0,d_new,0,0\n0,6,4,0,Métre,0,0,,,\"a, b\",\n";
    const TcsNameMapper original = loaded(text);
    const std::optional<std::string> image = original.image();
    ASSERT_TRUE(image);
    TcsNameMapper copy;
    ASSERT_TRUE(copy.loadImage(*image));
    EXPECT_EQ(stored(copy), stored(original));
    EXPECT_NE(copy.findByName(kDatum, Esri, L"d_new"), nullptr);
    for (TcsNameMapper* mapper : {&copy, const_cast<TcsNameMapper*>(&original)})
        EXPECT_EQ(mapper->nextGenericId(Esri).value(), GenericIdValue(Esri, 90000003).value());

    // What is no image changes nothing.
    const std::wstring empty = stored(TcsNameMapper());
    // Sizes below the image's cut it short, down to nothing, and the last pads it by one byte. An
    // exact length is demanded, and a refused image must leave a new mapper as it was.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{3}, std::size_t{200}, image->size() - 1, image->size() + 1}) {
        SCOPED_TRACE(size);
        std::string bytes = *image;
        bytes.resize(size, 'x');
        TcsNameMapper mapper;
        EXPECT_FALSE(mapper.loadImage(bytes));
        EXPECT_EQ(stored(mapper), empty);
    }
}

struct NameMapping : ScratchDictionaries {
    NameMapping() { replaceFile(kNames); }
    // The shared mapper outlives a test unless it is unloaded, and would answer the next one from
    // this test's table.
    ~NameMapping() override { NameMapperUnload(); }

    void replaceFile(std::string_view text) {
        test::writeFile(systemDirectory / "NameMapper.csv", text);
        // Without this the functions would go on answering from the mapper loaded before the file
        // was replaced.
        NameMapperUnload();
    }
};

TEST_F(NameMapping, TellsAnUnknownObjectFromOneWithoutATargetName) {
    EXPECT_EQ(NameMapperNameToNumber(NameType::AnySystem, Epsg, Native, L"ll84"), 4326U);
    EXPECT_EQ(NameMapperNumberToNumber(NameType::AnySystem, Native, Epsg, 4277), 0U);
    EXPECT_EQ(NameMapperNumberToNumber(NameType::AnySystem, Native, Epsg, 1), kNumberNotFound);
    EXPECT_STREQ(NameMapperNumberToDefaultName(NameType::AnySystem, Epsg, 32633), L"UTM33");
    // The same index gives a name and, in the next line, the number of the same entry.
    EXPECT_STREQ(NameMapperNameAt(NameType::AnySystem, Epsg, 2), L"WGS 84");
    EXPECT_EQ(NameMapperNumberAt(NameType::AnySystem, Epsg, 2), 4326U);
    EXPECT_EQ(NameMapperNumberAt(NameType::AnySystem, Epsg, 99), kNumberNotFound);
    char first[8] = "old";
    EXPECT_EQ(NameMapperNameAtNarrow(first, sizeof first, NameType::AnySystem, Epsg, 2), kNameCopied);
    EXPECT_STREQ(first, "WGS 84");
    // The result is a set of bits: EPSG adds 1 and ESRI adds 2, since both call the system WGS 84.
    // The native name is LL84 and adds nothing.
    EXPECT_EQ(NameMapperFlavourSet(NameType::GeographicSystem, L"wgs 84"), 3U);

    char name[4] = "old";
    // When there is no name the buffer is emptied rather than left as it was. A name that is too
    // long, as below, is cut to three characters and the terminator, and still counts as copied.
    EXPECT_EQ(NameMapperDefaultNameToNameNarrow(NameType::AnySystem, name, sizeof name, Esri, "UTM33"), kNameNotFound);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(NameMapperDefaultNameToNameNarrow(NameType::AnySystem, name, sizeof name, Esri, "LL84"), kNameCopied);
    EXPECT_STREQ(name, "WGS");

    EXPECT_STREQ(NameMapperEpsgToName(5703), "NAVD88");
    EXPECT_EQ(NameMapperEpsgToName(4277), nullptr);
    EXPECT_EQ(NameMapperNameToEpsg("NAVD88"), 5703U);
    EXPECT_EQ(NameMapperNameToEpsg("Nowhere"), 0U);
}

TEST_F(NameMapping, LoadsOnceAndReportsWhyItCannot) {
    ASSERT_NE(NameMapperLoad(), nullptr);
    // Once loaded, the mapper does not need its file, so the next call still answers; the one
    // after the unload cannot.
    std::filesystem::remove(systemDirectory / "NameMapper.csv");
    EXPECT_EQ(NameMapperNameToEpsg("LL84"), 4326U);
    NameMapperUnload();
    EXPECT_EQ(NameMapperLoad(), nullptr);
    EXPECT_EQ(CS_lastErrorCode, Error::MapperOpen);
    // A failed load leaves its own error code, but a call that finds no mapper reports that none
    // is initialised.
    EXPECT_EQ(NameMapperNameToEpsg("LL84"), 0U);
    EXPECT_EQ(CS_lastErrorCode, Error::MapperNotInitialized);

    // The second line is short, and the message gives the file name with that line's number in
    // brackets.
    replaceFile("1,12,1,0,a,0,0\n2,12\n3,12,1,0,c,0,0\n");
    EXPECT_EQ(NameMapperLoad(), nullptr);
    EXPECT_THAT(CS_lastErrorMessage, HasSubstr("NameMapper.csv [2]"));
}

// The image is read in the text's place only while the text stands as it was made of, and only when it is whole.
TEST_F(NameMapping, IsLoadedFromTheImageThatFitsItsTextAndElseFromTheText) {
    const std::string path = systemDirectory / "NameMapper.csv", imagePath = path + ".image";
    ASSERT_TRUE(NameMapperWriteImage(path));
    const std::string image = test::readFile(imagePath);
    struct stat made;
    ASSERT_EQ(stat(path.c_str(), &made), 0);
    // A text of the same size, given the time of the one that the image was made of, is not read.
    std::string other(kNames);
    // The text now says LL85 and the image still LL84, at the same length. Whichever name is found
    // below tells which of the two was read.
    other.replace(other.find("LL84"), 4, "LL85");
    const auto writeText = [&](std::string_view text, bool keepsTime) {
        test::writeFile(path, text);
        // Access time first, then modification time, the order that utimensat takes.
        const struct timespec times[2] = {made.st_atim, made.st_mtim};
        if (keepsTime) {
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        NameMapperUnload();
    };
    const auto damaged = [&](std::size_t at) {
        std::string bytes = image;
        // Flips a single bit, so the image keeps its length and only its content can give it away.
        bytes[at] ^= 1;
        return bytes;
    };
    struct Case {
        const char* what;
        bool keepsTime;
        std::string image;
        bool isImageRead;
    };
    const Case cases[] = {
        {"fits", true, image, true},
        {"the text changed", false, image, false},
        {"a byte of an entry changed", true, damaged(image.size() - 2), false},
        {"a byte of the stamp changed", true, damaged(8), false},
        {"cut short", true, image.substr(0, image.size() - 1), false},
        {"empty", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(imagePath, c.image);
        // The image has to be in place first, because this call ends by unloading the mapper and
        // the next search loads again.
        writeText(other, c.keepsTime);
        EXPECT_EQ(NameMapperNameToNumber(NameType::AnySystem, Epsg, Native, L"ll84"),
                  c.isImageRead ? 4326U : kNumberNotFound);
        EXPECT_EQ(NameMapperNameToNumber(NameType::AnySystem, Epsg, Native, L"ll85"),
                  c.isImageRead ? kNumberNotFound : 4326U);
    }

    // An empty text loads no mapper, and has no image that would.
    test::writeFile(imagePath, image);
    replaceFile("");
    // The image written just above must be gone afterwards, not left beside a text it does not
    // fit.
    EXPECT_FALSE(NameMapperWriteImage(path));
    EXPECT_FALSE(std::filesystem::exists(imagePath));
    EXPECT_EQ(NameMapperLoad(), nullptr);
}

}  // namespace
