#include <common/Ascii.h>
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/support/Files.h>
#include <terravex/support/Text.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <unordered_set>

#include "dictionary/DictionaryKind.h"

namespace {

constexpr std::string_view kUnusedSlot = "<unused>";
constexpr std::size_t kHeaderSize = cs_Category_::kNameSize + 8;
constexpr CategoryList kLists[] = {&cs_Category_::systems, &cs_Category_::verticalSystems};

DictionaryKind g_kind{"Category.CSD", CS_DICT_MAGIC_CT, Error::CategoryDictionaryOpen, Error::NotACsDictionary};

struct LiveList {
    std::vector<cs_Category_> categories;
    // What the file that changes go to held when this list was read or last written, as its blocks. A change of this
    // process is what the list has come to differ from it by, and only that is written over the file's present content.
    std::vector<cs_Category_> stored;
    std::uint64_t generation = 0;

    cs_Category_* find(std::string_view name) {
        const auto match =
            std::ranges::find_if(categories, [&](const cs_Category_& own) { return equalsNoCase(own.name, name); });
        return match == categories.end() ? nullptr : &*match;
    }
};
LiveList g_live;

std::string_view fieldText(std::string_view bytes, std::size_t size) {
    return {bytes.data(), strnlen(bytes.data(), size - 1)};
}

void appendField(std::string& bytes, std::string_view text, std::size_t size) {
    bytes += CS_strCopyPadded(text.substr(0, size - 1), size, '\0');
}

bool readNames(std::string_view& slots, std::size_t count, CategoryItems& items) {
    if (count > slots.size() / kKeySize) return false;
    for (items.base = count; count > 0; --count, slots.remove_prefix(kKeySize))
        items.names.emplace_back(fieldText(slots, kKeySize));
    return true;
}

// What follows the file's magic; nothing, with an error posted, when it is no category file.
std::optional<std::string> readBlocks(const std::string& path) {
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) fail(g_kind.openFailed, path);
    if (!bytes || checkMagic(g_kind, *bytes, path) != 0) return std::nullopt;
    return bytes->substr(kMagicSize);
}

// A user's block joins the category of its name, whose names so far count as its base; a block of a new name is added.
void addUserCategory(std::vector<cs_Category_>& categories, cs_Category_& user) {
    const auto known =
        std::ranges::find_if(categories, [&](const cs_Category_& own) { return equalsNoCase(own.name, user.name); });
    if (known == categories.end()) return categories.push_back(std::move(user));
    for (const CategoryList list : kLists) {
        CategoryItems& items = *known.*list;
        items.base = items.names.size();
        std::ranges::move((user.*list).names, std::back_inserter(items.names));
    }
}

// The categories of a file's blocks; those of a user's file are joined by name as the live list joins them.
std::optional<std::vector<cs_Category_>> categoriesOf(std::string_view blocks, bool isUsers) {
    std::vector<cs_Category_> categories;
    cs_Category_ category;
    for (int read; (read = CS_ctRead(blocks, category)) != 0;) {
        if (read < 0) return std::nullopt;
        if (isUsers) {
            addUserCategory(categories, category);
        } else {
            categories.push_back(std::move(category));
        }
    }
    return categories;
}

// Both directories' files, the user's last; nothing, with an error posted, when neither can be read.
std::optional<LiveList> loadLiveList() {
    const std::vector<std::string> directories = dictionaryDirectories();
    if (directories.empty()) return std::nullopt;
    LiveList live;
    bool isRead = false;
    for (auto directory = directories.rbegin(); directory != directories.rend(); ++directory) {
        const std::optional<std::string> blocks = readBlocks(*directory + g_kind.fileName);
        CS_lastErrorCode = Error::None;
        if (!blocks) continue;
        isRead = true;
        const bool isUsers = directory != directories.rbegin();
        std::optional<std::vector<cs_Category_>> categories = categoriesOf(*blocks, isUsers);
        if (!categories) return std::nullopt;
        if (directory + 1 == directories.rend()) live.stored = *categories;
        for (cs_Category_& category : *categories) {
            if (isUsers) {
                addUserCategory(live.categories, category);
            } else {
                live.categories.emplace_back(std::move(category)).isProtected = directories.size() > 1;
            }
        }
    }
    if (!isRead) {
        fail(Error::CsDictionaryOpen);
        return std::nullopt;
    }
    live.generation = directoryGeneration();
    return live;
}

