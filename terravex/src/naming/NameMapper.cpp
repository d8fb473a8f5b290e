/*
 * Keeps name entries in one ordered set and answers searches by name, number and generic
 * identifier within a type and flavour. Beside the set stand an index for each type and flavour in
 * use, which points into the set, and a counter per flavour for new identifiers. Insertions pass
 * through took, which brings both up to date; removals go through erase, which drops the index so
 * that it holds no pointer to a dead entry. Where several entries fit a search, the first in the
 * order of TcsNameMap::operator< wins.
 */
#include <common/Ascii.h>
#include <terravex/naming/NameMapper.h>

#include <bit>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr std::uint32_t kLastAssignedNumber = 90000000;  // generated identifiers lie above it
// An entry that starts at 0 gets up to 20 more tries, with the sort numbers 1 to 20.
constexpr std::int16_t kMaxBumpedDupSort = 20;
// endOf builds its bound from this, so searches do not reach an entry with a higher alias flag.
constexpr std::int16_t kMaxAliasFlag = 9999;

// Must fold letters as EqualNoCase does, or equal names would start at different slots and be
// missed.
struct HashNoCase {
    // FNV-1a.
    std::size_t operator()(std::wstring_view text) const {
        std::uint64_t hash = 14695981039346656037U;
        for (const wchar_t c : text) hash = (hash ^ static_cast<std::uint32_t>(common::toLower(c))) * 1099511628211U;
        return hash;
    }
};

struct EqualNoCase {
    bool operator()(std::wstring_view a, std::wstring_view b) const { return common::equalsNoCase(a, b); }
};

// The type fills the upper 32 bits, so the keys sort as operator< sorts type and flavour, which
// insertEntries needs. Type 2 with flavour 1 gives 0x200000001.
std::uint64_t indexKey(NameType type, NameFlavour flavour) {
    return static_cast<std::uint64_t>(type) << 32 | static_cast<std::uint64_t>(flavour);
}

struct HashNumber {
    // The table uses the low bits of a hash. In a product these depend only on the low bits of the
    // number, so the shift brings down bits that the higher ones affect too.
    std::size_t operator()(std::uint32_t number) const { return number * 0x9e3779b97f4a7c15U >> 16; }
};

// Of the entries that have a key, the first of each key in the order of the set: open addressing over a power of two
// of slots, at least twice as many as keys. A slot holds an entry, whose key is its own, so nothing else is kept.
template <class Key, class Hash, class Equal>
class FirstOfKey {
public:
    using KeyOf = std::optional<Key> (*)(const TcsNameMap&);

    explicit FirstOfKey(KeyOf keyOf) : m_keyOf(keyOf) {}

    void reserve(std::size_t count) {
        // The table is at most half full: 100 keys ask for 200 slots and get 256.
        if (2 * count > m_slots.size()) rehash(std::bit_ceil(2 * count));
    }

    // Without slots there is no valid mask for slotIndex, so an empty table answers before it is
    // called.
    const TcsNameMap* find(const Key& key) const { return m_slots.empty() ? nullptr : m_slots[slotIndex(key)]; }

    // Takes the entry for its key unless one that comes before it in the set has that key.
    void keepFirst(const TcsNameMap& entry) {
        const std::optional<Key> key = m_keyOf(entry);
        if (!key) return;
        // Growing must come before slotOf, because a rehash would leave the reference to the slot
        // dangling. The first key makes 16 slots; the ninth needs 18, so the table grows to 32.
        if (2 * (m_count + 1) > m_slots.size()) rehash(std::max<std::size_t>(16, 2 * m_slots.size()));
        const TcsNameMap*& slot = slotOf(*key);
        if (!slot) {
            slot = &entry;
            ++m_count;
        } else if (entry < *slot) {
            slot = &entry;
        }
    }

private:
    // The slot of the key's entry, or the empty one where it would go.
    std::size_t slotIndex(const Key& key) const {
        const std::size_t mask = m_slots.size() - 1;
        // Probes from the hashed slot, wrapping at the end, until the key or a gap turns up. There
        // is always a gap, since at least half of the slots are empty.
        for (std::size_t i = Hash()(key) & mask;; i = (i + 1) & mask) {
            if (!m_slots[i] || Equal()(*m_keyOf(*m_slots[i]), key)) return i;
        }
    }

