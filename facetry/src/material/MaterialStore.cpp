/*
 * Keeps materials, maps and their values in flat arrays, addressed by number. A record has a bit
 * for each field given and the start of a run that holds the values in field order, so a value is
 * found by counting the bits below its own. Giving a new field widens the run, which can move it
 * and reallocate the array, so references into the arrays must not be kept across such a call.
 * Texts are stored as numbers of this store's text table and are translated when copied from
 * another store. Objects are made on demand and shared while they live.
 */
#include "material/MaterialStore.h"

#include <common/NumberText.h>
#include <root/HvNumberText.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>

#include "material/HvMtlImpl.h"
#include "material/HvMtlOptionsImpl.h"
#include "text/FilePath.h"

namespace Facetry {
namespace {

// setColor leaves these components unstored, which relies on a default MtlColor having the same
// ones.
constexpr std::array<double, 3> kWhite = {1, 1, 1};

// Of the fields below `field`.
constexpr std::uint32_t below(unsigned field) { return (std::uint32_t{1} << field) - 1; }

std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }
double realOf(std::uint64_t bits) { return std::bit_cast<double>(bits); }

bool isSwitch(HvMtlOptVal number) { return number >= kOptClamp && number <= kOptColorCorrection; }
constexpr std::uint32_t optionBit(HvMtlOptVal number) { return std::uint32_t{1} << number; }
// Of a switch, above the bits of the options.
std::uint32_t switchBit(HvMtlOptVal number) { return std::uint32_t{1} << (number + kOptFileName - 1); }
// The options that have a value in the run: all but the switches.
constexpr std::uint32_t kOptionsWithValues =
    (optionBit(HvMtlOptVal(kOptFileName + 1)) - optionBit(kOptBumpMultiplier)) &
    ~(optionBit(HvMtlOptVal(kOptColorCorrection + 1)) - optionBit(kOptClamp));

// Makes room for `count` elements at `offset` of a run of `length` that starts at `start`. A run that ends the array
// grows in place; any other moves to the end, leaving its old place unused.
template <class T>
void widen(std::vector<T>& array, std::uint32_t& start, std::uint32_t length, std::uint32_t offset,
           std::uint32_t count) {
    // Bounds the end of the run even if it has to move, so that its new start fits in 32 bits.
    if (array.size() + length + count > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    // Nothing lies behind such a run, so inserting into it shifts no other run. An empty run that
    // starts at the end also qualifies.
    if (start + length == array.size()) {
        array.insert(array.begin() + start + offset, count, T{});
        return;
    }
    const std::size_t moved = array.size();
    if (const std::size_t needed = moved + length + count; needed > array.capacity()) {
        // Doubling keeps repeated moves cheap; reserving just what is needed could reallocate on
        // each one.
        array.reserve(std::max(needed, 2 * array.capacity()));
    }
    // With start 0, length 3, offset 1 and count 2 in an array of 10, element 0 goes to 10, zeros
    // to 11 and 12, and elements 1 and 2 to 13 and 14.
    for (std::uint32_t k = 0; k < offset; ++k) array.push_back(array[start + k]);
    array.insert(array.end(), count, T{});
    for (std::uint32_t k = offset; k < length; ++k) array.push_back(array[start + k]);
    // Changed last, since the loops above still read from the old place.
    start = static_cast<std::uint32_t>(moved);
}

}  // namespace

std::optional<unsigned> MaterialStore::fieldOf(HvMtlTokens code) {
    switch (code) {
        case kMtlSpecularExponent:
        case kMtlOpticalDensity:
        case kMtlTransparency:
        case kMtlIllumination:
        case kMtlSharpness:
        // Needs these six codes to follow one another in the same order as their fields.
        case kMtlDissolve: return kSpecularExponent + (code - kMtlSpecularExponent);
        case kMtlDissolveHalo: return kHalo;
        case kMtlAntiAliasing: return kAntiAliasing;
        default: return std::nullopt;
    }
}

unsigned MaterialStore::width(unsigned field) {
    if (field < kHalo) return 1;
    // Switches take no room in the run; their values are bits of the record.
    if (field < kComponents) return 0;
    return field < kSpectrum ? 3 : 2;
}

std::uint32_t MaterialStore::offsetOf(std::uint16_t given, unsigned field) {
    // With two properties and one color's components given below the field, the offset is 2 + 3 *
    // 1 = 5. Switches below it add nothing.
    const std::uint32_t before = given & below(field);
    constexpr std::uint32_t kProperties = below(kHalo);
    constexpr std::uint32_t kColors = below(kSpectrum) & ~below(kComponents);
    constexpr std::uint32_t kSpectra = below(kFields) & ~below(kSpectrum);
    return static_cast<std::uint32_t>(std::popcount(before & kProperties) + 3 * std::popcount(before & kColors) +
                                      2 * std::popcount(before & kSpectra));
}

std::uint32_t MaterialStore::optionOffset(std::uint32_t given, HvMtlOptVal number) {
    // With one valued option and two switches given below the number, the offset is 1, because the
    // mask drops the switches.
    return static_cast<std::uint32_t>(std::popcount(given & below(number) & kOptionsWithValues));
}

void MaterialStore::checkRoom(std::size_t count, std::size_t more) const {
    // Keeps kNone from becoming the number of an element, as it stands for an absent text.
    if (count + more >= kNone) throw std::bad_alloc();
}

MaterialId MaterialStore::addMaterial(const HvString& name, const HvString& folder) {
    // The limit leaves the top bit of a number free, which a library uses to mark its empty
    // entries.
    if (m_materials.size() >= kMostMaterials) throw std::bad_alloc();
    const std::uint32_t folderText = folder.empty() ? kNone : internText(folder);
    m_materials.push_back({addText(name), folderText, 0, 0, 0, 0, 0, 0});
    return static_cast<MaterialId>(m_materials.size() - 1);
}

std::uint64_t& MaterialStore::field(MaterialId material, unsigned wanted) {
    Material& record = m_materials[material];
    const std::uint32_t offset = offsetOf(record.given, wanted);
    if ((record.given >> wanted & 1u) == 0) {
        // The bit is set only afterwards: lengthOf needs the old length, and if widening throws,
        // the record still describes its old run.
        widen(m_values, record.values, lengthOf(record.given), offset, width(wanted));
        record.given = static_cast<std::uint16_t>(record.given | 1u << wanted);
    }
    return m_values[record.values + offset];
}

bool MaterialStore::isGiven(MaterialId material, HvMtlTokens code) const {
    const std::optional<unsigned> bit = fieldOf(code);
    return bit && (m_materials[material].given >> *bit & 1u) != 0;
}

double MaterialStore::property(MaterialId material, HvMtlTokens code, double whenAbsent) const {
    if (!isGiven(material, code)) return whenAbsent;
    const Material& record = m_materials[material];
    const unsigned bit = *fieldOf(code);
    // A field without a width has its value in the switches, where bit 0 belongs to kHalo.
    if (width(bit) == 0) return (record.switches >> (bit - kHalo) & 1u) != 0 ? 1 : 0;
    return realOf(m_values[record.values + offsetOf(record.given, bit)]);
}

bool MaterialStore::setProperty(MaterialId material, HvMtlTokens code, double value) {
    const std::optional<unsigned> bit = fieldOf(code);
    // The halo is refused, so its bit in given is not set through here and property answers with
    // whenAbsent.
    if (!bit || *bit == kHalo) return false;
    if (width(*bit) != 0) {
        field(material, *bit) = bitsOf(value);
        return true;
    }
    Material& record = m_materials[material];
    const unsigned on = 1u << (*bit - kHalo);
    // Set for a switch turned off as well, so that off can be told from not given.
    record.given = static_cast<std::uint16_t>(record.given | 1u << *bit);
    record.switches = static_cast<std::uint8_t>(value != 0 ? record.switches | on : record.switches & ~on);
    return true;
}

MtlColor MaterialStore::color(MaterialId material, HvMtlTokens code) const {
    const Material& record = m_materials[material];
    const unsigned at = static_cast<unsigned>(code - kMtlAmbient);
    MtlColor color;
    // A code below kMtlAmbient wraps to a huge unsigned number, so this one test rejects codes on
    // both sides.
    if (at >= kSpectrum - kComponents) return color;
    // Each color has two bits: for the third one, at is 2 and its kind is in bits 4 and 5.
    color.kind = static_cast<HvMtlColorKind>(record.kinds >> (2 * at) & 3u);
    if ((record.given >> (kComponents + at) & 1u) != 0) {
        const std::uint64_t* values = &m_values[record.values + offsetOf(record.given, kComponents + at)];
        color.components = {realOf(values[0]), realOf(values[1]), realOf(values[2])};
    }
    if ((record.given >> (kSpectrum + at) & 1u) != 0) {
        const std::uint64_t* values = &m_values[record.values + offsetOf(record.given, kSpectrum + at)];
        color.spectralFile = m_texts.text(static_cast<std::uint32_t>(values[0]));
        color.spectralFactor = realOf(values[1]);
    }
    return color;
}

void MaterialStore::setColor(MaterialId material, HvMtlTokens code, const MtlColor& color) {
    const unsigned at = static_cast<unsigned>(code - kMtlAmbient);
    if (at >= kSpectrum - kComponents) return;
    const auto isGivenField = [&](unsigned bit) { return (m_materials[material].given >> bit & 1u) != 0; };
    const bool isWhite =
        std::ranges::equal(color.components, kWhite, [](double a, double b) { return bitsOf(a) == bitsOf(b); });
    // White must still be written over components stored earlier, or the old color would remain.
    if (!isWhite || isGivenField(kComponents + at)) {
        std::uint64_t* values = &field(material, kComponents + at);
        for (std::size_t k = 0; k < 3; ++k) values[k] = bitsOf(color.components[k]);
    }
    // Compares bits, so a factor of -0.0 is stored too.
    const bool hasSpectrum = !color.spectralFile.empty() || bitsOf(color.spectralFactor) != 0;
    if (hasSpectrum || isGivenField(kSpectrum + at)) {
        const std::uint32_t file = color.spectralFile.empty() ? kNone : internText(color.spectralFile);
        // Taken after the components are written, since field may reallocate m_values and leave an
        // earlier pointer dangling.
        std::uint64_t* values = &field(material, kSpectrum + at);
        values[0] = file;
        values[1] = bitsOf(color.spectralFactor);
    }
    Material& record = m_materials[material];
    record.kinds = static_cast<std::uint8_t>((record.kinds & ~(3u << (2 * at))) | (color.kind & 3u) << (2 * at));
}

std::span<const MapEntry> MaterialStore::maps(MaterialId material) const {
    const Material& record = m_materials[material];
    if (record.mapCount == 0) return {};
    return {m_mapEntries.data() + record.maps, record.mapCount};
}

void MaterialStore::setMap(MaterialId material, HvMtlTokens code, MapId map) {
    Material& record = m_materials[material];
    const std::uint32_t count = record.mapCount;
    // Places the empty run at the end of the array, where widen can grow it without a move.
    if (count == 0) record.maps = static_cast<std::uint32_t>(m_mapEntries.size());
    const auto entries = std::span(m_mapEntries).subspan(record.maps, count);
    const auto at = std::ranges::lower_bound(entries, code, {}, &MapEntry::code);
    // Kept as an offset because widen can reallocate the entries and invalidate the iterator.
    // Inserting here keeps them sorted by code, as the binary search requires.
    const auto offset = static_cast<std::uint32_t>(at - entries.begin());
    if (at != entries.end() && at->code == code) {
        at->map = map;
        return;
    }
    if (count == kMostMaps) throw std::length_error("a material has no room for another map");
    widen(m_mapEntries, record.maps, count, offset, 1);
    m_mapEntries[record.maps + offset] = {code, map};
    record.mapCount = static_cast<std::uint8_t>(count + 1);
}

MapId MaterialStore::addMap() {
    checkRoom(m_maps.size(), 1);
    m_maps.push_back({0, 0});
    return static_cast<MapId>(m_maps.size() - 1);
}

std::uint64_t& MaterialStore::optionSlot(Map& map, HvMtlOptVal number) {
    const std::uint32_t offset = optionOffset(map.given, number);
    if ((map.given & optionBit(number)) == 0) {
        // As in field, the bit follows the widening, which needs the length before the option was
        // added.
        widen(m_options, map.values, optionLength(map.given), offset, 1);
        map.given |= optionBit(number);
    }
    return m_options[map.values + offset];
}

HvVariant MaterialStore::option(MapId map, HvMtlOptVal number) const {
    if (number < kOptBumpMultiplier || number > kOptFileName) return {};
    const Map& record = m_maps[map];
    if ((record.given & optionBit(number)) == 0) return {};
    // A switch that was set to off gives false, while one not given has already returned an empty
    // variant.
    if (isSwitch(number)) return (record.given & switchBit(number)) != 0;
    const std::uint64_t value = m_options[record.values + optionOffset(record.given, number)];
    switch (number) {
        case kOptChannel: return value == 0 ? HvString() : HvString(std::wstring(1, static_cast<wchar_t>(value - 1)));
        case kOptResolution:
        // Undoes the unsigned storage: -1 is kept as 0xFFFFFFFF and comes back as -1.
        case kOptType: return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        case kOptFileName: return m_texts.text(static_cast<std::uint32_t>(value));
        default: return realOf(value);
    }
}

void MaterialStore::setOptionFromText(MapId map, HvMtlOptVal number, const HvString& token) {
    if (number < kOptBumpMultiplier || number > kOptFileName) return;
    if (isSwitch(number)) {
        Map& record = m_maps[map];
        record.given |= optionBit(number);
        // The option's own bit says that the switch is given, and the second bit says whether it
        // is on.
        record.given = isSwitchedOn(token) ? record.given | switchBit(number) : record.given & ~switchBit(number);
        return;
    }
    std::uint64_t value = 0;
    switch (number) {
        // Stored one higher, so that 0 can mean an empty token: "m", character 109, is kept as
        // 110.
        case kOptChannel: value = token.empty() ? 0 : static_cast<std::uint32_t>(token[0]) + std::uint64_t{1}; break;
        case kOptResolution:
        case kOptType: value = static_cast<std::uint32_t>(common::int32Prefix(token.utf8()).value); break;
        case kOptFileName: value = internText(FilePath(token).full()); break;
        default: value = bitsOf(hvStrToD(token.utf8()));
    }
    optionSlot(m_maps[map], number) = value;
}

// The other store may be this one.
void MaterialStore::appendRun(const std::vector<std::uint64_t>& from, std::vector<std::uint64_t>& to,
                              std::uint32_t start, std::uint32_t length) {
    // Taken out first, because vector::insert does not accept a range of the vector it inserts
    // into.
    const std::vector<std::uint64_t> run(from.begin() + start, from.begin() + start + length);
    to.insert(to.end(), run.begin(), run.end());
}

MapId MaterialStore::copyMap(const MaterialStore& from, MapId map) {
    const Map& source = from.m_maps[map];
    const std::uint32_t length = optionLength(source.given);
    // Checked before addMap, so that a lack of room here leaves no map behind.
    checkRoom(m_options.size(), length);
    const MapId copy = addMap();
    m_maps[copy] = {static_cast<std::uint32_t>(m_options.size()), source.given};
    appendRun(from.m_options, m_options, source.values, length);
    if ((source.given & optionBit(kOptFileName)) != 0) {
        std::uint64_t& file = m_options[m_maps[copy].values + optionOffset(source.given, kOptFileName)];
        // The copied number belongs to the other store's texts, so the name is interned here and
        // its new number put in place. The other values do not depend on a store.
        file = m_texts.intern(from.m_texts.key(static_cast<std::uint32_t>(file)));
    }
    return copy;
}

MaterialId MaterialStore::copyMaterial(const MaterialStore& from, MaterialId material) {
    const Material& source = from.m_materials[material];
    // Appends a record without regard to names; replacing a material of the same name is up to the
    // library that files the copy.
    const MaterialId copy = addMaterial(from.name(material), from.folder(material));
    const std::uint32_t length = lengthOf(source.given);
    checkRoom(m_values.size(), length);
    Material& record = m_materials[copy];
    record.given = source.given;
    record.kinds = source.kinds;
    record.switches = source.switches;
    // The run of maps is not copied as it is, since its entries hold map numbers of the other
    // store; setMap builds a new one below.
    record.mapCount = 0;
    record.values = static_cast<std::uint32_t>(m_values.size());
    appendRun(from.m_values, m_values, source.values, length);
    for (unsigned at = 0; at < kSpectrum - kComponents; ++at) {
        if ((source.given >> (kSpectrum + at) & 1u) == 0) continue;
        std::uint64_t& file = m_values[record.values + offsetOf(source.given, kSpectrum + at)];
        // kNone marks a spectrum without a file, so there is no text to translate.
        if (file != kNone) file = m_texts.intern(from.m_texts.key(static_cast<std::uint32_t>(file)));
    }
    // A map that stands under two codes is copied once for each, so the copies are separate from
    // then on.
    for (const MapEntry& entry : from.maps(material)) setMap(copy, entry.code, copyMap(from, entry.map));
    return copy;
}

HvMtlImplPtr MaterialStore::materialObject(MaterialId material) {
    // While an object lives, further requests for its material return the same one.
    if (const auto live = m_liveMaterials.find(material); live != m_liveMaterials.end()) return live->second;
    m_liveMaterials.reserve(m_liveMaterials.size() + 1);
    const HvMtlImplPtr object = HvMtlImpl::createObject();
    object->bind(shared_from_this(), material);
    // Entered as a plain pointer: the object holds the store, so a counted reference back would
    // keep both alive for good.
    m_liveMaterials.emplace(material, object.get());
    return object;
}

HvSmartPtr<HvMtlOptionsImpl> MaterialStore::mapObject(MapId map) {
    if (const auto live = m_liveMaps.find(map); live != m_liveMaps.end()) return live->second;
    const HvSmartPtr<HvMtlOptionsImpl> object = HvMtlOptionsImpl::createObject();
    adoptMap(map, *object);
    return object;
}

void MaterialStore::adoptMap(MapId map, HvMtlOptionsImpl& object) {
    m_liveMaps.reserve(m_liveMaps.size() + 1);
    // shared_from_this needs the store to be owned by a shared_ptr already. An object that had its
    // own store lets go of it here.
    object.bind(shared_from_this(), map);
    // Does not replace an existing entry, so the map must have no live object yet; mapObject looks
    // first, and setTextureMap passes a new copy.
    m_liveMaps.emplace(map, &object);
}

}  // namespace Facetry
