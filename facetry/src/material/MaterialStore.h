// The materials of one or more libraries, kept flat: a small record for each material, its given properties and
// colours in a run of one shared array of values, its maps as a run of one shared array of entries, the option sets of
// maps as records with runs of values of their own, and every text in one arena. A library of a million materials
// takes a few tens of bytes for each.
//
// A material or an option set becomes an object (HvMtlImpl, HvMtlOptionsImpl) only when something asks for one. The
// object is a view: it shares the store, so it outlives the library, and what is changed through it is changed here.
// While an object lives, asking again for the same material gives the same object. Nothing is ever removed: a material
// replaced under its name in a library keeps its record for whoever still holds it.
#pragma once

#include <facetry/HvMtl.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "material/TextArena.h"

namespace Facetry {

class HvMtlImpl;
class HvMtlOptionsImpl;
using HvMtlImplPtr = HvSmartPtr<HvMtlImpl>;

using MaterialId = std::uint32_t;
using MapId = std::uint32_t;

struct MtlColor {
    HvMtlColorKind kind = kColorNotGiven;
    std::array<double, 3> components = {1, 1, 1};
    HvString spectralFile{};
    double spectralFactor = 0;
};

struct MapEntry {
    HvMtlTokens code;
    MapId map;
};

class MaterialStore : public std::enable_shared_from_this<MaterialStore> {
public:
    static constexpr std::size_t kMostMaps = 63;  // the nine of MTL files, and more for a client
    // The top bit of a material's number is left to the libraries, which mark entries with it, and no number with
    // that bit set is all ones.
    static constexpr std::size_t kMostMaterials = (std::size_t{1} << 31) - 1;

    MaterialStore() = default;
    MaterialStore(const MaterialStore&) = delete;
    MaterialStore& operator=(const MaterialStore&) = delete;

    // An empty folder is none. Throws std::bad_alloc when the store would outgrow its 32-bit offsets or hold more than
    // kMostMaterials.
    MaterialId addMaterial(const HvString& name, const HvString& folder);
    // A copy of a material of another store, with copies of its maps.
    MaterialId copyMaterial(const MaterialStore& from, MaterialId material);

    HvString name(MaterialId material) const { return m_texts.text(m_materials[material].name); }
    // The name as the libraries index it (TextArena::keyOf).
    std::string_view nameKey(MaterialId material) const { return m_texts.key(m_materials[material].name); }
    HvString folder(MaterialId material) const { return m_texts.text(m_materials[material].folder); }

    // Of the scalar properties: Ns, Ni, Tr, illum, sharpness, d, the halo of d and map_aat.
    bool isGiven(MaterialId material, HvMtlTokens code) const;
    double property(MaterialId material, HvMtlTokens code, double whenAbsent = 0) const;
    // The value fits the type that its getter returns. A code that is no scalar property is not stored, and nor is the
    // halo of d: both give false.
    bool setProperty(MaterialId material, HvMtlTokens code, double value);

    // The code is one of kMtlAmbient to kMtlTransmissionFilter.
    MtlColor color(MaterialId material, HvMtlTokens code) const;
    void setColor(MaterialId material, HvMtlTokens code, const MtlColor& color);

    // In the order of their codes.
    std::span<const MapEntry> maps(MaterialId material) const;
    // Files the map under the code, in place of any map filed there. A material has room for kMostMaps codes; one
    // more throws std::length_error.
    void setMap(MaterialId material, HvMtlTokens code, MapId map);

    // An option set without options.
    MapId addMap();
    MapId copyMap(const MaterialStore& from, MapId map);
    // Void when the option was not given.
    HvVariant option(MapId map, HvMtlOptVal number) const;
    // Converts the token to the type of the option; a number that is no option stores nothing.
    void setOptionFromText(MapId map, HvMtlOptVal number, const HvString& token);

    // The object of a material or an option set: the one that lives, or a new one.
    HvMtlImplPtr materialObject(MaterialId material);
    HvSmartPtr<HvMtlOptionsImpl> mapObject(MapId map);
    // Makes an option set of another store, or of none, the object of the map.
    void adoptMap(MapId map, HvMtlOptionsImpl& object);
    // Called by the objects as they end.
    void forgetMaterial(MaterialId material) { m_liveMaterials.erase(material); }
    void forgetMap(MapId map) { m_liveMaps.erase(map); }

private:
    // Fields of a material, as bits of its `given`; of these, all but the two switches have values in its run.
    enum Field : unsigned {
        kSpecularExponent = 0,  // through kDissolve, in the order of the property codes
        kDissolve = 5,
        kHalo = 6,
        kAntiAliasing = 7,
        kComponents = 8,  // one for each colour, then the same for its spectrum
        kSpectrum = 12,
        kFields = 16,
    };

    struct Material {
        std::uint32_t name;         // in m_texts
        std::uint32_t folder;       // in m_texts, or TextArena::kNone
        std::uint32_t values;       // where the run starts in m_values
        std::uint32_t maps;         // where the run starts in m_mapEntries
        std::uint16_t given;        // a bit for each field
        std::uint8_t kinds;         // two bits for each colour
        std::uint8_t switches : 2;  // the values of the halo and of map_aat
        std::uint8_t mapCount : 6;
    };
    static_assert(sizeof(Material) == 20);

    // Option numbers are bits of `given`; those of the four switches have their values in the bits above them.
    struct Map {
        std::uint32_t values;  // where the run starts in m_options
        std::uint32_t given;
    };

    static constexpr std::uint32_t kNone = TextArena::kNone;

    // The field of a scalar property; none for any other code.
    static std::optional<unsigned> fieldOf(HvMtlTokens code);
    static unsigned width(unsigned field);
    static std::uint32_t offsetOf(std::uint16_t given, unsigned field);
    static std::uint32_t lengthOf(std::uint16_t given) { return offsetOf(given, kFields); }
    static std::uint32_t optionOffset(std::uint32_t given, HvMtlOptVal number);
    static std::uint32_t optionLength(std::uint32_t given) {
        return optionOffset(given, HvMtlOptVal(kOptFileName + 1));
    }

    // Makes room for `count` values at `offset` of a run of `length` that starts at `start`, which moves to the end
    // when another run follows it.
    void widenRun(std::uint32_t& start, std::uint32_t length, std::uint32_t offset, std::uint32_t count);
    // The slot of a field, made when the field was not given.
    std::uint64_t& field(MaterialId material, unsigned field);
    std::uint64_t& optionSlot(Map& map, HvMtlOptVal number);
    std::uint32_t addText(const HvString& text) { return m_texts.add(TextArena::keyOf(text)); }
    std::uint32_t internText(const HvString& text) { return m_texts.intern(TextArena::keyOf(text)); }
    void checkRoom(std::size_t count, std::size_t more) const;
    // The arrays may be one.
    static void appendRun(const std::vector<std::uint64_t>& from, std::vector<std::uint64_t>& to, std::uint32_t start,
                          std::uint32_t length);

    TextArena m_texts;
    std::vector<Material> m_materials;
    std::vector<Map> m_maps;
    // Of materials and of maps: doubles as their bits, or whole numbers and text numbers.
    std::vector<std::uint64_t> m_values;
    std::vector<std::uint64_t> m_options;
    std::vector<MapEntry> m_mapEntries;
    std::unordered_map<MaterialId, HvMtlImpl*> m_liveMaterials;
    std::unordered_map<MapId, HvMtlOptionsImpl*> m_liveMaps;
};

}  // namespace Facetry