    const TcsNameMap*& slotOf(const Key& key) { return m_slots[slotIndex(key)]; }

    // The size must be a power of two, as the mask requires. The stored keys all differ, so each
    // entry finds a gap and no order has to be compared.
    void rehash(std::size_t size) {
        std::vector<const TcsNameMap*> old(size, nullptr);
        old.swap(m_slots);
        for (const TcsNameMap* entry : old) {
            if (entry) slotOf(*m_keyOf(*entry)) = entry;
        }
    }

    KeyOf m_keyOf;
    std::vector<const TcsNameMap*> m_slots;
    std::size_t m_count = 0;
};

// The first 24 characters of a name, folded as names compare, in numbers of the same order: a character beyond 254,
// which stands for all of them, ends it, as does the end of the name.
using Beginning = std::array<std::uint64_t, 3>;

Beginning foldedBeginning(std::wstring_view name) {
    Beginning beginning{};
    bool open = true;
    for (std::size_t i = 0; i < 8 * beginning.size(); ++i) {
        const int c = open && i < name.size() ? common::toLower(static_cast<int>(name[i])) : 0;
        const std::uint64_t byte = c <= 0 ? 0 : static_cast<std::uint64_t>(std::min(c, 255));
        open = byte != 0 && byte != 255;
        // The first character ends up in the highest byte, so comparing the numbers compares the
        // texts. The name ab makes the first number 0x6162 followed by six zero bytes.
        beginning[i / 8] = beginning[i / 8] << 8 | byte;
    }
    return beginning;
}

GenericIdValue idOf(const TcsNameMap* entry) { return entry ? entry->genericId : GenericIdValue(); }

template <class Matches>
bool copyFirst(TcsNameMap& copy, const std::vector<const TcsNameMap*>& entries, Matches matches) {
    const auto found = std::ranges::find_if(entries, matches);
    if (found != entries.end()) copy = **found;
    return found != entries.end();
}

bool getAuxValue(const TcsNameMap* entry, std::uint32_t& value) {
    if (entry) value = entry->auxValue;
    return entry != nullptr;
}

bool setAuxValue(const TcsNameMap* entry, std::uint32_t value) {
    // The entry is const because it is in the set, but auxValue is no part of the order, so it can
    // change in place.
    if (entry) entry->auxValue = value;
    return entry != nullptr;
}

}  // namespace

// The entries of one type and flavour, each part made on its first use. Each map holds, of those with a key, the first
// in the order of the set. An insertion keeps the maps that are made as they would be made now, and leaves the list of
// entries to be made again when it is next used.
struct TcsNameMapper::Index {
    using Entries = std::set<TcsNameMap>::const_iterator;

    std::vector<const TcsNameMap*> entries;
    bool entriesStale = true;
    std::uint32_t preferredCount = 0;  // they come first; counted with the entries
    std::optional<FirstOfKey<std::wstring_view, HashNoCase, EqualNoCase>> byName;
    std::optional<FirstOfKey<std::uint32_t, HashNumber, std::equal_to<>>> byNumber, byId;

    void makeEntries(Entries first, Entries end) {
        entries.clear();
        preferredCount = 0;
        for (auto entry = first; entry != end; ++entry) {
            entries.push_back(&*entry);
            // Alias flag 0 sorts first, so this count is also the position at which the aliases
            // begin.
            if (entry->aliasFlag == 0) ++preferredCount;
        }
        entriesStale = false;
    }

    template <class Map, class KeyOf>
    static const Map& made(std::optional<Map>& map, Entries first, Entries end, KeyOf keyOf) {
        if (map) return *map;
        // Collected first, because a set cannot tell the length of a range without walking it, and
        // the table gets its size before it is filled.
        std::vector<const TcsNameMap*> range;
        for (auto entry = first; entry != end; ++entry) range.push_back(&*entry);
        map.emplace(keyOf);
        map->reserve(range.size());
        for (const TcsNameMap* entry : range) map->keepFirst(*entry);
        return *map;
    }

