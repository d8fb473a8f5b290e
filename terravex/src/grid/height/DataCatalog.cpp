/*
 * Reads a catalog's text in one pass and gathers its entries, its fallback name and its first
 * comment blocks. Each line loses what follows an unquoted # and is then either the fallback or an
 * entry, whose relative path is resolved against the directory that CS_catalogLoad stores before
 * the parsing starts. A malformed entry throws, so one bad line gives up the whole catalog.
 */
#include "grid/height/DataCatalog.h"

#include <common/Ascii.h>
#include <common/NumberText.h>
#include <terravex/support/Files.h>

#include "gridfile/GridPath.h"
#include "gridfile/GridText.h"
#include "gridfile/InputFile.h"

namespace {

constexpr std::string_view kFallbackWord = "fallback";
constexpr std::size_t kLongestFallback = 23;
constexpr std::size_t kLongestComment = 4095;
constexpr std::size_t kCommentBlocks = 3;

// Answers the text's size when nothing matches, so a substr up to the result then takes all of it.
// A doubled quote flips the state twice and leaves it as it was.
std::size_t findUnquoted(std::string_view text, char wanted) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == wanted && !quoted) return i;
    }
    return text.size();
}

// Drops the quotes; two in a row between quotes stand for one.
std::string unquoted(std::string_view field) {
    // The field "a""b", with its outer quotes, becomes a"b.
    std::string text;
    bool quoted = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '"') {
            text += field[i];
        } else if (quoted && field.substr(i).starts_with("\"\"")) {
            text += field[++i];
        } else {
            quoted = !quoted;
        }
    }
    return text;
}

std::string fallbackName(std::string_view line) {
    std::string_view name = common::trimmed(line.substr(kFallbackWord.size()));
    // At most one sign is dropped: "fallback = NAME" and "fallback, NAME" both give NAME.
    if (name.starts_with('=') || name.starts_with(',')) name = common::trimmed(name.substr(1));
    return std::string(name.substr(0, kLongestFallback));
}

cs_DataCatalogEntry_ CS_catalogEntryNew(std::string path, CatalogPathKind kind, std::int32_t bufferSize,
                                        std::uint32_t flags, double density) {
    // A bare vertconw.94 is refused, while ./vertconw.94 passes because parseEntry has already put
    // the catalog's directory in front.
    if (fileNameOf(path) == path) throw GridFailure{Error::CatalogPath, path};
    if (extensionOf(path).empty()) throw GridFailure{Error::CatalogFileName, path};
    return {std::move(path), density, bufferSize, flags, kind};
}

cs_DataCatalogEntry_ parseEntry(std::string_view line, const std::string& directory) {
    const std::size_t pathLength = findUnquoted(line, ',');
    std::string path = unquoted(common::trimmed(line.substr(0, pathLength)));
    // Without a comma pathLength is the whole line, and the limit keeps the cut from running past
    // its end.
    line.remove_prefix(std::min(pathLength + 1, line.size()));
    const std::int32_t bufferSize = common::int32Prefix(takeField(line, ',')).value;
    const auto flags = static_cast<std::uint32_t>(common::integerPrefix(takeField(line, ',')).value);
    const double minutes = common::doublePrefix(line).value;
    // Written as a negated range so that a NaN is refused too. An accepted 3 is stored as 0.05
    // degrees.
    if (minutes != 0 && !(minutes >= 0.5 && minutes <= 60)) throw GridFailure{Error::CatalogDensity};

    // Has to come before the tests below, which know only the forward slash. With the directory
    // C:/geo, ./Usa/a.94 becomes C:/geo/Usa/a.94 and ../a.94 becomes C:/geo/../a.94.
    CS_pathSeparatorsFix(path.data());
    auto kind = CatalogPathKind::AsWritten;
    if (path.starts_with("./")) {
        kind = CatalogPathKind::BelowCatalog;
        path.replace(0, 1, directory);
    } else if (path.starts_with("../")) {
        kind = CatalogPathKind::AboveCatalog;
        path.insert(0, directory + '/');
    }
    return CS_catalogEntryNew(std::move(path), kind, bufferSize, flags, minutes / 60);
}

void parseLines(cs_DataCatalog_& catalog, TextLines lines) {
    std::string comment;
    const auto endComment = [&] {
        if (!comment.empty() && catalog.comments.size() < kCommentBlocks) {
            catalog.comments.push_back(comment.substr(0, kLongestComment));
        }
        comment.clear();
    };
    while (const auto whole = lines.next()) {
        if (whole->starts_with('#')) comment.append(*whole).append("\n");
        const std::string_view line = common::trimmed(whole->substr(0, findUnquoted(*whole, '#')));
        // Comment lines and blank lines leave here with the block still open, so a blank line does
        // not split a comment; the next entry or fallback line does.
        if (line.empty()) continue;
        endComment();
        if (startsWithNoCase(line, kFallbackWord)) {
            catalog.fallback = fallbackName(line);
        } else {
            catalog.entries.push_back(parseEntry(line, catalog.directory));
        }
    }
    endComment();
}

}  // namespace

std::unique_ptr<cs_DataCatalog_> CS_catalogLoad(std::string path) {
    CS_pathSeparatorsFix(path.data());
    return readOrPost(path, [&] {
        const std::string text = InputFile(path).readAll();
        // A bare name has no slash for rfind to find, and the directory would come out as the file
        // name itself.
        if (fileNameOf(path) == path) throw GridFailure{Error::CatalogOpen};
        auto catalog = std::make_unique<cs_DataCatalog_>();
        catalog->directory = path.substr(0, path.rfind('/'));
        parseLines(*catalog, TextLines(text));
        return catalog;
    });
}
