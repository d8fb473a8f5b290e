// Any bytes as one of the dictionary files, the category file or the category compiler's source, or as the index
// beside a small dictionary of systems or of transformations. The first byte chooses which, and with its high bit the
// file is the user directory's; the rest is the file, which is then read, added to, changed and deleted from. An index
// takes the stamp of its dictionary and its checksum, so that what it holds is read.
#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <terravex/dictionary/NameLists.h>
#include <testing/Files.h>

#include "dictionary/DictionaryIndex.h"
#include "dictionary/FileCache.h"

namespace {

struct Directory : test::TempDir {
    Directory() {
        createEmptyDictionaries(path());
        std::filesystem::create_directories(user);
        CS_dictionaryDirSet(path().c_str());
    }

    const std::filesystem::path user = path() / "user";
};

// Reads every record, then adds a definition, replaces the first one read, and deletes both.
template <class Record>
void exercise() {
    std::vector<Record> all;
    Dictionary<Record>::getAll(all);
    Record added{};
    setText(added.key, "FUZZ_ADDED");
    if constexpr (requires { added.sourceDatum; }) {
        setText(added.sourceDatum, "WGS84");
        setText(added.targetDatum, "WGS84");
    }
    Dictionary<Record>::update(added);
    if (!all.empty()) {
        Record first = all.front();
        Dictionary<Record>::get(textOf(first.key));
        Dictionary<Record>::update(first);
        Dictionary<Record>::remove(textOf(first.key));
    }
    Dictionary<Record>::remove("FUZZ_ADDED");
}

// With a user directory, both directories hold the bytes, so that their definitions meet.
template <class Record>
void asDictionary(const Directory& directory, bool isUsers, std::string_view bytes) {
    for (const std::filesystem::path& folder : {directory.path(), directory.user}) {
        if (isUsers || folder == directory.path()) test::writeFile(Dictionary<Record>::path(folder), bytes);
    }
    exercise<Record>();
    for (const std::filesystem::path& folder : {directory.path(), directory.user}) Dictionary<Record>::create(folder);
}

// Three definitions of the kind, then the bytes as their index; the look-ups by the index come out as the records say.
template <class Record>
void asIndex(const std::filesystem::path& folder, std::string_view bytes) {
    std::vector<Record> records(3);
    for (std::size_t i = 0; i < records.size(); ++i) {
        setText(records[i].key, "FUZZ_" + std::to_string(i));
        if constexpr (requires { records[i].sourceDatum; }) {
            setText(records[i].sourceDatum, "WGS84");
            setText(records[i].targetDatum, "FUZZ");
        } else {
            records[i].epsgCode = static_cast<std::uint16_t>(1000 + i);
        }
    }
    Dictionary<Record>::create(folder, records);
    const std::string path = Dictionary<Record>::path(folder);
    std::string index(bytes);
    sealIndex(path, index);
    test::writeFile(indexPath(path), index);
    forgetCachedFiles();
    // The searches first, which read the transformations' index in place, then the whole table.
    CS_gxIndexFree();
    Direction way;
    for (const char* name : {"FUZZ_0", "FUZZ_2", "FUZZ_3"}) GxIndex::entry(GxIndex::findName(name));
    GxIndex::entry(GxIndex::findUnique(way, "FUZZ", "WGS84"));
    GxIndex::findSource(way, "WGS84");
    GxIndex::findTarget(way, "FUZZ");
    for (const int position : GxIndex::touching("WGS84")) GxIndex::entry(position);
    for (const cs_GxIndexEntry_& entry : GxIndex::table()) GxIndex::findName(entry.name);
    for (std::uint32_t epsg : {0u, 999u, 1000u, 1002u, 1003u}) CS_csKeyOfEpsg(epsg);
    // The gets by key, which read the table of keys of a systems' index.
    for (const char* key : {"FUZZ_1", "fuzz_2", "FUZZ_3"}) Dictionary<Record>::get(key);
    Dictionary<Record>::create(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Directory directory;
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool isUsers = data[0] & 0x80;
    CS_userDictionaryDirSet(isUsers ? directory.user.c_str() : nullptr);
    switch ((data[0] & 0x7f) % 12) {
        case 0: asDictionary<cs_Csdef_>(directory, isUsers, bytes); break;
        case 1: asDictionary<cs_Dtdef_>(directory, isUsers, bytes); break;
        case 2: asDictionary<cs_Eldef_>(directory, isUsers, bytes); break;
        case 3: asDictionary<cs_GeodeticPath_>(directory, isUsers, bytes); break;
        case 4: asDictionary<cs_GeodeticTransform_>(directory, isUsers, bytes); break;
        case 5: asDictionary<cs_Vcsdef_>(directory, isUsers, bytes); break;
        case 6: asDictionary<cs_Vdtdef_>(directory, isUsers, bytes); break;
        case 7: asDictionary<cs_VerticalTransform_>(directory, isUsers, bytes); break;
        case 8: {
            const std::string path = (isUsers ? directory.user : directory.path()) / "Category.CSD";
            test::writeFile(path, bytes);
            CS_ctLiveListRelease();
            std::vector<cs_Category_> all;
            if (CS_ctDictGetAll(all) > 0) {
                cs_Category_ first = all.front();
                first.systems.add("FUZZ_ADDED");
                first.systems.remove(first.systems.names.empty() ? "" : first.systems.names.front());
                CS_ctDictPut(first);
                CS_ctDictDelete(first);
            }
            createCategoryFile(path);
            break;
        }
        case 10: asIndex<cs_Csdef_>(isUsers ? directory.user : directory.path(), bytes); break;
        case 11: asIndex<cs_GeodeticTransform_>(isUsers ? directory.user : directory.path(), bytes); break;
        default: {
            const std::string source = directory.path() / "source.txt", output = directory.path() / "out.CSD";
            test::writeFile(source, bytes);
            CategoryCompiler(source, output, Dictionary<cs_Csdef_>::path(directory.path()),
                             Dictionary<cs_Vcsdef_>::path(directory.path()), [](const std::string&) { return false; });
            std::vector<cs_Category_> all;
            CS_ctDictGetAll(all);
            break;
        }
    }
    releaseNameLists();
    return 0;
}