    // An entry newly inserted anywhere in the set.
    void insert(const TcsNameMap& entry) {
        entriesStale = true;
        if (byName) byName->keepFirst(entry);
        if (byNumber) byNumber->keepFirst(entry);
        if (byId) byId->keepFirst(entry);
    }

    // What the maps key an entry by; a name with a negative sort number is hidden from searches.
    static std::optional<std::wstring_view> nameKey(const TcsNameMap& entry) {
        // Only a preferred name can be hidden: an alias with a negative sort number is still
        // found.
        if (entry.dupSort >= 0 || entry.aliasFlag != 0) return std::wstring_view(entry.name);
        return std::nullopt;
    }
    static std::optional<std::uint32_t> numberKey(const TcsNameMap& entry) { return entry.numericId; }
    static std::optional<std::uint32_t> idKey(const TcsNameMap& entry) { return entry.genericId.value(); }
};

TcsNameMapper::TcsNameMapper() {
    m_lastNumbers.fill(kLastAssignedNumber);
    // Each of these flavours becomes an entry of type Flavour, which flavourName reads back.
    for (NameFlavour flavour = kFirstFlavour; flavour != NameFlavour::Unknown; flavour = nextFlavour(flavour)) {
        insertRaw(TcsNameMap(GenericIdValue(flavour, 0), NameType::Flavour, flavour, 0, flavourNameOf(flavour)));
    }
}

TcsNameMapper::TcsNameMapper(const TcsNameMapper& other) { *this = other; }

TcsNameMapper& TcsNameMapper::operator=(const TcsNameMapper& other) {
    if (this == &other) return *this;
    m_keepDuplicates = other.m_keepDuplicates;
    m_duplicates = other.m_duplicates;
    // The counters too: an identifier that the original gave out and then removed stays used.
    m_lastNumbers = other.m_lastNumbers;
    // The indexes point into the old entries, so they go first. Those of the original point into
    // its own set and cannot be copied; new ones are made on demand.
    m_indexes.clear();
    m_entries.clear();
    for (const TcsNameMap& entry : other.m_entries) insertRaw(entry);
    return *this;
}

// Defaulted here because destroying the indexes needs the full definition of Index.
TcsNameMapper::~TcsNameMapper() = default;

// The constructor puts in the flavours itself, so a set that is merely not empty does not count as
// loaded.
bool TcsNameMapper::isLoaded() const { return m_entries.size() > m_lastNumbers.size(); }

// Fills in a missing identifier and tries the entry as it is; after a clash it raises the sort
// number, if allowed, until a place is free. With 0 and 1 taken, an entry at 0 goes in as 2. The
// entry of the caller changes too: it comes back with the identifier and the last sort number
// tried.
bool TcsNameMapper::insertEntry(TcsNameMap& entry, bool bumpDupSort, const wchar_t* dupComment) {
    if (entry.isGenericIdUnknown()) entry.genericId = nextGenericId(entry.flavour);
    if (insertRaw(entry)) return true;
    // Noted before the sort number is raised, so the copy shows the one that clashed, and it stays
    // even if a later try succeeds.
    if (m_keepDuplicates) m_duplicates.emplace_back(entry).comment = dupComment ? dupComment : L"?";
    while (bumpDupSort && entry.dupSort < kMaxBumpedDupSort) {
        ++entry.dupSort;
        if (insertRaw(entry)) return true;
    }
    return false;
}

bool TcsNameMapper::insertRaw(const TcsNameMap& entry) {
    const auto [inserted, isNew] = m_entries.insert(entry);
    return isNew && took(*inserted);
}