LiveList* liveList() {
    CS_lastErrorCode = Error::None;
    if (g_live.generation == directoryGeneration()) return &g_live;
    std::optional<LiveList> live = loadLiveList();
    return live ? &(g_live = std::move(*live)) : nullptr;
}

cs_Category_* liveCategory(std::string_view name) {
    LiveList* live = name.empty() ? nullptr : liveList();
    cs_Category_* category = live ? live->find(name) : nullptr;
    if (name.empty()) fail(Error::Argument2, "the category name");
    if (live && !category) fail(Error::CategoryNotFound, name);
    return category;
}

bool isGuarded(const cs_Category_& category) { return category.isProtected && CS_protectMode() >= 0; }

cs_Category_ additionsOf(cs_Category_ category) {
    for (const CategoryList list : kLists) {
        CategoryItems& items = category.*list;
        items.names.erase(items.names.begin(), items.names.begin() + std::min(items.base, items.names.size()));
    }
    return category;
}

// The blocks that the live list gives its file: the whole of every category, but only the names that the user added to
// a distribution category. One of those may come out empty, and is written only if another writer's names join it.
std::vector<cs_Category_> blocksOfLiveList() {
    std::vector<cs_Category_> own;
    for (const cs_Category_& category : g_live.categories)
        own.push_back(category.isProtected ? additionsOf(category) : category);
    return own;
}

bool isEmptyAddition(const cs_Category_& block) {
    return block.isProtected && block.systems.names.empty() && block.verticalSystems.names.empty();
}

// Names as the category lists compare them: ignoring case.
class NameSet {
public:
    explicit NameSet(const std::vector<std::string>& names) {
        for (const std::string& name : names) m_folded.insert(common::lowered(name));
    }
    bool contains(std::string_view name) const { return m_folded.contains(common::lowered(name)); }

private:
    std::unordered_set<std::string> m_folded;
};

// Of a name that was there before, each side may have removed it; a name that was not, each side may have added.
std::vector<std::string> mergedNames(const std::vector<std::string>& before, const std::vector<std::string>& mine,
                                     const std::vector<std::string>& theirs) {
    const NameSet wasThere(before), isTheirs(theirs), isMine(mine);
    std::vector<std::string> merged;
    for (const std::string& name : mine)
        if (!wasThere.contains(name) || isTheirs.contains(name)) merged.push_back(name);
    for (const std::string& name : theirs)
        if (!wasThere.contains(name) && !isMine.contains(name)) merged.push_back(name);
    return merged;
}

// A category is known by its name ignoring case and by how many of that name come before it.
std::vector<std::string> keysOf(const std::vector<cs_Category_>& categories) {
    std::vector<std::string> keys;
    std::map<std::string, int> seen;
    for (const cs_Category_& category : categories) {
        const std::string name = common::lowered(category.name);
        keys.push_back(name + '\0' + std::to_string(seen[name]++));
    }
    return keys;
}

std::map<std::string, const cs_Category_*> byKey(const std::vector<cs_Category_>& categories) {
    std::map<std::string, const cs_Category_*> found;
    const std::vector<std::string> keys = keysOf(categories);
    for (std::size_t i = 0; i < keys.size(); ++i) found.emplace(keys[i], &categories[i]);
    return found;
}

bool haveSameNames(const cs_Category_& a, const cs_Category_& b) {
    return std::ranges::all_of(kLists, [&](CategoryList list) { return (a.*list).names == (b.*list).names; });
}

