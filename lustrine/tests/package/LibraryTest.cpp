/*
 * Builds small asset packages in memory, reads them through the library and checks what comes out,
 * from single property values up to materials, temporary files and folder manifests. The package
 * tests share one path: builder functions make the entries, `streamOf` or `zip` turns them into a
 * stream, and either the fixture's `read`, `HvMaterialLibImpl` or `readLibraryPackage` takes it
 * in. The last of these also fills the definition and instance sections and, when given a folder,
 * makes the extracted files available to the manifest readers. The table of contents reader is
 * also tested on bare bytes, without a package.
 */
#include <lustrine/asset/HvAPropertyTypes.h>
#include <lustrine/package/AssetTableOfContentsReader.h>
#include <lustrine/package/HvMaterialLibImpl.h>
#include <lustrine/package/Manifests.h>

#include <thread>

#include "LustrineTest.h"

namespace {

using namespace builder;
using namespace std::string_literals;
using Library = LustrineTest;

HvArray<double> doublesOf(const HvAssetPtr& asset, const HvString& name) {
    return propertyOf(asset, name)->getValue().getDoubleArray();
}

// The order is deliberately not alphabetical, so the expected listing also proves sorting. Several
// entries are edge cases: a string of 300 characters, the same accented word as UTF-8 and as the
// single byte E9, a double whose bits are all set (a NaN), an empty list, and entries without
// value bytes.
Asset assetWithEveryType() {
    return appearance(
        "Mat", "Rich",
        {
            string("ab", std::string(300, 'x')),
            string("a_b", "caf\xC3\xA9"),
            {"URL", "A1", text("caf\xE9")},
            {"Uuid", "uuid", text("1-2")},
            {"Reference", "reference", byte(1) + byte(1) + i32(3) + text("Tex") + text("Tex_1") + text("Tex")},
            {"Reference", "reference_unset", byte(0)},
            boolean("flag", true),
            integer("integer", -5),
            {"Choice", "choice", i32(2)},
            {"TextureURI", "image", byte(0) + i32(0), R"(allowmultiplevalues="true")"},
            {"Float", "nan", Bytes(8, '\xFF')},
            {"Float", "list", i32(2) + f64(1) + f64(2), R"(allowmultiplevalues="true")"},
            {"Float", "list_empty", i32(0), R"(allowmultiplevalues="true")"},
            color("color", 0.1, 0.2, 0.3).linkedTo({"Tex"}),
            inches("distance", 12),
            {"Vector3", "vector", i32(1) + f64(4) + i32(1) + f64(5) + i32(3) + f64(6), R"(unit="Inch")"},
            {"Integer", "texture_MapChannel", ""},
            {"Unknown", "unknown", ""},
            {"Integer", "zz", "", R"(readonly="true" val="9")"},
        });
}

// The package needs the bitmap `Tex` as well, because the links of `color` and `reference` resolve
// to objects only when their target is among the assets read.
TEST_F(Library, ReadsEveryValueTypeIntoItsPropertyClass) {
    const HvAssetMap assets = read(streamOf(package({assetWithEveryType(), bitmap("Tex", "t.png")})));
    const HvAssetPtr asset = assets.at(L"Mat");
    std::string listing;
    for (const HvAPropertyPtr& property : asset->getProperties()->properties()) {
        // `mid(11)` drops the length of the prefix `HvAProperty`, so a class named
        // `HvAPropertyString` is listed as `String`.
        listing += property->getName().utf8() + ":" + property->isA()->name().mid(11).utf8() + " ";
    }
    // The names are sorted without regard to case and with the underscore before digits, hence
    // `a_b`, `A1`, `ab`; `Hidden` and `UIName` follow after the sorted run. `list_empty`,
    // `texture_MapChannel` and `unknown` are absent: these entries yield no property. A `Choice`
    // becomes an integer property, while URL, Uuid and TextureURI become strings.
    EXPECT_EQ(listing,
              "a_b:String A1:String ab:String choice:Integer color:Double4 distance:Distance flag:Boolean image:String "
              "ImplementationGeneric:String integer:Integer list:List nan:Double1 reference:Reference "
              "reference_unset:Reference UIDefinition:String uuid:String vector:Double3 zz:String Hidden:Boolean "
              "UIName:String ");

    const auto valueOf = [&](const wchar_t* name) { return propertyOf(asset, name)->getValue(); };
    EXPECT_EQ(valueOf(L"ab").getString().length(), 300);
    EXPECT_EQ(valueOf(L"a_b").getString(), L"caf\u00E9");
    EXPECT_EQ(valueOf(L"A1").getString(), L"caf\u00E9");
    EXPECT_EQ(valueOf(L"image").getString(), L"");
    // `zz` has no bytes in the package, so its value is the `val` of its schema attributes; being
    // read-only, it comes back as a string although its type is Integer.
    EXPECT_EQ(valueOf(L"zz").getString(), L"9");
    EXPECT_EQ(valueOf(L"integer").getInt32(), -5);
    // A stored NaN is read as 0, so callers don't meet it in calculations.
    EXPECT_EQ(valueOf(L"nan").getDouble(), 0);
    EXPECT_EQ(valueOf(L"distance").getDouble(), 12);
    EXPECT_EQ(HvAPropertyPtr(valueOf(L"list").getObjectArray()[1])->getValue().getDouble(), 2);
    EXPECT_EQ(doublesOf(asset, L"vector"), (HvArray<double>{4, 5, 6}));
    // The color was built from three numbers but is read as four, the last being 1.
    EXPECT_EQ(doublesOf(asset, L"color"), (HvArray<double>{0.1, 0.2, 0.3, 1}));

    const HvRxObjectPtr texture = assets.at(L"Tex");
    EXPECT_EQ(propertyOf(asset, L"color")->getAConnected(), HvArray<HvRxObjectPtr>{texture});
    // The reference names `Tex`, `Tex_1` and `Tex`. Only names found among the assets become
    // connected objects, and duplicates are kept, so two objects stand against three names.
    EXPECT_EQ(propertyOf(asset, L"reference")->getAConnected(), (HvArray<HvRxObjectPtr>{texture, texture}));
    EXPECT_EQ(propertyOf(asset, L"reference")->getConnectedAssets().size(), 3);
}

// Covers schema lookup: the file is found in a subfolder, and a base is found by its name without
// extension and in another case (`MIDDLE` for `Middle.xml`). `Middle` and `Bottom` name each other
// as base, so the reader must stop at a schema it is already following or it would never finish.
TEST_F(Library, ReadsAHandWrittenSectionAgainstTwoLevelsOfBases) {
    Entries entries = package({appearance("Mat", "Top", {})});
    entries.erase("TopSchema.xml");
    entries["schemas/x/TopSchema.xml"] = R"(<S><Integer id="first"/><Base val="MIDDLE"/></S>)";
    entries["Middle.xml"] = R"(<S><Base val="Bottom"/><String id="FIRST"/><Boolean id="middle"/></S>)";
    entries["Bottom.xml"] = R"(<S><Base val="Middle"/><Float id="bottom"/></S>)";
    // The values lie in the order `bottom`, `first`, `middle`: eight bytes for the double 1.5,
    // four for the integer 7, one for true. `first` is Integer in the top schema and String in a
    // base under the name `FIRST`; the top one must win, or the 7 would be taken as a text length
    // and the rest would shift. The `s` suffix covers the whole joined literal and keeps its zero
    // bytes.
    entries["InstanceProperties.bin"] =
        "any header bytes"
        "\xFF\xFF\xFF\xFF\x27\0\1\0"
        "\x09\0\0\0TopSchema"
        "\0\0\0\0"
        "\0\0\0\0"
        "\0\0\0\0\0\0\xF8\x3F"
        "\x07\0\0\0"
        "\1"
        "\1\0\0\0u"s;
    const HvAssetPtr asset = read(streamOf(entries)).at(L"Mat");
    EXPECT_EQ(propertyOf(asset, L"bottom")->getValue().getDouble(), 1.5);
    EXPECT_EQ(propertyOf(asset, L"first")->getValue().getInt32(), 7);
    EXPECT_TRUE(propertyOf(asset, L"middle")->getValue().getBool());
}

// The material code is the part of the asset id before the first underscore, so `A_3_x` belongs to
// `A`, and an id without one is the code itself. Of the appearances in `A`, `old` is replaced by
// the later `new`, and `hidden` is passed over even though it comes last.
TEST_F(Library, GroupsRecordsByMaterialCodeAndNamesThemAfterTheLastVisibleAppearance) {
    HvMaterialLibImpl library;
    HvArray<MaterialName> names;
    EXPECT_EQ(library.getMaterialsCodeName(names), eNotOpen);
    const HvStreamBufPtr stream = streamOf(package({{"A_1", "Thermal", "S", "heat", {}},
                                                    {"A_2", "materialappearance", "S", "old", {}},
                                                    {"A_3_x", "materialappearance", "S", "new", {}},
                                                    {"A_4", "materialappearance", "S", "hidden", {}, true},
                                                    {"B", "Texture", "S", "odd", {}}}));
    ASSERT_EQ(library.read(stream, m_host.temporaryPath, true), eOk);
    // A library that is open refuses a second read with a result code and does not throw.
    EXPECT_EQ(library.read(stream, m_host.temporaryPath, true), eAlreadyOpen);

    library.getMaterialsCodeName(names);
    EXPECT_EQ(names, (HvArray<MaterialName>{{L"A", L"new"}, {L"B", L""}}));
    // The set overload adds to what the caller already holds, so `earlier` must survive the call.
    std::set<MaterialName> sorted{{L"0", L"earlier"}};
    EXPECT_EQ(library.getMaterialsCodeName(sorted), eOk);
    EXPECT_EQ(sorted, (std::set<MaterialName>{{L"0", L"earlier"}, {L"A", L"new"}, {L"B", L""}}));
    EXPECT_EQ(library.getAssets().at(L"A")->getAssetType(), 4);
    EXPECT_EQ(library.materialAppearances().size(), 1);
    // All three appearances stay in the material, the hidden one included; only the choice of the
    // material's name skips it.
    EXPECT_EQ(library.getAssetImpl(L"new")->getAssetMMap(kAppearanceAsset).size(), 3);
    EXPECT_FALSE(library.getAssetImpl(L"old"));
    // Two kinds of miss differ: a name that no material bears gives a null pointer, whereas a
    // material holding only an asset of type `Texture` throws.
    EXPECT_EQ(thrownBy([&] { library.getAssetImpl(L"B"); }), "Unknown asset in material");
}

TEST_F(Library, RawAssetsPreferDefinitionsAndTheirAccessorSeesOnlyInstances) {
    Asset asset = assetWithEveryType();
    // Differs only in case from the definition's `UIName`, so the lookups below can tell which of
    // the two sources answered.
    asset.properties.push_back(string("uiname", "instance"));
    DefinitionSections definitions;
    InstanceSections instances;
    const HvArray<HvRawAssetData> raw = readLibraryPackage(streamOf(package({asset, asset})), m_host.temporaryPath,
                                                           definitions, instances, nullptr, true);
    ASSERT_EQ(raw.size(), 2);
    EXPECT_EQ(instances.rbegin()->first, 5);
    EXPECT_EQ(raw[1].schemaFile + raw[1].head, L"RichSchema.xmlhead");

    HvString name;
    double values[4];
    HvAPropertyImpl vector;
    // Definition names are matched exactly and come first, so `UIName` gives `Mat`. `UINAME`
    // misses there and falls through to the instance properties, where case is ignored, giving
    // `instance`.
    EXPECT_TRUE(raw[1].getValueFor(L"UIName", name) && name == L"Mat");
    EXPECT_TRUE(raw[1].getValueFor(L"UINAME", name) && name == L"instance");
    EXPECT_TRUE(raw[1].getValueFor(L"vector", &vector) && vector.getUnitType() == UnitEnum::eCentiMeter);
    EXPECT_FALSE(raw[1].getValueFor(L"list_empty", values[0]));
    bool flag = false;
    std::int32_t integer = 0;
    HvArray<HvString> names;
    EXPECT_TRUE(raw[1].getValueFor(L"flag", flag) && flag);
    EXPECT_TRUE(raw[1].getValueFor(L"integer", integer) && integer == -5);
    EXPECT_TRUE(raw[1].getValueFor(L"reference", names) && names == (HvArray<HvString>{L"Tex", L"Tex_1", L"Tex"}));
    EXPECT_TRUE(raw[1].getValueFor(L"color", values) && values[3] == 1);
    // Asking the raw asset for an integer as an array of doubles throws, unlike the empty list
    // above, which just returns false.
    EXPECT_EQ(thrownBy([&] { raw[1].getValueFor(L"integer", values); }), hvResultText(eWrongValueKind));

    const HvRawAssetAccessor accessor(std::make_shared<HvRawAssetData>(raw[1]));
    bool hidden = false;
    EXPECT_TRUE(accessor.getValueFor(L"COLOR", values) && values[2] == 0.3);
    // `Hidden` comes from the definition, which the accessor does not consult, so it is reported
    // as not found.
    EXPECT_FALSE(accessor.getValueFor(L"Hidden", hidden));
    // `values` takes the four doubles of a color; `vector` has three, and the accessor throws
    // instead of leaving the last one unset.
    EXPECT_THROW(accessor.getValueFor(L"vector", values), HvError_InvalidIndex);
    double distance = 0;
    HvRxObjectPtr object;
    EXPECT_TRUE(accessor.getValueFor(L"a1", name) && name == L"caf\u00E9");
    EXPECT_TRUE(accessor.getValueFor(L"choice", integer) && integer == 2);
    // A value of another kind gives false here, where the raw asset threw for its array of
    // doubles.
    EXPECT_FALSE(accessor.getValueFor(L"flag", integer));
    EXPECT_TRUE(accessor.getValueFor(L"distance", distance) && distance == 12);
    // The object handed out is the property itself. It carries the names of its linked assets,
    // which are available without those assets having been resolved.
    ASSERT_TRUE(accessor.getValueFor(L"Color", object));
    EXPECT_EQ(HvAPropertyPtr(object)->getConnectedAssets(), HvArray<HvString>{L"Tex"});
    EXPECT_FALSE(accessor.getValueFor(L"none", object));
}

// A failed read must leave the library closed and empty: the third read would otherwise return
// `eAlreadyOpen`, or files of the broken package would still be found.
TEST_F(Library, ReadsAgainAfterAFailureAndSharesItsFolderWithCopies) {
    Entries broken = samplePackage();
    broken["stale.txt"] = "";
    // The appended record has the id `_x`. Nothing stands before its underscore, so the material
    // code is empty and the read is rejected.
    broken["AssetTableOfContents.bin"] += text("_x") + text("") + i32(0) + i32(0) + text("");
    HvMaterialLibImpl library;
    EXPECT_EQ(thrownBy([&] { library.read(wide(m_sandbox / "missing.zip"), m_host.temporaryPath, true); }),
              "Unzip error 5");
    EXPECT_EQ(thrownBy([&] { library.read(streamOf(broken), m_host.temporaryPath, true); }), "Material GUID invalid");
    ASSERT_EQ(library.read(streamOf(samplePackage()), m_host.temporaryPath, true), eOk);
    EXPECT_EQ(library.formatFullPath(L"stale.txt"), L"");

    // The copy refers to the same extracted folder. Clearing the original must leave the files
    // readable through the copy, and the folder goes when the last holder is cleared.
    HvMaterialLibImpl copy = library;
    library.clear();
    EXPECT_EQ(test::readFile(copy.formatFullPath(L"[Content").utf8()), "<Types/>");
    copy.clear();
    EXPECT_TRUE(isTempEmpty());
}

// The files are found by their names through one index, however long the path of the folder they are in.
TEST_F(Library, FindsItsFilesBelowALongTemporaryPath) {
    // The length is spread over two nested folders because file systems commonly limit a single
    // name to 255 bytes.
    const std::filesystem::path outer = m_sandbox / "temp" / std::string(200, 'd'),
                                base = outer / std::string(100, 'e');
    std::filesystem::create_directories(base);
    ASSERT_GT(base.string().size(), 276u);
    {
        // The inner scope destroys the library, and with it its extracted files, before the
        // folders are removed below.
        HvMaterialLibImpl library;
        // Joining with an empty path adds the trailing separator to the folder passed in.
        ASSERT_EQ(library.read(streamOf(samplePackage()), wide(base / ""), true), eOk);
        EXPECT_FALSE(library.materialAppearances().empty());
        const HvString types = library.formatFullPath(L"[Content");
        EXPECT_TRUE(types.view().starts_with(wide(base).view())) << types;
        EXPECT_EQ(test::readFile(types.utf8()), "<Types/>");
        // The start of a file name is enough to find it, as with `[Content`, but its end is not.
        EXPECT_EQ(library.formatFullPath(L"Types].xml"), L"");
        EXPECT_NE(library.formatFullPath(L"AssetTableOfContents"), L"");
    }
    // Each folder goes only when the library left nothing in it.
    std::filesystem::remove(base);
    // This overload of `remove` throws for a folder that is not empty, which fails the test.
    // `outer` can go only after `base`, which lies inside it.
    std::filesystem::remove(outer);
}

TEST_F(Library, ManifestsFillTheFolderTree) {
    Entries entries = samplePackage();
    // Only the group `default` counts. Its links cover a folder named twice, a folder that is not
    // in the package, and a file whose type is given by an element beside the link instead of
    // inside it.
    entries["cnx.xml"] = R"(<n name="root" version="12"><group name="other"/><group name="default">
        <link name="sub" class="childless"/><link name="missing"/><link name="sub"/>
        <link name="f" class="c"><uri name="other"/><uri name="name">f.bin</uri><bool>1</bool></link>
        <string name="type">of a sibling</string></group></n>)";
    entries["sub/cnx.xml"] = R"(<n name="root" version="1"/>)";
    entries["sub/core.xml"] = R"(<n name="root" version="1.5"><group name="content"><node name="asset">
        <string name="name">Sub</string><uuid name="identifier">id</uuid>
        <time name="created">1</time><time name="updated">2</time><time name="created">3</time></node></group></n>)";
    entries["[Content_Types].xml"] = R"(<Types><Default Extension="xml" ContentType="text/xml"/></Types>)";
    RemoverTempFolder folder;
    DefinitionSections definitions;
    InstanceSections instances;
    // Passing `&folder` keeps the extracted files reachable, since the manifest readers below open
    // them through its root and file map.
    readLibraryPackage(streamOf(entries), m_host.temporaryPath, definitions, instances, &folder, true);

    FolderInfoNode tree;
    ContentTypeXML types;
    ASSERT_EQ(readMeterialTree(tree, types, folder.root(), folder.fileMap(), folder.folders()), eOk);
    EXPECT_EQ(tree.cnxVersion, 12);
    EXPECT_EQ(types.defaults[0].second, L"text/xml");
    // Four links give three children. The first is filled from the `core.xml` of `sub`, while the
    // third stays without a name.
    ASSERT_EQ(tree.children.size(), 3);
    const FolderInfoNode& sub = *tree.children[0];
    // The version is the 1.5 of `core.xml`, not the 1 of `cnx.xml`, and of the two `created` times
    // the first is kept: 1.5, Sub, id, 1 and 2 join to `1.5Subid12`.
    EXPECT_EQ(sub.version + sub.name + sub.identifier + sub.created + sub.updated, L"1.5Subid12");
    EXPECT_EQ(tree.children[2]->name, L"");
    HvString file, type, interop;
    EXPECT_FALSE(tree.links[0].getFile(file));
    EXPECT_TRUE(tree.links[3].getFile(file) && tree.links[3].getFileType(type) &&
                tree.links[3].getInteropContent(interop));
    // The file is taken from the `uri` named `name`, not from the one before it, and the content
    // from the `bool` element.
    EXPECT_EQ(file + type + interop, L"f.binof a sibling1");
    HvString className, created;
    EXPECT_TRUE(tree.links[3].getClass(className) && tree.links[3].getCreateTime(created));
    // `getCreateTime` succeeds for a link without a time and gives an empty text, so only the
    // class remains.
    EXPECT_EQ(className + created, L"c");

    FolderInfoNode alone;
    // Reads the manifests of one folder only: the links are all there, but no children are
    // created. The folder is given as a prefix that ends in a slash, empty for the root.
    ASSERT_EQ(readMeterialInternel(alone, types, folder.root(), {}, folder.fileMap()), eOk);
    EXPECT_EQ(alone.links.size(), tree.links.size());
    EXPECT_TRUE(alone.children.empty());
    ASSERT_EQ(readMeterialInternel(alone, types, folder.root(), L"sub/", folder.fileMap()), eOk);
    EXPECT_EQ(alone.name, L"Sub");
}