void TcsNameMapper::insertEntries(std::vector<TcsNameMap>& entries) {
    // Noting duplicates and giving out identifiers is done entry by entry in the order of the
    // list, so either need sends the whole list through insertEntry.
    if (m_keepDuplicates || std::ranges::any_of(entries, &TcsNameMap::isGenericIdUnknown)) {
        for (TcsNameMap& entry : entries) insertEntry(entry);
        return;
    }
    // In the set's order, each behind the last: the first of equal ones in the list is the one taken, as one after
    // another. Most pairs are told apart by their types, flavours, alias flags and the beginnings of their names.
    struct Place {
        std::uint64_t group;
        std::int16_t aliasFlag;
        Beginning beginning;
        // The position in the list, which also settles ties, so that the first of equal entries
        // sorts first.
        std::uint32_t at;
    };
    std::vector<Place> places;
    places.reserve(entries.size());
    for (std::uint32_t at = 0; at < entries.size(); ++at) {
        const TcsNameMap& entry = entries[at];
        places.push_back({indexKey(entry.type, entry.flavour), entry.aliasFlag, foldedBeginning(entry.name), at});
    }
    std::ranges::sort(places, [&](const Place& a, const Place& b) {
        if (const auto order =
                std::tie(a.group, a.aliasFlag, a.beginning) <=> std::tie(b.group, b.aliasFlag, b.beginning);
            order != 0)
            return order < 0;
        // Reached only when the cheap keys are equal, as for names that share their first 24
        // characters; the full order then decides.
        if (entries[a.at] < entries[b.at]) return true;
        return !(entries[b.at] < entries[a.at]) && a.at < b.at;
    });
    auto next = m_entries.end();
    for (const Place& place : places) {
        const std::size_t before = m_entries.size();
        // The hint is the place right behind the last entry taken, which spares a search when the
        // new entries follow one another. The entries are moved from, so the list of the caller is
        // spent afterwards.
        const auto placed = m_entries.emplace_hint(next, std::move(entries[place.at]));
        if (m_entries.size() == before) continue;
        took(*placed);
        next = std::next(placed);
    }
}

// Follows each successful insertion. An index that does not exist yet is not made here, since it
// will read the set on its first use.
bool TcsNameMapper::took(const TcsNameMap& entry) {
    if (const auto kept = m_indexes.find(indexKey(entry.type, entry.flavour)); kept != m_indexes.end() && kept->second)
        kept->second->insert(entry);
    if (entry.flavour < NameFlavour::Unknown) {
        std::uint32_t& last = m_lastNumbers[static_cast<std::size_t>(entry.flavour)];
        // The counter never falls, so nextGenericId stays above the numbers seen. From the
        // starting value, an entry with 90000005 makes 90000006 the next, while one with 4326
        // changes nothing.
        last = std::max(last, entry.genericId.number());
    }
    return true;
}

bool TcsNameMapper::replaceEntry(const TcsNameMap& entry, const TcsNameMap& oldKey) {
    // The entry may be the very one that is erased.
    const TcsNameMap copy = entry;
    // An entry in a set cannot change its key in place, so the old one goes first, which also
    // frees the key when both have the same.
    erase(oldKey);
    return insertRaw(copy);
}

bool TcsNameMapper::removeEntry(TcsNameMap& removed, NameType type, NameFlavour flavour, std::wstring_view name,
                                std::int16_t aliasFlag, std::int16_t dupSort) {
    const auto found = m_entries.find(TcsNameMap(type, flavour, name, dupSort, aliasFlag));
    if (found == m_entries.end()) return false;
    // Copied out before the entry dies; the copy then serves as the key for erase.
    removed = *found;
    erase(removed);
    return true;
}

bool TcsNameMapper::renameEntry(NameType type, NameFlavour flavour, std::wstring_view oldName,
                                std::wstring_view newName, std::wstring_view comment, GenericIdValue replacement) {
    // Finds only a preferred name with sort number 0, so aliases and names with a raised sort
    // number are not renamed this way.
    const auto found = m_entries.find(TcsNameMap(type, flavour, oldName, 0, 0));
    return found != m_entries.end() && rename(*found, newName, comment, replacement);
}

bool TcsNameMapper::renameEntryByNumber(NameType type, NameFlavour flavour, std::uint32_t number,
                                        std::wstring_view newName, std::wstring_view comment,
                                        GenericIdValue replacement) {
    const TcsNameMap* entry = findByNumber(type, flavour, number);
    // Preferred names sort first, so an alias here means that no preferred name has the number.
    return entry && entry->aliasFlag == 0 && rename(*entry, newName, comment, replacement);
}

// The number is used up by the call, whether or not an entry follows. An unknown identifier comes
// back when the flavour is out of range or its numbers have run out.
GenericIdValue TcsNameMapper::nextGenericId(NameFlavour flavour) {
    if (flavour >= NameFlavour::Unknown) return GenericIdValue();
    std::uint32_t& last = m_lastNumbers[static_cast<std::size_t>(flavour)];
    return last + 1 < GenericIdValue::kNumbersPerFlavour ? GenericIdValue(flavour, ++last) : GenericIdValue();
}

