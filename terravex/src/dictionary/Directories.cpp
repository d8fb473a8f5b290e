/*
 * Keeps the process-wide settings by which dictionaries are found and key names judged, and
 * expands environment variables in paths. A directory is stored with its closing slash, so that
 * file names can be appended directly, and setting either directory raises the generation, by
 * which a holder of earlier results can tell that they are out of date. The system directory has
 * to be set before dictionaryDirectories gives anything.
 */
#include <common/Utf8.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/support/Error.h>
#include <terravex/support/Files.h>
#include <terravex/support/Text.h>

#include <utility>

namespace {

constexpr std::string_view kMarkerFile = "Coordsys.CSD";
constexpr std::string_view kLongestFileName = "GeodeticTransform.CSD";

std::string g_systemDirectory;
std::string g_userDirectory;
std::uint64_t g_generation = 1;
std::int16_t g_protectMode = 0;
char g_uniqueChar = ':';

std::string withSeparator(std::string directory) {
    if (directory.empty()) return "./";
    return directory.ends_with('/') ? directory : directory + '/';
}

// The strict comparison keeps one place beyond the longest name: its 21 characters leave a
// directory at most kMaxPath - 22, slash included.
bool leavesRoomForFiles(const std::string& directory) { return directory.size() + kLongestFileName.size() < kMaxPath; }

// The first fault from the left decides: "A  #" is a DoubleBlank, since the blanks are met before
// the '#'.
Error keyNameFault(std::string_view name, std::size_t limit) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!CS_isAlnum(c) && c != g_uniqueChar && std::string_view(" _-$:.;~/").find(c) == name.npos)
            return Error::InvalidKeyName;
        if (name.substr(i).starts_with("  ")) return Error::DoubleBlank;
    }
    // The limit counts one place more than the name may fill: 24 allows 23 characters. An empty
    // name ends here too, as it has no letter.
    if (name.size() >= limit || std::ranges::count(name, g_uniqueChar) > 1 || std::ranges::none_of(name, CS_isAlpha)) {
        return Error::InvalidKeyName;
    }
    // Skips one leading unique character and then digits: "27UTM" passes at the 'U', while
    // "27-UTM" fails at the '-'.
    const auto first = std::find_if_not(name.begin() + name.starts_with(g_uniqueChar), name.end(), CS_isDigit);
    const bool startsWell = first != name.end() && (CS_isAlpha(*first) || *first == '_' || *first == g_uniqueChar);
    return startsWell ? Error::None : Error::InvalidKeyName;
}

}  // namespace

// A null path falls back to TERRAVEX_DIR, and without that to "./". The directory in use stays
// when the marker file cannot be reached.
int CS_dictionaryDirSet(const char* path) {
    if (!path) path = std::getenv("TERRAVEX_DIR");
    const std::string candidate = withSeparator(path ? path : "");
    if (!leavesRoomForFiles(candidate) || !CS_accessPath(candidate + std::string(kMarkerFile))) return -1;
    return CS_dictionaryDirSwitch(candidate.c_str());
}

// Does not look for the marker file, unlike CS_dictionaryDirSet.
int CS_dictionaryDirSwitch(const char* directory) {
    if (!directory) return fail(Error::Argument1, "CS_dictionaryDirSwitch");
    if (!leavesRoomForFiles(withSeparator(directory))) return fail(Error::Argument2, "CS_dictionaryDirSwitch");
    g_systemDirectory = withSeparator(directory);
    ++g_generation;
    return 0;
}

std::string CS_dictionaryDirGet() {
    // A stored directory is never empty, as withSeparator gives at least "./", so empty means that
    // none was set.
    if (g_systemDirectory.empty()) fail(Error::Internal, "CS_DirP must not be NULL");
    return g_systemDirectory;
}

bool CS_dictionaryDirTest(std::string& directory) {
    directory = CS_dictionaryDirGet();
    if (directory.empty()) return false;
    // The caller gets the name without its slash, "/data" for "/data/"; the stored one keeps it
    // for the test below.
    directory.pop_back();
    return CS_accessPath(g_systemDirectory + std::string(kMarkerFile));
}

int CS_userDictionaryDirSet(const char* path) {
    if (g_protectMode < 0) return -1;
    // Null or empty means no user directory, and so must not reach withSeparator, which would make
    // it "./".
    const std::string directory = path && *path ? withSeparator(path) : "";
    if (!leavesRoomForFiles(directory)) return fail(Error::Argument1, "CS_userDictionaryDirSet");
    g_userDirectory = directory;
    ++g_generation;
    return 0;
}

const std::string& CS_userDictionaryPath() { return g_userDirectory; }

// The user's directory comes first; CS_csKeyOfEpsg walks the list backwards to ask the system's
// first.
std::vector<std::string> dictionaryDirectories() {
    if (CS_dictionaryDirGet().empty()) return {};
    if (g_userDirectory.empty()) return {g_systemDirectory};
    return {g_userDirectory, g_systemDirectory};
}

std::uint64_t directoryGeneration() { return g_generation; }

std::int16_t CS_protectMode() { return g_protectMode; }
// Gives back the former mode, so that a caller can restore it.
std::int16_t CS_protectModeSet(std::int16_t mode) { return std::exchange(g_protectMode, mode); }
char CS_uniqueCharSet(char character) { return std::exchange(g_uniqueChar, character); }

std::optional<std::string_view> CS_keyNameNormalize(std::string_view name, std::size_t limit) {
    const std::string_view bare = bareName(name, 63);
    const Error fault = keyNameFault(bare, limit);
    if (fault == Error::None) return bare;
    // Posts the name as it was given, not the bare one that was judged.
    fail(fault, name);
    return std::nullopt;
}

// Returns how many variables were replaced, and changes the path only on success. With HOME as
// "/u", "%HOME%/x" becomes "/u/x" and the result is 1.
int CS_expandEnvVars(std::string& path, std::size_t size) {
    constexpr std::size_t kShown = 31;
    if (path.size() >= kMaxPath) return fail(Error::Argument1, "CS_expandEnvVars");
    if (size > kMaxPath) return fail(Error::Argument2, "CS_expandEnvVars");
    std::string expanded;
    std::size_t done = 0;
    int count = 0;
    for (std::size_t open; (open = path.find('%', done)) != path.npos; ++count) {
        const std::size_t close = path.find('%', open + 1);
        if (close == path.npos) return fail(Error::VariableFormat, path.substr(0, kShown));
        const std::string name = path.substr(open + 1, close - open - 1);
        const char* value = std::getenv(name.c_str());
        if (!value) return fail(Error::VariableNotSet, name.substr(0, kShown));
        expanded += path.substr(done, open - done) + value;
        // The search goes on in the original text after the closing percent sign, so percent signs
        // within a value are not expanded.
        done = close + 1;
    }
    expanded += path.substr(done);
    if (expanded.size() >= std::min(size, kMaxPath - 1)) return fail(Error::VariablesTooLong);
    path = expanded;
    return count;
}

int CS_expandEnvVarsW(std::wstring& path, std::size_t size) {
    if (size > kMaxPath) return fail(Error::Argument2, "CS_expandEnvVarsW");
    std::string bytes = common::narrow(path);
    // The bytes get the full kMaxPath, because the caller's size counts wide characters and is
    // applied after widening.
    const int count = CS_expandEnvVars(bytes, kMaxPath);
    if (count <= 0) return count;
    const std::wstring expanded = common::widen(bytes);
    if (expanded.size() >= size) return fail(Error::VariablesTooLong);
    path = expanded;
    return count;
}
