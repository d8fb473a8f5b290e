// Any bytes as one of the dictionary files, the category file or the category compiler's source. The first byte
// chooses which, and with its high bit the file is the user directory's; the rest is the file, which is then read,
// added to, changed and deleted from.
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>
#include <testing/Files.h>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Directory directory;
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool isUsers = data[0] & 0x80;
    CS_userDictionaryDirSet(isUsers ? directory.user.c_str() : nullptr);
    switch ((data[0] & 0x7f) % 10) {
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