// Returns the former setting, so that a caller can put it back.
bool TcsNameMapper::setKeepDuplicates(bool keep) { return std::exchange(m_keepDuplicates, keep); }

// Among entries of the same name the lowest alias flag wins, then the lowest sort number. The
// pointer holds until the entry is erased.
const TcsNameMap* TcsNameMapper::findByName(NameType type, NameFlavour flavour, std::wstring_view name) const {
    return Index::made(indexOf(type, flavour).byName, firstOf(type, flavour), endOf(type, flavour), Index::nameKey)
        .find(name);
}

const TcsNameMap* TcsNameMapper::findByNumber(NameType type, NameFlavour flavour, std::uint32_t number) const {
    return Index::made(indexOf(type, flavour).byNumber, firstOf(type, flavour), endOf(type, flavour), Index::numberKey)
        .find(number);
}

GenericIdValue TcsNameMapper::genericIdOfName(NameType type, NameFlavour flavour, std::wstring_view name) const {
    return idOf(findByName(type, flavour, name));
}

GenericIdValue TcsNameMapper::genericIdOfNumber(NameType type, NameFlavour flavour, std::uint32_t number) const {
    return idOf(findByNumber(type, flavour, number));
}

// The text belongs to the entry and lasts no longer than it does.
const wchar_t* TcsNameMapper::nameOfGenericId(NameType type, NameFlavour flavour, GenericIdValue id) const {
    const TcsNameMap* entry = findById(type, flavour, id);
    return entry ? entry->name.c_str() : nullptr;
}

std::uint32_t TcsNameMapper::numberOfGenericId(NameType type, NameFlavour flavour, GenericIdValue id) const {
    const TcsNameMap* entry = findById(type, flavour, id);
    // A result of 0 means either that there is no entry or that its number is 0.
    return entry ? entry->numericId : 0;
}

bool TcsNameMapper::findEntryByIdAndNumber(TcsNameMap& entry, NameType type, NameFlavour flavour, GenericIdValue id,
                                           std::uint32_t number) const {
    // Scans the list, because the maps keep only the first entry of an identifier or number, and
    // the wanted pair may sit on a later one.
    return copyFirst(entry, entriesOf(type, flavour),
                     [&](const TcsNameMap* other) { return other->genericId == id && other->numericId == number; });
}

bool TcsNameMapper::findEntryByIdAndName(TcsNameMap& entry, NameType type, NameFlavour flavour, GenericIdValue id,
                                         std::wstring_view name) const {
    return copyFirst(entry, entriesOf(type, flavour), [&](const TcsNameMap* other) {
        return other->genericId == id && common::equalsNoCase(other->name, name);
    });
}

std::uint32_t TcsNameMapper::nthNumber(NameType type, NameFlavour flavour, std::uint32_t index,
                                       std::uint32_t* count) const {
    const TcsNameMap* entry = nthEntry(type, flavour, index, count);
    return entry ? entry->numericId : kNumberNotFound;
}

const wchar_t* TcsNameMapper::nthName(NameType type, NameFlavour flavour, std::uint32_t index,
                                      std::uint32_t* count) const {
    const TcsNameMap* entry = nthEntry(type, flavour, index, count);
    return entry ? entry->name.c_str() : nullptr;
}

TcsNameMapList TcsNameMapper::listEntries(NameType type, NameFlavour flavour, bool current) const {
    TcsNameMapList list;
    for (const TcsNameMap* entry : entriesOf(type, flavour)) {
        // An entry without a deprecation is current; with current false the list holds the
        // deprecated ones. Aliases are listed either way.
        if (entry->deprecation.isUnknown() == current) list.add(entry);
    }
    return list;
}

const wchar_t* TcsNameMapper::flavourName(NameFlavour flavour) const {
    // Asks the entries rather than flavourNameOf, so a renamed flavour shows its new name.
    const wchar_t* name = nthName(NameType::Flavour, flavour, 0);
    return name ? name : L"<unknown>";
}