// The blocks of `theirs`, the file as it is now, with what `mine` changed of `before` made in them: a category that
// this process removed goes, one it added comes, and the names of one that both sides kept are merged. Without changes
// of another process in between, that is `mine` itself. The category of the name `put` stays as this process put it.
std::vector<cs_Category_> mergedBlocks(const std::vector<cs_Category_>& before, const std::vector<cs_Category_>& mine,
                                       const std::vector<cs_Category_>& theirs, std::string_view put) {
    const auto wasThere = byKey(before), isTheirs = byKey(theirs);
    const auto lookUp = [](const std::map<std::string, const cs_Category_*>& in, const std::string& key) {
        const auto found = in.find(key);
        return found == in.end() ? nullptr : found->second;
    };
    std::vector<cs_Category_> merged;
    const std::vector<std::string> mineKeys = keysOf(mine), theirKeys = keysOf(theirs);
    const std::unordered_set<std::string> isMine(mineKeys.begin(), mineKeys.end());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const std::string& key = mineKeys[i];
        const cs_Category_* category = &mine[i];
        const cs_Category_* old = lookUp(wasThere, key);
        const cs_Category_* present = lookUp(isTheirs, key);
        // Another process removed it: it stays gone unless this one changed it since, or put it now.
        if (!present && old && haveSameNames(*old, *category) && !equalsNoCase(category->name, put)) continue;
        cs_Category_& kept = merged.emplace_back(*category);
        if (!present) continue;
        for (const CategoryList list : kLists)
            (kept.*list).names = mergedNames(old ? (old->*list).names : std::vector<std::string>(),
                                             (category->*list).names, (present->*list).names);
    }
    for (std::size_t i = 0; i < theirs.size(); ++i)
        if (!isMine.contains(theirKeys[i]) && !wasThere.contains(theirKeys[i])) merged.push_back(theirs[i]);
    return merged;
}

// Puts the names that `edited` has behind its base in the place of those behind the stored category's.
bool takeAdditions(cs_Category_& stored, const cs_Category_& edited) {
    if (std::ranges::any_of(kLists, [&](CategoryList list) { return (stored.*list).base != (edited.*list).base; }))
        return false;
    cs_Category_ additions = additionsOf(edited);
    for (const CategoryList list : kLists) {
        CategoryItems& items = stored.*list;
        items.names.resize(items.base);
        std::ranges::move((additions.*list).names, std::back_inserter(items.names));
    }
    return true;
}

// What the file that changes go to holds now; nothing, with an error posted, when a file stands there that could not be
// read or may not be replaced, whose content a rewrite would lose.
std::optional<std::vector<cs_Category_>> presentBlocks(const std::string& path) {
    if (!CS_accessPath(path)) return std::vector<cs_Category_>();
    if (!CS_isWritableFile(path)) {
        fail(g_kind.openFailed, path);
        return std::nullopt;
    }
    const std::optional<std::string> blocks = readBlocks(path);
    return blocks ? categoriesOf(*blocks, dictionaryDirectories().size() > 1) : std::nullopt;
}

// Writes the changes of the live list over what the file holds now, under the writers' lock from the reading on, and
// reads the list again, so that it shows what other writers changed too. When that fails the list keeps the changes.
int saveLiveList(std::string_view put = {}) {
    const std::string path = dictionaryDirectories().front() + g_kind.fileName;
    const WriterLock lock(path);
    if (!lock) return lock.isBusy() ? fail(g_kind.openFailed, path) : fail(Error::TemporaryFile);
    const std::optional<std::vector<cs_Category_>> present = presentBlocks(path);
    if (!present) return -1;
    std::vector<cs_Category_> blocks = mergedBlocks(g_live.stored, blocksOfLiveList(), *present, put);
    std::erase_if(blocks, isEmptyAddition);
    if (createCategoryFile(path, blocks) != 0) return -1;
    // Everything of the old list is in the file now, so a list that could not be read again is only read later.
    std::optional<LiveList> fresh = loadLiveList();
    g_live = fresh ? std::move(*fresh) : LiveList();
    CS_lastErrorCode = Error::None;
    return 0;
}

CategoryItems* changeableItems(std::string_view category, CategoryList list, std::size_t index) {
    return CS_ctItemChangeable(category, list, index) == 1 ? &(liveCategory(category)->*list) : nullptr;
}

}  // namespace

int CategoryItems::add(std::string_view name) {
    const auto key = CS_keyNameCheck(name);
    if (!key) return fail(Error::Argument2, name);
    if (std::ranges::any_of(names, [&](const std::string& own) { return equalsNoCase(own, *key); }))
        return fail(Error::CategoryHasName, *key);
    names.emplace_back(*key);
    return 0;
}

