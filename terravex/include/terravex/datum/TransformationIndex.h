// The process's indexes of the geodetic and of the vertical transformations. Each is built on first use, and again
// after its dictionaries have changed. Names compare without case.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/support/Text.h>

#include <span>
#include <string>
#include <string_view>

// The texts are views into storage that the index owns, and hold as long as the entry does.
struct cs_GxIndexEntry_ {
    std::string_view name, sourceDatum, targetDatum;
    double accuracy;
    bool inverseAllowed;
    std::uint16_t method;  // a GxMethod or a VxMethod
    // Where the transformation is meant to be used, in degrees; all 0 when it does not say (vertical ones never do).
    double west = 0, east = 0, south = 0, north = 0;

    // The datums that a point leaves and reaches when the transformation runs that way.
    std::string_view from(Direction way) const { return way == Direction::Forward ? sourceDatum : targetDatum; }
    std::string_view to(Direction way) const { return from(opposite(way)); }

    // Whether the record joins the entry's datums. One that does not, as when the dictionary was replaced after the
    // index was read, would convert between others.
    template <class Definition>
    bool isJoinedBy(const Definition& definition) const {
        return equalsNoCase(textOf(definition.sourceDatum), sourceDatum) &&
               equalsNoCase(textOf(definition.targetDatum), targetDatum);
    }
};

// What a search answers in the place of a position.
constexpr int kNotIndexed = -1;
constexpr int kAmbiguous = -2;
constexpr int kNoIndex = -3;  // it is empty, or cannot be built

template <class Record>
class TransformationIndex {
public:
    // In the order of Dictionary::getAll; none when that fails. Entries hold until the index is built again. The whole
    // table makes every entry, which the questions below and `entry` do not: they read only the parts of the
    // dictionaries' index that they need.
    static std::span<const cs_GxIndexEntry_> table();
    static int length();

    // Null for what is no position. The same entry as the table's at that position.
    static const cs_GxIndexEntry_* entry(int position);

    // The positions, in order, of the entries that may have the datum at one end, found without a scan of the table:
    // every one that has it, and perhaps a few others, which the caller tells apart by their datums.
    static std::span<const int> touching(std::string_view datum);
    // How many positions `touching` gives, which may be known without reading them.
    static std::size_t touchingCount(std::string_view datum);

    static int findName(std::string_view name);
    static int findPair(int start, std::string_view source, std::string_view target);

    // The first that leads from source to target, else the first that may be run backwards to do so.
    static int findUnique(Direction& direction, std::string_view source, std::string_view target);

    // The only one by which the datum can be left, or reached.
    static int findSource(Direction& direction, std::string_view datum);
    static int findTarget(Direction& direction, std::string_view datum);

    // Tells the dictionary where the record of the name stands, where the index knows it, so that a get of the name
    // that follows finds it there, once it has checked it, rather than by a search of the file.
    static void notePlaceOf(std::string_view name);
    // The same for one of its entries, whose place it knows without a search.
    static void notePlaceOf(const cs_GxIndexEntry_& entry);

    static void release();
};

using GxIndex = TransformationIndex<cs_GeodeticTransform_>;
inline constexpr auto CS_gxIndexTable = GxIndex::table;
inline constexpr auto CS_gxIndexLength = GxIndex::length;
inline constexpr auto CS_gxIndexEntry = GxIndex::entry;
inline constexpr auto CS_gxIndexTouching = GxIndex::touching;
inline constexpr auto CS_gxIndexTouchingCount = GxIndex::touchingCount;
inline constexpr auto CS_gxIndexFindName = GxIndex::findName;
inline constexpr auto CS_gxIndexFindPair = GxIndex::findPair;
inline constexpr auto CS_gxIndexFindUnique = GxIndex::findUnique;
inline constexpr auto CS_gxIndexFindSource = GxIndex::findSource;
inline constexpr auto CS_gxIndexFindTarget = GxIndex::findTarget;
inline constexpr auto CS_gxIndexNotePlace = static_cast<void (*)(std::string_view)>(GxIndex::notePlaceOf);
inline constexpr auto CS_gxIndexNoteEntry = static_cast<void (*)(const cs_GxIndexEntry_&)>(GxIndex::notePlaceOf);
inline constexpr auto CS_gxIndexFree = GxIndex::release;

using VxIndex = TransformationIndex<cs_VerticalTransform_>;
inline constexpr auto CS_vxIndexFree = VxIndex::release;