bool TcsNameMapper::auxValueByNumber(std::uint32_t& value, NameType type, NameFlavour flavour,
                                     std::uint32_t number) const {
    return getAuxValue(findByNumber(type, flavour, number), value);
}

bool TcsNameMapper::auxValueByName(std::uint32_t& value, NameType type, NameFlavour flavour,
                                   std::wstring_view name) const {
    return getAuxValue(findByName(type, flavour, name), value);
}

bool TcsNameMapper::setAuxValueByNumber(NameType type, NameFlavour flavour, std::uint32_t number, std::uint32_t value) {
    return setAuxValue(findByNumber(type, flavour, number), value);
}

bool TcsNameMapper::setAuxValueByName(NameType type, NameFlavour flavour, std::wstring_view name, std::uint32_t value) {
    return setAuxValue(findByName(type, flavour, name), value);
}

// Lookups that are const come here too and may add to m_indexes. A new index is empty, and its
// parts are made by whoever needs them.
TcsNameMapper::Index& TcsNameMapper::indexOf(NameType type, NameFlavour flavour) const {
    std::unique_ptr<Index>& kept = m_indexes[indexKey(type, flavour)];
    if (!kept) kept = std::make_unique<Index>();
    return *kept;
}

const std::vector<const TcsNameMap*>& TcsNameMapper::entriesOf(NameType type, NameFlavour flavour) const {
    Index& index = indexOf(type, flavour);
    if (index.entriesStale) index.makeEntries(firstOf(type, flavour), endOf(type, flavour));
    return index.entries;
}

const TcsNameMap* TcsNameMapper::findById(NameType type, NameFlavour flavour, GenericIdValue id) const {
    return Index::made(indexOf(type, flavour).byId, firstOf(type, flavour), endOf(type, flavour), Index::idKey)
        .find(id.value());
}

std::set<TcsNameMap>::const_iterator TcsNameMapper::firstOf(NameType type, NameFlavour flavour) const {
    return m_entries.lower_bound(TcsNameMap(type, flavour, L"", 0, 0));
}

// Together with firstOf this spans the alias flags 0 to 9999, since the key has flag 10000 and the
// lowest sort number.
std::set<TcsNameMap>::const_iterator TcsNameMapper::endOf(NameType type, NameFlavour flavour) const {
    return m_entries.lower_bound(TcsNameMap(type, flavour, L"", INT16_MIN, kMaxAliasFlag + 1));
}

const TcsNameMap* TcsNameMapper::nthEntry(NameType type, NameFlavour flavour, std::uint32_t index,
                                          std::uint32_t* count) const {
    const std::vector<const TcsNameMap*>& entries = entriesOf(type, flavour);
    // Must follow entriesOf, which counts the preferred names again when the list is stale.
    const std::uint32_t preferred = indexOf(type, flavour).preferredCount;
    // With 5 preferred names, index 2 gives 2 and index 9 gives 5, so a large index yields the
    // total.
    if (count) *count = std::min(index, preferred);
    return index < preferred ? entries[index] : nullptr;
}

void TcsNameMapper::erase(const TcsNameMap& key) {
    // The tables cannot give up a single key, and a later entry might have to take its place, so
    // the whole index goes and is made anew on its next use.
    m_indexes.erase(indexKey(key.type, key.flavour));
    if (const auto found = m_entries.find(key); found != m_entries.end()) m_entries.erase(found);
}

// Takes the entry by value, since a reference into the set would die with the erasure. The old
// name lives on as an alias with the same identifier and number, and searches by either prefer the
// new name, whose alias flag is 0.
bool TcsNameMapper::rename(TcsNameMap old, std::wstring_view newName, std::wstring_view comment,
                           GenericIdValue replacement) {
    TcsNameMap renamed = old, alias = old;
    renamed.name = newName;
    renamed.comment.clear();
    alias.aliasFlag = 1;
    if (replacement.isKnown()) alias.deprecation = replacement;
    if (!comment.empty()) alias.comment = comment;
    // Must come before the insertion: a new name that differs only in case has the same key and
    // would clash with the old entry.
    erase(old);
    if (insertEntry(renamed)) return insertEntry(alias);
    // The new name was already in use, so the old entry goes back unchanged.
    insertRaw(old);
    return false;
}