int CategoryItems::remove(std::string_view name) {
    if (name.empty()) return fail(Error::Argument2, name);
    const std::string_view key = CS_keyNameCheck(name).value_or(name);
    const auto match = std::ranges::find_if(names, [&](const std::string& own) { return equalsNoCase(own, key); });
    if (match == names.end()) return fail(Error::CategoryLacksName, key);
    if (static_cast<std::size_t>(match - names.begin()) < base) --base;
    names.erase(match);
    return 0;
}

// A block: the name, the count of systems, the count of slots, and the slots. Those hold the systems, an unused slot,
// the count of vertical systems, those systems and another unused slot. Older files end after the first unused ones.
int CS_ctRead(std::string_view& bytes, cs_Category_& category) {
    category = {};
    if (bytes.size() < kHeaderSize) return 0;
    category.name = fieldText(bytes, cs_Category_::kNameSize);
    const std::size_t systems = numberAt<std::uint32_t>(bytes, kHeaderSize - 8);
    const std::size_t size = std::max<std::size_t>(systems, numberAt<std::uint32_t>(bytes, kHeaderSize - 4)) * kKeySize;
    if (size > bytes.size() - kHeaderSize) return fail(Error::InputOutput);
    std::string_view slots = bytes.substr(kHeaderSize, size);
    bytes.remove_prefix(kHeaderSize + size);
    readNames(slots, systems, category.systems);
    while (!slots.empty() && equalsNoCase(fieldText(slots, kKeySize), kUnusedSlot)) slots.remove_prefix(kKeySize);
    if (slots.size() <= kKeySize) return 1;
    const std::size_t verticalSystems = numberAt<std::uint32_t>(slots, 0);
    slots.remove_prefix(kKeySize);
    return readNames(slots, verticalSystems, category.verticalSystems) ? 1 : fail(Error::InputOutput);
}

void CS_ctWrite(std::string& bytes, const cs_Category_& category) {
    const auto systems = static_cast<std::uint32_t>(category.systems.names.size());
    const auto verticalSystems = static_cast<std::uint32_t>(category.verticalSystems.names.size());
    appendField(bytes, category.name, cs_Category_::kNameSize);
    appendNumber(bytes, systems);
    appendNumber(bytes, systems + verticalSystems + 3);
    for (const std::string& name : category.systems.names) appendField(bytes, name, kKeySize);
    appendField(bytes, kUnusedSlot, kKeySize);
    appendNumber(bytes, verticalSystems);
    appendField(bytes, "", kKeySize - sizeof verticalSystems);
    for (const std::string& name : category.verticalSystems.names) appendField(bytes, name, kKeySize);
    appendField(bytes, kUnusedSlot, kKeySize);
}

int createCategoryFile(const std::string& path, const std::vector<cs_Category_>& categories) {
    std::string bytes = magicBytes(g_kind);
    for (const cs_Category_& category : categories) CS_ctWrite(bytes, category);
    return rewriteFile(path, bytes);
}

std::unique_ptr<cs_Category_> CS_ctDictGet(std::string_view name) {
    const cs_Category_* category = liveCategory(name);
    return category ? std::make_unique<cs_Category_>(*category) : nullptr;
}

int CS_ctDictGetAll(std::vector<cs_Category_>& categories) {
    const LiveList* live = liveList();
    categories = live ? live->categories : std::vector<cs_Category_>();
    return live ? static_cast<int>(categories.size()) : -1;
}

int CS_ctDictPut(const cs_Category_& category) {
    if (category.name.empty()) return fail(Error::Argument1, "CS_ctDictPut");
    if (!liveList()) return -1;
    const cs_Category_ own{category.name.substr(0, cs_Category_::kNameSize - 1),
                           false,
                           {category.systems.names},
                           {category.verticalSystems.names}};
    for (const CategoryList list : kLists) {
        if (!std::ranges::all_of((own.*list).names,
                                 [](const std::string& name) { return CS_keyNameCheck(name).has_value(); })) {
            return fail(Error::Argument2, "CS_ctDictPut");
        }
    }
    cs_Category_* stored = g_live.find(own.name);
    const bool isReplaced = stored != nullptr;
    if (!stored) {
        g_live.categories.push_back(own);
    } else if (!isGuarded(*stored)) {
        *stored = own;
    } else if (!takeAdditions(*stored, category)) {
        return fail(Error::CategoryProtected, own.name);
    }
    return saveLiveList(own.name) == 0 ? isReplaced : -1;
}