TEST(TableOfContentsReader, ReadsLittleEndianNumbersAndSixteenBitText) {
    // Each string is one 16-bit unit, low byte first. D83D and DE00 form a surrogate pair and
    // become 1F600; DC00 followed by D800 is in the wrong order for a pair, so both are kept as
    // they are. The length written before the text counts units, six here, not the five resulting
    // characters.
    const std::string units[] = {"A\0"s, "\x3D\xD8"s, "\0\xDE"s, "\0\xDC"s, "\0\xD8"s, "B\0"s};
    Bytes bytes = "\2\1" + i32(std::ssize(units));
    for (const std::string& unit : units) bytes += unit;
    AssetTableOfContentsReader::BinReaderBase reader(HvMemoryStream::createNew(bytes + "\7"));
    EXPECT_EQ(reader.rdInt16(), 0x0102);
    EXPECT_EQ(reader.rdString(), HvString(std::wstring{L'A', 0x1F600, 0xDC00, 0xD800, L'B'}));
    char next = 0;
    // `rdNoSeek` leaves the position where it was, so `rdInt8` gets the same byte 7 again, and
    // only then is the end reached.
    reader.rdNoSeek(&next, 1);
    EXPECT_EQ(std::pair(next, reader.rdInt8()), std::pair('\7', std::int8_t{7}));
    EXPECT_TRUE(reader.isEof());
}

TEST_F(Library, SeveralThreadsReadAtOnce) {
    const Bytes bytes = zip(samplePackage());
    // Declared after `bytes`, so it is destroyed first; a `jthread` joins on destruction, which
    // keeps the buffer alive until all threads are done with it.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            // Each of the 20 reads gets its own stream over the shared bytes, so no read position
            // is shared between threads.
            for (int round = 0; round < 5; ++round) EXPECT_EQ(read(HvMemoryStream::createNew(bytes)).size(), 6);
        });
    }
}

}  // namespace
