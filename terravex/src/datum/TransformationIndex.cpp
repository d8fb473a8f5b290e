#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>

namespace {

using Entries = std::span<const cs_GxIndexEntry_>;

template <class Record>
BuiltFrom<Record, std::vector<cs_GxIndexEntry_>>& heldIndex() {
    static BuiltFrom<Record, std::vector<cs_GxIndexEntry_>> index;
    return index;
}

template <class Record>
int buildIndex(std::vector<cs_GxIndexEntry_>& entries) {
    std::vector<Record> definitions;
    if (Dictionary<Record>::getAll(definitions) < 0) return -1;
    for (const Record& definition : definitions) {
        entries.push_back({definition.key, definition.sourceDatum, definition.targetDatum, definition.accuracy,
                           definition.inverseSupported != 0, static_cast<std::uint16_t>(definition.method)});
    }
    return 0;
}

template <class Predicate>
int findFirst(Entries entries, int start, Predicate matches) {
    if (entries.empty()) return kNoIndex;
    for (int i = std::max(start, 0); i < std::ssize(entries); ++i) {
        if (matches(entries[i])) return i;
    }
    return kNotIndexed;
}

bool leads(const cs_GxIndexEntry_& entry, Direction way, std::string_view source, std::string_view target) {
    return (way == Direction::Forward || entry.inverseAllowed) && equalsNoCase(entry.from(way), source) &&
           equalsNoCase(entry.to(way), target);
}

// The only way of running an entry whose given end is the datum.
int findOnly(Entries entries, Direction& direction, std::string_view datum, decltype(&cs_GxIndexEntry_::from) end) {
    direction = Direction::None;
    int found = entries.empty() ? kNoIndex : kNotIndexed;
    for (int i = 0; i < std::ssize(entries); ++i) {
        for (const Direction way : {Direction::Forward, Direction::Inverse}) {
            if (way == Direction::Inverse && !entries[i].inverseAllowed) continue;
            if (!equalsNoCase((entries[i].*end)(way), datum)) continue;
            if (found >= 0) return kAmbiguous;
            found = i;
            direction = way;
        }
    }
    return found;
}

}  // namespace

template <class Record>
Entries TransformationIndex<Record>::table() {
    const auto* entries = heldIndex<Record>().get(
        [](auto& built) { return guardMemory([&] { return buildIndex<Record>(built); }) == 0; });
    return entries ? Entries(*entries) : Entries();
}

template <class Record>
const cs_GxIndexEntry_* TransformationIndex<Record>::entry(int position) {
    return position >= 0 && position < length() ? &table()[position] : nullptr;
}

template <class Record>
int TransformationIndex<Record>::findName(std::string_view name) {
    return findFirst(table(), 0, [&](const auto& entry) { return equalsNoCase(entry.name, name); });
}

template <class Record>
int TransformationIndex<Record>::findPair(int start, std::string_view source, std::string_view target) {
    return findFirst(table(), start,
                     [&](const auto& entry) { return leads(entry, Direction::Forward, source, target); });
}

template <class Record>
int TransformationIndex<Record>::findUnique(Direction& direction, std::string_view source, std::string_view target) {
    direction = Direction::Forward;
    int found = findPair(0, source, target);
    if (found == kNotIndexed) {
        direction = Direction::Inverse;
        found = findFirst(table(), 0, [&](const auto& entry) { return leads(entry, direction, source, target); });
    }
    if (found < 0) direction = Direction::None;
    return found;
}

template <class Record>
int TransformationIndex<Record>::findSource(Direction& direction, std::string_view datum) {
    return findOnly(table(), direction, datum, &cs_GxIndexEntry_::from);
}

template <class Record>
int TransformationIndex<Record>::findTarget(Direction& direction, std::string_view datum) {
    return findOnly(table(), direction, datum, &cs_GxIndexEntry_::to);
}

template <class Record>
void TransformationIndex<Record>::release() {
    heldIndex<Record>().release();
}

template class TransformationIndex<cs_GeodeticTransform_>;
template class TransformationIndex<cs_VerticalTransform_>;