int CS_ctDictDelete(const cs_Category_& category) {
    const cs_Category_* stored = liveCategory(category.name);
    if (!stored) return -1;
    if (isGuarded(*stored)) return fail(Error::CategoryProtected, category.name);
    g_live.categories.erase(g_live.categories.begin() + (stored - g_live.categories.data()));
    return saveLiveList();
}

void CS_ctLiveListRelease() { g_live = {}; }

int CS_ctFileNameSet(std::string_view name) {
    if (name.empty()) return fail(Error::Argument1, "CS_ctFileNameSet");
    g_kind.fileName = name.substr(0, 63);
    CS_ctLiveListRelease();
    return 0;
}

int CS_ctLiveExists(std::string_view name) {
    if (liveCategory(name)) return 1;
    return CS_lastErrorCode == Error::CategoryNotFound ? 0 : -1;
}

const char* CS_ctLiveNameAt(std::size_t index) {
    const LiveList* live = liveList();
    return live && index < live->categories.size() ? live->categories[index].name.c_str() : nullptr;
}

int CS_ctLiveCreate(std::string_view name) {
    if (name.empty()) return fail(Error::Argument1, "CS_ctLiveCreate");
    if (!liveList()) return -1;
    g_live.categories.emplace_back().name = name.substr(0, cs_Category_::kNameSize - 1);
    return 0;
}

int CS_ctLiveRename(std::string_view name, std::string_view newName) {
    if (name.empty() || newName.empty())
        return fail(name.empty() ? Error::Argument1 : Error::Argument2, "CS_ctLiveRename");
    cs_Category_* category = liveCategory(name);
    if (!category) return -1;
    if (category->isProtected) return fail(Error::CategoryProtected, name);
    category->name = newName.substr(0, cs_Category_::kNameSize - 1);
    return 0;
}

int CS_ctLiveRenameAt(std::size_t index, std::string_view newName) {
    const char* name = CS_ctLiveNameAt(index);
    if (newName.empty() || !name)
        return fail(newName.empty() ? Error::Argument1 : Error::Argument2, "CS_ctLiveRenameAt");
    return CS_ctLiveRename(name, newName);
}

int CS_ctLiveItemCount(std::string_view category, CategoryList list) {
    const cs_Category_* found = liveCategory(category);
    return found ? static_cast<int>((found->*list).names.size()) : -1;
}

const char* CS_ctLiveItemAt(std::string_view category, CategoryList list, std::size_t index) {
    const cs_Category_* found = liveCategory(category);
    if (found && index < (found->*list).names.size()) return (found->*list).names[index].c_str();
    if (found) fail(Error::Argument2, "CS_ctLiveItemAt");
    return nullptr;
}

int CS_ctItemChangeable(std::string_view category, CategoryList list, std::size_t index) {
    const cs_Category_* found = liveCategory(category);
    if (!found) return -1;
    if (index > 0 && index >= (found->*list).names.size()) return fail(Error::Argument2, "CS_ctItemChangeable");
    return !found->isProtected || index >= (found->*list).base;
}

int CS_ctLiveItemAdd(std::string_view category, CategoryList list, std::string_view name) {
    cs_Category_* found = liveCategory(category);
    return found ? (found->*list).add(name) : -1;
}

int CS_ctLiveItemReplace(std::string_view category, CategoryList list, std::size_t index, std::string_view name) {
    const auto key = CS_keyNameCheck(name.substr(0, kKeySize - 1));
    if (!key) return fail(Error::Argument3, "CS_ctLiveItemReplace");
    CategoryItems* items = changeableItems(category, list, index);
    if (!items || items->names.empty()) return -1;
    items->names[index] = *key;
    return 0;
}

int CS_ctLiveItemRemoveAt(std::string_view category, CategoryList list, std::size_t index) {
    CategoryItems* items = changeableItems(category, list, index);
    if (!items || items->names.empty()) return -1;
    items->names.erase(items->names.begin() + index);
    items->base -= index < items->base;
    return 0;
}

int CS_ctLiveItemsClear(std::string_view category, CategoryList list) {
    CategoryItems* items = changeableItems(category, list, 0);
    if (items) *items = {};
    return items ? 0 : -1;
}
