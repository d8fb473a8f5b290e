/*
 * Feeds damaged, oversized and misleading packages to the reader and checks that each is refused
 * with its exact reason or read as far as it is sound. Most tests start from a small package that
 * reads without error and change one thing in it, so a refusal can be traced to that change.
 * thrownBy turns the outcome into text, with an empty string for no error. Further tests cover
 * what is unpacked and where, limits on depth and total size, and the release of linked assets.
 */
#include <lustrine/package/HvMaterialLibImpl.h>
#include <lustrine/package/HvMaterialUnzip.h>

#include <pthread.h>

#include <functional>

#include "LustrineTest.h"

namespace {

using namespace builder;
using HostilePackage = LustrineTest;

const std::string kInstances = "InstanceProperties.bin";
const std::string kDefinitions = "DefinitionIteratorProperties.bin";
const std::string kContents = "AssetTableOfContents.bin";
const std::string kEndOfData = hvResultText(eEndOfData);

std::string repeated(const std::string& text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

// The schema S makes the reader look for SSchema.xml, which is the entry the tests replace or move
// to reach the schema parser.
Entries holding(const Property& property) { return package({{"Mat", "texture", "S", "name", {property}}}); }
Entries sound() { return holding(integer("value", 1)); }

// The entries are taken by value, so each call starts from a fresh package. The last parameter
// lets calls be nested to change more than one entry.
Entries with(const std::string& name, const Bytes& content, Entries entries = sound()) {
    entries[name] = content;
    return entries;
}

Entries without(const std::string& name) {
    Entries entries = sound();
    entries.erase(name);
    return entries;
}

// Lays the sections out in blocks behind the file header, in the order given, since records refer
// to them by position.
Bytes fileOf(std::initializer_list<Bytes> sections) {
    SectionFile file;
    for (const Bytes& section : sections) file.add(section);
    return file.bytes;
}

std::string linking(const std::string& links) {
    return R"(<n name="root" version="1"><group name="default">)" + links + "</group></n>";
}

TEST_F(HostilePackage, IsRefusedWithItsReason) {
    // A hundred thousand elements opened and never closed. A parser that recursed for each of them
    // would exhaust the stack before it could report anything.
    const std::string deep = R"(<n name="root">)" + repeated("<a>", 100'000);
    // The smallest definition section that reads completely. Any byte added to it is left over and
    // has to be reported.
    const Bytes definition = text("name") + byte(0);
    const std::string several = R"(allowmultiplevalues="true")";
    // Each package stands beside its expected message, and an empty message means that it reads.
    // In the block files, offset 16 is the first field behind the header and names the next block.
    // Cutting at 26 leaves the header, the 8 bytes that open the block and 2 bytes of payload. The
    // size 129 is one more than a block holds. Counts of -1 and INT32_MAX must run into the end of
    // the data and not into a huge allocation.
    const std::pair<Entries, std::string> cases[] = {
        {{}, "Unzip error 48"},
        {with("cnx.xml/unused", ""), ""},
        {without("core.xml"), "Read material tree error 57"},
        {with("cnx.xml", deep), "Read material tree error 42"},
        {with("cnx.xml", "<?xml "), "Read material tree error 42"},
        {with("[Content_Types].xml", "<!-- -->"), "Read material tree error 42"},
        {with("core.xml", "<n/>"), "attribute name is not root"},
        {with("cnx.xml", linking("<link/>")), "cnx group link is empty"},
        {without("CommonSchema.xml"), "Can't open "},
        {without("SSchema.xml"), hvResultText(eSchemaNotFound)},
        {with("SSchema.xml", deep), "Schema cannot be parsed: SSchema.xml"},
        {with("SSchema.xml", "<S><Base val='B'/></S>", with("B.xml", "<B>")), "Schema cannot be parsed: B.xml"},
        {with("cnx.xml", linking("") + repeated("<a/>", 250'000)), "XML file has too many elements 310"},
        {with("core.xml", "<n v='" + Bytes(17 << 20, 'v') + "'/>"), "XML file too large 310"},
        {holding({"Float", "v", f64(1), R"(unit="Ell")"}), "unit type not defined"},
        {holding({"Float", "v", f64(1), R"(allowconnectedassets="few")"}), "allowConnectedAssets type not defined"},
        {holding({"Float", "v", f64(1) + "\1\2", R"(allowconnectedassets="single")"}),
         "Unknown flag for connected assets"},
        {holding({"Float", "v", ""}), "section is end before"},
        {holding({"Float", "v", i32(0)}), kEndOfData},
        {holding({"Float", "v", i32(-1), several}), kEndOfData},
        {holding({"Float", "v", i32(INT32_MAX), several}), kEndOfData},
        {holding({"String", "v", i32(INT32_MAX)}), kEndOfData},
        {holding({"Reference", "v", "\1\1" + i32(-1)}), kEndOfData},
        {holding({"Boolean", "v", byte(2)}), "Readed not boolean"},
        {holding({"TextureURI", "v", byte(2)}), "Unknown"},
        {with(kDefinitions, fileOf({definition + "spare"})), "ERR section not ended"},
        {with(kDefinitions, fileOf({definition}) + i32(-1) + i32(129)), hvResultText(eBadFileHeader)},
        {with(kDefinitions, fileOf({definition}).substr(0, 26)), kEndOfData},
        {with(kDefinitions, fileOf({definition}).replace(16, 4, i32(1))), hvResultText(eNoContent)},
        {with(kInstances, Bytes(24, '\0')), hvResultText(eNoContent)},
        {without(kInstances), hvResultText(eNoContent)},
        {without(kContents), hvResultText(eFileNotFound)},
        {with(kContents, ""), hvResultText(eInvalidInput)},
        {with(kContents, i32(-1)), kEndOfData},
        {with(kContents, text("A") + text("") + i32(0) + i32(9) + text("")), "out of range"},
    };
    for (const auto& each : cases) {
        // The difference of the two addresses is the index of the row, since many rows would look
        // alike in a failure.
        EXPECT_EQ(thrownBy([&] { read(streamOf(each.first)); }), each.second) << "case " << &each - cases;
        // The folder for unpacking has to be gone after a refusal too, whichever stage raised it.
        EXPECT_TRUE(isTempEmpty());
    }
}

// A package whose first entry, the table of contents, is read, and whose links take many bytes.
Bytes withLongLinks() {
    // Stored without compression, the run of a's appears in the archive as it is, so the tests can
    // find and change a chosen byte.
    return zip(with("cnx.xml", linking("") + "<!--" + Bytes(5000, 'a') + "-->"), Compression::kStored);
}

TEST_F(HostilePackage, ADamagedArchiveIsRefused) {
    // These are offsets from the signature of a central directory record, four bytes for each
    // field.
    constexpr std::size_t kPackedSize = 20, kUnpackedSize = 24;  // in an entry of the central directory
    const Bytes bytes = withLongLinks();
    const auto outcome = [&](const Bytes& archive) {
        return thrownBy([&] { read(HvMemoryStream::createNew(archive)); });
    };
    // The untouched archive has to read, or the refusals below would prove nothing.
    ASSERT_EQ(outcome(bytes), "");
    // One changed byte of stored data leaves every size valid, so the checksum alone can notice
    // it.
    EXPECT_EQ(outcome(Bytes(bytes).replace(bytes.find(Bytes(100, 'a')), 1, "b")), "CRC of unzip file do not match");
    // The first cut takes the tail of the record that closes the archive, and the next one takes
    // the front, which shifts all stored offsets by 50.
    EXPECT_EQ(outcome(bytes.substr(0, bytes.size() - 5)), "Unzip error 48");
    EXPECT_EQ(outcome(bytes.substr(50)), "Unzip error 48");

    const std::size_t directory = bytes.find("PK\1\2");
    for (const auto& [field, refusal] :
         {std::pair(kPackedSize, "Unzip error 48"), std::pair(kUnpackedSize, "Unpacked package too large 310")}) {
        // The header in front of the data holds the same two fields at 18 and 22. It belongs to
        // the first entry, so it starts at byte 0 of the archive. Both places are changed, to keep
        // the sizes from contradicting each other.
        const std::size_t localField = field - 2;
        EXPECT_EQ(outcome(Bytes(bytes).replace(directory + field, 4, i32(1e9)).replace(localField, 4, i32(1e9))),
                  refusal);
    }

    // The entry of the links twice: each is sound, but they share their bytes.
    const std::size_t links = bytes.rfind("PK\1\2", bytes.find("cnx.xml", directory));
    const Bytes entry = bytes.substr(links, bytes.find("PK\1\2", links + 1) - links);
    // A closing record for the doubled directory. 0x20002 fills two 16-bit counts with 2, and then
    // come the size of both records, the offset of the directory and a comment length of zero.
    const Bytes end = "PK\5\6" + i32(0) + i32(0x20002) + i32(2 * entry.size()) + i32(directory) + byte(0) + byte(0);
    EXPECT_EQ(outcome(bytes.substr(0, directory) + entry + entry + end), "Unzip error 48");
}

// A medium that fails from some byte on, as a file on a lost share does.
class FailingStream : public HvMemoryStream {
public:
    static HvStreamBufPtr over(const Bytes& bytes, std::size_t failsAt) {
        const HvSmartPtr<FailingStream> stream = HvRxObjectImpl<FailingStream>::createObject();
        stream->putBytes(bytes);
        stream->seek(0);
        // Set after the bytes are stored and the position is back at the start.
        stream->m_failsAt = failsAt;
        return stream;
    }

    std::size_t readSome(void* bytes, std::size_t count) override {
        // Fails as soon as a read would touch the byte at m_failsAt. A read that ends just before
        // it still succeeds.
        if (tell() + count > m_failsAt) throw HvError(eReadFailed);
        return HvMemoryStream::readSome(bytes, count);
    }

private:
    std::size_t m_failsAt = 0;
};

TEST_F(HostilePackage, AMediumThatFailsIsAnArchiveThatCannotBeRead) {
    const Bytes bytes = withLongLinks();
    const std::size_t entry = bytes.find(Bytes(100, 'a')), directory = bytes.find("PK\1\2");
    // The failure comes at the first byte, inside the data of an entry, inside the directory and
    // at the last byte, so that each stage of reading meets it once.
    for (const std::size_t failsAt : {std::size_t{0}, entry + 50, directory + 10, bytes.size() - 1}) {
        EXPECT_EQ(thrownBy([&] { read(FailingStream::over(bytes, failsAt)); }), "Unzip error 48") << failsAt;
        EXPECT_TRUE(isTempEmpty());
    }
}

TEST_F(HostilePackage, NoEntryLeavesTheFolderOrStaysBehind) {
    // 60 times 5 makes 300 characters, more than the 256 that a finished path stays below in the
    // check further down.
    const std::string longFolder = repeated("long/", 60);
    Entries entries = sound();
    for (const std::string& name : std::vector<std::string>{
             "../../out", "a/../../../out", "..\\out", "b/..", m_sandbox / "absolute", "c:d", "x/y.z/z.bin", "empty/",
             "e/././././f/g", "e/f/h/i", longFolder + "far.txt", longFolder + "/../", longFolder + "x/y", "..name"}) {
        entries[name] = name.ends_with('/') ? "" : "content";
    }
    entries["large"] = Bytes(1'000'001, 'z');
    RemoverTempFolder folder;
    ASSERT_TRUE(folder.setupTempFolder(m_host.temporaryPath, L"all"));
    HvMaterialUnzip::CompressionLevels level{};
    ASSERT_EQ(HvMaterialUnzip::unzipMATERIAL(streamOf(entries).get(), folder.root(), folder.fileMap(), folder.folders(),
                                             level),
              eOk);
    for (const wchar_t* name : {L"absolute", L"c_d", L"z.bin", L"far.txt", L"..name"}) {
        const HvString path = folder.findSchemeFile(name);
        // Every file has to end up below the temporary folder, under a path short enough to open,
        // whatever its entry was called. The colon of c:d turns into an underscore on the way.
        EXPECT_TRUE(path.view().starts_with(m_host.temporaryPath.view()) && path.length() < 256) << path;
        EXPECT_EQ(test::readFile(path.utf8()), "content");
    }
    // Entries that climb out of the folder and entries that are folders give no file. The last
    // name lacks the first letter of large, and a match must begin at the start of a component.
    for (const wchar_t* name : {L"out", L"empty", L"arge"}) EXPECT_EQ(folder.findSchemeFile(name), L"");
    const std::filesystem::path large = folder.findSchemeFile(L"large").utf8();
    // Compared inside EXPECT_TRUE, so that a mismatch does not print a million characters.
    EXPECT_TRUE(test::readFile(large) == entries["large"]);
    // The unpacked content is open to its owner and to nobody else.
    EXPECT_EQ(status(large.parent_path()).permissions(), std::filesystem::perms::owner_all);

    // Reading unpacks only what it reads.
    HvMaterialLibImpl library;
    ASSERT_EQ(library.read(streamOf(entries), m_host.temporaryPath, true), eOk);
    // The large entry is in the archive, but nothing in the schemas or manifests asks for it, so
    // it has no path.
    EXPECT_EQ(library.formatFullPath(L"large"), L"");
    EXPECT_NE(library.formatFullPath(L"SSchema.xml"), L"");
}

// A hundred kilobytes that unpack to a hundred megabytes, in an entry that reading uses.
TEST_F(HostilePackage, UnpacksNoMoreThanItsSizeAllows) {
    const Bytes zeros(std::size_t{100} << 20, '\0');
    // The zeros sit in a comment of cnx.xml, because an entry that reading does not use would not
    // be unpacked at all.
    Entries entries = with("cnx.xml", linking("") + "<!--" + zeros + "-->");
    EXPECT_EQ(thrownBy([&] { read(streamOf(entries)); }), "Unpacked package too large 310");
    EXPECT_TRUE(isTempEmpty());
}

// A file is found by a name at the start of a component, in any folder, and the first in the order of names wins.
TEST_F(HostilePackage, FilesAreFoundAtTheStartOfAComponent) {
    Entries entries = sound();
    entries["sub/SSchema.xml.v2"] = entries["SSchema.xml"];
    entries.erase("SSchema.xml");
    for (const char* decoy : {"mySSchema.xml", "sub/mySSchema.xml", "z/SSchema.xml", "sub\\x/SSchema.xml"}) {
        // Each decoy holds XML that cannot be parsed, so picking one of them would make the read
        // fail.
        entries[decoy] = "<broken";
    }
    // The entry found is sub/SSchema.xml.v2: the name may be followed by more text, and sub/ comes
    // before z/ in order.
    EXPECT_EQ(propertyOf(read(streamOf(entries)).at(L"Mat"), L"value")->getValue().getInt32(), 1);

    // A schema's name may hold a folder too.
    entries = package({{"Mat", "texture", "sub/S", "name", {integer("value", 2)}}});
    entries["z/sub/SSchema.xml"] = entries["sub/SSchema.xml"];
    entries.erase("sub/SSchema.xml");
    // These miss the name sub/SSchema.xml by a longer folder name at either end, or by a file name
    // that is cut short.
    for (const char* decoy : {"asub/SSchema.xml", "a/sub2/SSchema.xml", "a/bsub/SSchema.xml", "sub/SSchem"}) {
        entries[decoy] = "<broken";
    }
    EXPECT_EQ(propertyOf(read(streamOf(entries)).at(L"Mat"), L"value")->getValue().getInt32(), 2);
}

TEST_F(HostilePackage, ABaseSchemaOutsideThePackageIsNotRead) {
    const test::TempDir outside;
    // A read-only value comes from the schema itself, so the property would show up in the asset
    // if this file were taken as the base.
    test::writeFile(outside / "Base.xml", R"(<S><String id="secret" readonly="true" val="leaked"/></S>)");
    const std::string absolute = outside / "Base";
    // One path is absolute, and the other climbs 20 levels first. In both cases the read goes on
    // without the base and the asset is still there.
    for (const std::string& base : {absolute, repeated("../", 20) + absolute}) {
        const auto assets =
            read(streamOf(with("SSchema.xml", "<S><Base val='" + base + "'/><Integer id='value'/></S>")));
        HvAPropertyPtr secret;
        EXPECT_FALSE(assets.at(L"Mat")->getProperties()->findProperty(L"secret", secret)) << base;
    }
}

TEST_F(HostilePackage, AnExistingOrMissingFolderIsNeverUsed) {
    RemoverTempFolder first, second;
    EXPECT_TRUE(first.setupTempFolder(m_host.temporaryPath, L"a\\name.tmp"));
    // Only the stem of the given name is used: a\name.tmp loses its folder and its extension.
    EXPECT_EQ(first.root(), m_host.temporaryPath + L"name/");
    // The first object still holds the folder, so the second must not adopt it. If it did, it
    // would remove a folder that it had not made.
    EXPECT_FALSE(second.setupTempFolder(m_host.temporaryPath, L"name"));
    EXPECT_EQ(second.root(), L"");
    // The folder that should hold the unpacked files does not exist and is not created, so the
    // read fails as if the archive could not be opened.
    m_host.temporaryPath += L"missing/";
    EXPECT_EQ(thrownBy([&] { read(streamOf(sound())); }), "Unzip error 48");
}

TEST_F(HostilePackage, LinksThatMultiplyAreWalkedOnce) {
    Entries entries = with(
        "cnx.xml", linking(R"(<link name="level"/>)" + repeated(R"(<link name="f" class="c"><a/></link>)", 50'000)));
    for (int depth = 1; depth < 60; ++depth) {
        // Each manifest names the next folder twice, so the number of ways down doubles at each
        // level. The folder at depth 60 could be reached in 2 to the 59th ways, which no walk that
        // repeats them would finish.
        entries[repeated("level/", depth) + "cnx.xml"] = linking(repeated(R"(<link name="level"/>)", 2));
    }
    EXPECT_EQ(read(streamOf(entries)).size(), 1);
    // An error at the very end proves that the walk gets there and does not merely stop early.
    entries[repeated("level/", 60) + "cnx.xml"] = linking("<link/>");
    EXPECT_EQ(thrownBy([&] { read(streamOf(entries)); }), "cnx group link is empty");
}

// Each folder's manifest holds as many elements as a file may, and together they hold too many.
TEST_F(HostilePackage, ManifestsTogetherCannotOutgrowThePackage) {
    Entries entries = sound();
    std::string links;
    for (int i = 0; i < 30; ++i) {
        links += "<link name='f" + std::to_string(i) + "'/>";
        // Thirty manifests of 199,000 elements make nearly six million. One file of 250,000 is
        // already refused on its own, so these stay below that limit and only their sum is too
        // much.
        entries["f" + std::to_string(i) + "/cnx.xml"] = linking("") + repeated("<a/>", 199'000);
    }
    entries["cnx.xml"] = linking(links);
    EXPECT_EQ(thrownBy([&] { read(streamOf(entries)); }), "Package needs too much memory 9");
    DefinitionSections definitions;
    InstanceSections instances;
    EXPECT_EQ(thrownBy([&] {
                  readLibraryPackage(streamOf(entries), m_host.temporaryPath, definitions, instances, nullptr, true);
              }),
              "Package needs too much memory 9")
        << "read without a library";
}

// A worker thread's stack is small.
template <class Operation>
void onSmallStack(Operation operation) {
    // A std::function gives the thread one known type behind its void pointer. It lives in this
    // frame, which is why the thread must be joined before the function returns.
    std::function<void()> call = operation;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // The operation has to catch its own exceptions, as one that left the thread would end the
    // process. The callers wrap their work in thrownBy for that.
    const auto run = [](void* function) -> void* {
        (*static_cast<std::function<void()>*>(function))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &call), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST_F(HostilePackage, DeeplyNestedFoldersAreWalkedWithoutRecursion) {
    constexpr int kDepth = 2000;
    Entries entries = with("cnx.xml", linking(R"(<link name="d"/>)"));
    for (int depth = 1; depth <= kDepth; ++depth) {
        // Every folder links to the next, and the last one holds an empty link. Its message can
        // only appear if all 2000 levels were walked.
        entries[repeated("d/", depth) + "cnx.xml"] = linking(depth < kDepth ? R"(<link name="d"/>)" : "<link/>");
    }
    std::string outcome;
    onSmallStack([&] { outcome = thrownBy([&] { read(streamOf(entries)); }); });
    EXPECT_EQ(outcome, "cnx group link is empty");
    EXPECT_TRUE(isTempEmpty());
}

// Each schema of the chain names the next as its base; the last holds the property.
Entries withBases(int count, int instances = 1) {
    std::vector<Asset> assets;
    for (int i = 0; i < instances; ++i)
        assets.push_back({"M" + std::to_string(i), "texture", "S", "", {integer("value", 7)}});
    Entries entries = package(assets);
    // The schema S names B0, and the chain runs up to the schema numbered count, so there are
    // count + 1 bases in all.
    entries["SSchema.xml"] = "<S><Base val='B0'/></S>";
    for (int i = 0; i < count; ++i) {
        entries["B" + std::to_string(i) + ".xml"] = "<B><Base val='B" + std::to_string(i + 1) + "'/></B>";
    }
    entries["B" + std::to_string(count) + ".xml"] = "<B><Integer id='value'/></B>";
    return entries;
}

TEST_F(HostilePackage, BaseSchemasNestOnlySoDeep) {
    // 63 gives the bases B0 to B63, which are 64 and still accepted. One more is refused, and so
    // is a chain of 20,000, with the same message and no overflow of the stack.
    EXPECT_EQ(propertyOf(read(streamOf(withBases(63))).at(L"M0"), L"value")->getValue().getInt32(), 7);
    EXPECT_EQ(thrownBy([&] { read(streamOf(withBases(64))); }), "Base schemas nest too deeply");
    EXPECT_EQ(thrownBy([&] { read(streamOf(withBases(20'000))); }), "Base schemas nest too deeply");
}

TEST_F(HostilePackage, BaseSchemasAreFoundBelowALongTemporaryFolder) {
    const std::filesystem::path deep = m_sandbox / "temp" / repeated("folder/", 40);
    std::filesystem::create_directories(deep);
    // The final slash is needed, since the name of the folder for unpacking is appended to this
    // path directly.
    m_host.temporaryPath = wide(deep.native() + "/");
    Entries entries = withBases(2);
    entries["b1.XML"] = entries["B1.xml"];  // packages are made where names have no case
    entries.erase("B1.xml");
    EXPECT_EQ(propertyOf(read(streamOf(entries)).at(L"M0"), L"value")->getValue().getInt32(), 7);
    std::filesystem::remove_all(m_sandbox / "temp" / "folder");
}

// Where the format is only asserted, the rest of the package is still read.
TEST_F(HostilePackage, ReadsOnPastWhatIsOnlyAsserted) {
    // The handler is a lambda without captures, so it can only reach a static variable. Being
    // static, the list may hold entries of an earlier run and is cleared first.
    static std::vector<std::string> reported;
    reported.clear();
    hvSetAssertHandler([](const char* text, const char*, int) { reported.emplace_back(text); });
    // Longer than the 128 bytes of a block, so the section needs a chain of at least two.
    const std::string value(200, 'v');
    Entries entries = holding(string("long", value));
    entries[kInstances].replace(16, 4, i32(7));  // the first block of the chain names another as next
    EXPECT_EQ(propertyOf(read(streamOf(entries)).at(L"Mat"), L"long")->getValue().getString(), wide(value));

    // The link leads to an asset that the package does not hold. Its name is kept all the same.
    const Property several = {"Float", "v", f64(1) + byte(1) + byte(1) + i32(1) + text("Nobody"),
                              R"(allowconnectedassets="multiple")"};
    EXPECT_EQ(propertyOf(read(streamOf(holding(several))).at(L"Mat"), L"v")->getConnectedAssets(),
              HvArray<HvString>{L"Nobody"});
    EXPECT_TRUE(std::ranges::count(reported, "allowConnectedAssets() !=ConnectedAssetsEnum::eMultiple"));

    // What a package repeats is reported once for each read.
    reported.clear();
    entries = with("cnx.xml", linking(repeated(R"(<link name="x"><a/></link>)", 1000)));
    for (int round = 0; round < 2; ++round) read(streamOf(entries));
    // A thousand links break the same assertion in each of the two reads, and each read reports it
    // once.
    EXPECT_EQ(std::ranges::count(reported, "!schema->FirstChildElement()"), 2);
}

TEST_F(HostilePackage, InstancesMayOutnumberDefinitions) {
    Entries entries = with(kDefinitions, fileOf({text("only") + byte(0)}), samplePackage());
    DefinitionSections definitions;
    InstanceSections instances;
    // The null argument stands where a library could be passed, so the records come back raw,
    // without being turned into assets.
    const auto raw = readLibraryPackage(streamOf(entries), m_host.temporaryPath, definitions, instances, nullptr, true);
    ASSERT_EQ(raw.size(), 6);
    EXPECT_EQ(raw[0].definitionValues.UIName(), L"only");
    // The one definition goes to the first record. A record beyond it has no definition values
    // instead of causing an error.
    EXPECT_EQ(raw[5].definitionValues.size(), 0);
}

TEST_F(HostilePackage, ALongChainOfLinksIsReleasedWithoutRecursion) {
    constexpr int kLength = 100'000;
    std::vector<Asset> chain;
    for (int i = 0; i < kLength; ++i) {
        chain.push_back(
            {std::to_string(i), "texture", "S", "", {integer("next", 0).linkedTo({std::to_string(i + 1)})}});
    }
    // The map that read returns is gone at the end of this statement, so first alone keeps the
    // whole chain alive. The last asset links to the number 100000, which does not exist.
    HvAssetPtr first = read(streamOf(package(chain))).at(L"0");
    HvAssetPtr last = first;
    for (int i = 1; i < kLength; ++i) last = propertyOf(last, L"next")->getAConnected().front();
    // This frees 99,999 assets, each holding the next. Destructors that called one another would
    // need that many stack frames.
    first.reset();
    // The previous asset has let go of the last one, and only the variable in this test still
    // refers to it.
    EXPECT_EQ(last->numRefs(), 1);
}

TEST_F(HostilePackage, AssetsLinkedInCyclesAreFreedWithTheirMap) {
    constexpr int kLength = 1000;
    std::vector<Asset> cycle;
    for (int i = 0; i < kLength; ++i) {
        // Each asset links to the next and also to itself, with the remainder closing the ring, so
        // there is a large cycle and a thousand small ones.
        const std::vector<std::string> next = {std::to_string((i + 1) % kLength), std::to_string(i)};
        cycle.push_back({std::to_string(i), "texture", "S", "", {integer("next", 0).linkedTo(next)}});
    }
    HvWeakAsset last;
    HvAssetPtr first;
    {
        const HvAssetMap assets = read(streamOf(package(cycle)));
        last = HvAssetImpl::cast(assets.at(L"999"))->weakly();
        first = assets.at(L"0");
        const HvArray<HvRxObjectPtr> around = propertyOf(assets.at(L"999"), L"next")->getAConnected();
        // The links keep the order in which the package lists them.
        EXPECT_EQ(around, (HvArray<HvRxObjectPtr>{assets.at(L"0"), assets.at(L"999")}));
    }
    EXPECT_TRUE(last.lock());  // the first holds the rest
    // With the map already gone, this is the last reference from outside. The whole ring has to go
    // with it, though plain reference counts inside a cycle would never reach zero.
    first.reset();
    EXPECT_FALSE(last.lock());
}

// Each instance has the read-only values of its schema, though they take none of its bytes.
TEST_F(HostilePackage, ReadOnlyValuesCannotOutnumberTheBytesOfThePackage) {
    // Every asset gets a copy of each value in the schema, so the total is the product of both
    // counts, while the package grows only by their sum.
    const auto withReadOnlyValues = [](int assetCount, int valueCount) {
        std::vector<Property> values;
        for (int i = 0; i < valueCount; ++i)
            values.push_back({"String", "r" + std::to_string(i), "", R"(readonly="true" val="x")"});
        std::vector<Asset> assets;
        for (int i = 0; i < assetCount; ++i) assets.push_back({"M" + std::to_string(i), "texture", "S", "", values});
        return streamOf(package(assets));
    };
    EXPECT_EQ(propertyOf(read(withReadOnlyValues(1, 1000)).at(L"M0"), L"r999")->getValue().getString(), L"x");
    // A thousand values are accepted whether one asset holds them all or a hundred share them out.
    // Below, the same hundred assets with 1000 each would come to 100,000.
    EXPECT_EQ(propertyOf(read(withReadOnlyValues(100, 10)).at(L"M99"), L"r9")->getValue().getString(), L"x");
    EXPECT_EQ(thrownBy([&] { read(withReadOnlyValues(100, 1000)); }), "Too many read-only values 310");
}

// Records of the table of contents may share their sections, but each gets a copy.
TEST_F(HostilePackage, SharedSectionsCannotOutgrowThePackage) {
    std::vector<Property> values;
    for (int i = 0; i < 300; ++i) values.push_back(integer("v" + std::to_string(i), i));
    const auto sharedBy = [&](int records) {
        Entries entries = package({{"A_0", "texture", "S", "", values}});
        Bytes& contents = entries[kContents];
        // The new records point to the sections of the first one, so each adds a few dozen bytes
        // to the package and 301 values to memory.
        for (int i = 1; i < records; ++i)
            contents += text("A_" + std::to_string(i)) + text("texture") + i32(0) + i32(0) + text("");
        return streamOf(entries);
    };
    HvMaterialLibImpl library;
    ASSERT_EQ(library.read(sharedBy(2), m_host.temporaryPath, true), eOk);
    for (const auto& [name, raw] : library.getAssetImpl(L"A")->getAssetMMap(kTextureAsset)) {
        // The one extra value comes with every record, besides the 300 that the test defines.
        EXPECT_EQ(raw->instanceValues.size(), values.size() + 1);
    }
    EXPECT_EQ(library.getAssetImpl(L"A")->getAssetMMap(kTextureAsset).size(), 2);
    // Two records make 602 values and pass, and twenty would make 6020.
    EXPECT_EQ(thrownBy([&] { read(sharedBy(20)); }), "Too many values shared between records 310");
}

}  // namespace
