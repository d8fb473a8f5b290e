/*
 * Compiles a text of bracketed headings and item lines into a category file. CategoryCompiler
 * loads the optional dictionaries of known names, cuts the source into lines, strips comments and
 * hands the rest to Compiler, which gathers the categories in memory. Messages go to the caller's
 * report function, which ends the run by returning true for a bad line. The output is written in
 * one go after the last line.
 */
#include <common/Ascii.h>
#include <common/Format.h>
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Dictionary.h>
#include <terravex/support/Files.h>
#include <terravex/support/Text.h>

#include <cstdio>
#include <map>
#include <unordered_set>

namespace {

using common::format;
using Report = std::function<bool(const std::string&)>;

constexpr std::size_t kLongestLine = 511, kShown = 17;

// Whether each definition of a dictionary is obsolete. Without a dictionary every name passes.
struct KnownNames {
    std::optional<std::map<std::string, bool, LessNoCase>> isLegacy;
    bool isDamaged = false;

    // False only when the file cannot be opened as a dictionary, which ends the compile. An empty
    // path leaves isLegacy unset, and a damaged file still counts as loaded.
    template <class Record>
    bool load(const std::string& path, const Report& report) {
        if (path.empty()) return true;
        isLegacy.emplace();
        const auto scan = Dictionary<Record>::scan(path, [&](const Record& record) {
            isLegacy->emplace(record.key, equalsNoCase(record.group, "LEGACY"));
            return true;
        });
        isDamaged = scan == Dictionary<Record>::Scan::Damaged;
        if (scan != Dictionary<Record>::Scan::CannotOpen) return true;
        report(openRegularFile(path, "rb") ? format("%s is not a Coordinate System Dictionary file.", path.c_str())
                                           : format("Couldn't open %s as a datum file.", path.c_str()));
        return false;
    }
};

// ";;" and "\;" start no comment.
std::string_view withoutComment(std::string_view line) {
    // A leading semicolon is dealt with first, so the loop can look at the character before a
    // match. In "A;;B;c" it steps over the pair and returns "A;;B", the pair unchanged.
    if (line.starts_with(';')) return {};
    for (std::size_t at = 0; (at = line.find(';', at)) != line.npos; ++at) {
        if (line.substr(at).starts_with(";;")) {
            ++at;
        } else if (line[at - 1] != '\\') {
            return line.substr(0, at);
        }
    }
    return line;
}

class Compiler {
public:
    KnownNames systems, verticalSystems;
    std::vector<cs_Category_> categories;

    // The message for a line that is in error; else empty.
    std::string compile(std::string_view line, int number) {
        const std::string shown(line.substr(0, kShown));
        const std::size_t close = line.find(']'), equals = line.find('=');
        const std::string_view name = CS_strTrim(line.substr(0, equals));
        // A missing bracket gives npos, which is over 64 and fails too. "[AB]" has its bracket at
        // 3 and is the shortest heading accepted; 64 allows a name of 63 characters.
        if (line.starts_with('[') ? close < 3 || close > 64 : equals == line.npos || name.size() >= kKeySize) {
            return format("Invalid format detected (%s) at line %d.", shown.c_str(), number);
        }
        if (line.starts_with('[')) {
            if (!addCategory(line.substr(1, close - 1)))
                return format("Category memory allocation failed at line %d.", number);
        } else if (categories.empty()) {
            return format("Item name detected outside of category at line %d (%s).", number, shown.c_str());
        } else if (!addItem(name, line.substr(equals).starts_with("=="))) {
            return format("Addition of item name (%s) at line %d failed.", std::string(name.substr(0, kShown)).c_str(),
                          number);
        }
        return {};
    }

private:
    bool addCategory(std::string_view name) {
        try {
            // A heading that repeats an earlier name starts another category, and duplicate items
            // are looked for only within the current one.
            categories.emplace_back().name = name;
            for (auto& seen : m_seen) seen.clear();
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    bool addItem(std::string_view name, bool isVertical) {
        cs_Category_& category = categories.back();
        const KnownNames& known = isVertical ? verticalSystems : systems;
        if (const auto key = CS_keyNameCheck(name); key && known.isLegacy) {
            const auto entry = known.isLegacy->find(*key);
            // A name missing from an undamaged dictionary is dropped without a message. After
            // damage its absence proves nothing, so it is an error.
            if (entry == known.isLegacy->end()) return !known.isDamaged;
            // Obsolete definitions are dropped silently too, unless the category's name begins
            // with "Obsolete".
            if (entry->second && CS_strCmpNoCaseN(category.name, "Obsolete", 8) != 0) return true;
        }
        CategoryItems& items = isVertical ? category.verticalSystems : category.systems;
        const auto key = CS_keyNameCheck(name);
        // add repeats the check and posts the error for the bad name.
        if (!key) return items.add(name) == 0;
        if (!m_seen[isVertical].insert(common::lowered(*key)).second) {
            fail(Error::CategoryHasName, *key);
            return false;
        }
        items.names.emplace_back(*key);
        return true;
    }

    // The names of the category being compiled, folded, so that a long one does not take quadratic time.
    std::unordered_set<std::string> m_seen[2];
};

}  // namespace

// Returns 1, with nothing written, when the source or a dictionary cannot be opened. Lines in
// error are left out but do not prevent the output, unless report stops the run. A failed output
// adds one to the count.
int CategoryCompiler(const std::string& sourcePath, const std::string& outputPath, const std::string& systemsPath,
                     const std::string& verticalSystemsPath, const Report& report) {
    // Unsaved changes of the live list are lost here, even if the compile then fails.
    CS_ctLiveListRelease();
    const std::optional<std::string> source = readWholeFile(sourcePath);
    if (!source) report(format("Couldn't open %s for input.", sourcePath.c_str()));
    Compiler compiler;
    if (!source || !compiler.systems.load<cs_Csdef_>(systemsPath, report) ||
        !compiler.verticalSystems.load<cs_Vcsdef_>(verticalSystemsPath, report))
        return 1;

    int errors = 0, number = 0;
    for (std::string_view rest = *source; !rest.empty();) {
        // Takes at most 511 bytes, newline included. A line of 600 bytes is handled as pieces of
        // 511 and 89, and both raise the line number.
        const std::string_view read =
            rest.substr(0, std::min(rest.substr(0, kLongestLine).find('\n'), kLongestLine - 1) + 1);
        rest.remove_prefix(read.size());
        ++number;
        const std::string_view line = withoutComment(CS_strTrim(read));
        const std::string problem = line.empty() ? "" : compiler.compile(line, number);
        if (problem.empty()) continue;
        ++errors;
        if (report(problem)) return errors;
    }
    if (createCategoryFile(outputPath, compiler.categories) == 0) return errors;
    // An output that could not be written whole is not left behind, so that no older one passes for it.
    const bool isWriting = CS_lastErrorCode == Error::InputOutput || CS_lastErrorCode == Error::DiskFull;
    if (isWriting) std::remove(outputPath.c_str());
    report(
        format(isWriting ? "Category file write failure on %s." : "Couln't open %s for output.", outputPath.c_str()));
    return errors + 1;
}
