// Where the dictionaries are, and the process-wide rules for the names in them.
//
// Definitions of the user directory are found before those of the system directory, and changes are written there.
// Like all of the engine but its conversions, nothing here has a lock: callers take turns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Makes a directory the system one when it holds "Coordsys.CSD"; else -1, with nothing posted or changed. Null stands
// for the variable TERRAVEX_DIR, and an empty text for the current directory.
int CS_dictionaryDirSet(const char* path);

// The same without the test of its content. -1, with an error posted, for a null or overlong path.
int CS_dictionaryDirSwitch(const char* directory);

// The system directory with its final '/'. Empty, with an error posted, while none is set.
std::string CS_dictionaryDirGet();

// The system directory without its final '/', and whether the coordinate-system dictionary is there.
bool CS_dictionaryDirTest(std::string& directory);

// Null or empty means none. The directory is not tested. -1 for an overlong path, and while protection is off.
int CS_userDictionaryDirSet(const char* path);
const std::string& CS_userDictionaryPath();

// The user directory, when there is one, and the system directory; none, with an error posted, while that is not set.
std::vector<std::string> dictionaryDirectories();

// Changes whenever a directory is set, so that what was built from the old ones can tell.
std::uint64_t directoryGeneration();

// One answer of a thread, read from several definitions: while one lives, each dictionary file is looked at once by the
// thread's gets, when they first read it, and is then taken to stand as it did, so that they ask the file system once
// a file. A file that changes in place under a read is still found damaged, and one that this process writes is looked
// at again. Outside it, every get looks. They nest; each get still takes its turn with the other callers.
class DictionaryReading {
public:
    DictionaryReading();
    ~DictionaryReading();
    DictionaryReading(const DictionaryReading&) = delete;
    DictionaryReading& operator=(const DictionaryReading&) = delete;
};

// Below 0 nothing is protected; from 0 on distribution definitions are; above 0 also user definitions that were last
// changed more than that many days ago. The setters return the previous value.
std::int16_t CS_protectMode();
std::int16_t CS_protectModeSet(std::int16_t mode);
char CS_uniqueCharSet(char character);

// The key name in normal form, without outer blanks or brackets, for a field of `limit` bytes. It is a part of `name`.
// Nothing, with an error posted, when it breaks the rules.
std::optional<std::string_view> CS_keyNameNormalize(std::string_view name, std::size_t limit);
inline std::optional<std::string_view> CS_keyNameCheck(std::string_view name) { return CS_keyNameNormalize(name, 24); }
inline std::optional<std::string_view> CS_keyNameCheck64(std::string_view name) {
    return CS_keyNameNormalize(name, 64);
}

// Replaces each %NAME% by the environment variable's value, for a buffer of `size`. Returns their count, or -1 with an
// error posted and the path unchanged.
int CS_expandEnvVars(std::string& path, std::size_t size);
int CS_expandEnvVarsW(std::wstring& path, std::size_t size);
