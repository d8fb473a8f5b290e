/*
 * Lists, one index at a time, the coordinate system groups, the members of a group, the
 * projections, the quadrants and the datum methods. Groups, projections, quadrants and methods
 * come from tables read through one shared helper. Group members come from a scan of the system
 * dictionary, whose list is cached beside the name of the group it was made for, so that a walk
 * through one group can reuse it. Asking for another group drops that list.
 */
#include <terravex/coordsys/Enumerations.h>
#include <terravex/dictionary/Defaults.h>
#include <terravex/dictionary/Definitions.h>

namespace {

// The order of the rows is the order of enumeration: index 0 gives SPCS27, and a row put in the
// middle moves the index of those after it. The first column is also what a definition's group is
// matched against, and a name absent here is refused before the dictionary is scanned.
constexpr cs_CsGroupRow_ CsGroupTable[] = {
    {"SPCS27", "State Planes, NAD27 Based, US Foot"},
    {"SPCS83", "State Planes, NAD83 Based, Meters"},
    {"SPCS83F", "State Planes, NAD83 Based, US Foot"},
    {"SPCS83I", "State Planes, NAD83 Based, Intn'l Foot"},
    {"SPCSHP", "State Planes, HARN (HPGN) Based, Meters"},
    {"SPCSHPF", "State Planes, HARN (HPGN) Based, US Foot"},
    {"SPCSHPI", "State Planes, HARN (HPGN) Based, Intn'l Foot"},
    {"SPNSRS07", "State Planes, NSRS 2007 Based, Meters"},
    {"SPNSRS07F", "State Planes, NSRS 2007 Based, US Foot"},
    {"SPNSRS07I", "State Planes, NSRS 2007 Based, Intn'l Foot"},
    {"SPNSRS11", "State Planes, NSRS 2011 Based, Meters"},
    {"SPNSRS11F", "State Planes, NSRS 2011 Based, US Foot"},
    {"SPNSRS11I", "State Planes, NSRS 2011 Based, Intn'l Foot"},
    {"LL", "Latitude/Longitude"},
    {"UTM27", "UTM Zones, NAD27 Based, Meters"},
    {"UTM27F", "UTM Zones, NAD27 Based, US Foot"},
    {"UTM27I", "UTM Zones, NAD27 Based, Intn'l Foot"},
    {"UTM83", "UTM Zones, NAD83 Based, Meters"},
    {"UTM83F", "UTM Zones, NAD83 Based, US Foot"},
    {"UTM83I", "UTM Zones, NAD83 Based, Intn'l Foot"},
    {"UTMHP", "UTM Zones, HARN (HPGN) Based, Meters"},
    {"UTMHPF", "UTM Zones, HARN (HPGN) Based, US Foot"},
    {"UTMHPI", "UTM Zones, HARN (HPGN) Based, Intn'l Foot"},
    {"UTMNSRS07", "UTM Zones, NSRS 2007 Based, Meters"},
    {"UTMNSRS07F", "UTM Zones, NSRS 2007 Based, US Foot"},
    {"UTMNSRS07I", "UTM Zones, NSRS 2007 Based, Intn'l Foot"},
    {"UTMNSRS11", "UTM Zones, NSRS 2011 Based, Meters"},
    {"UTMNSRS11F", "UTM Zones, NSRS 2011 Based, US Foot"},
    {"UTMNSRS11I", "UTM Zones, NSRS 2011 Based, Intn'l Foot"},
    {"OTHR-US", "Other US Coordinate Systems"},
    {"CANADA", "Canadian Coordinate Systems"},
    {"OTHR-NA", "Other North American Coordinate Systems"},
    {"UTMN", "UTM Zones, Northern Hemisphere, Meters"},
    {"UTMS", "UTM Zones, Southern Hemisphere, Meters"},
    {"WORLD", "World/Continent Coordinate Systems"},
    {"EUROPE", "European Coordinate Systems"},
    {"AUSNZ", "Australia/New Zealand Coordinate Systems"},
    {"SAMER", "South American Coordinate Systems"},
    {"CAMER", "Central American Coordinate Systems"},
    {"AFRICA", "African Coordinate Systems"},
    {"ASIA", "Asian Coordinate Systems"},
    {"RUSSIA", "Russian Coordinate Systems"},
    {"PACIFIC", "Other Pacific Coordinate Systems"},
    {"ATLANTIC", "Other Atlantic Coordinate Systems"},
    {"POLAR", "Polar Coordinate Systems"},
    {"EPSGPRJ", "Projected defs from EPSG, area undetermined"},
    {"EPSGLL", "Geographic defs from EPSG, area undetermined "},
    {"TEST", "Test Coordinate Systems"},
    {"USER", "User Defined Coordinate Systems"},
    {"WKTSUPPT", "Well Known Text Support"},
    {"CARIB", "Caribean/Gulf of Mexico and Vicinity"},
    {"MIDEAST", "Mideast/Holy Land"},
    {"INDIAN", "Indian Ocean"},
    {"NERTH", "Non geospatial (non-Earth) transformations"},
    {"NONE", "No group specified in definition"},
    {"LEGACY", "Obsolete/Incorrect; for legacy use only"},
};

// A negative code swaps the two axes of its positive twin: 2 has X to the west and Y to the north,
// -2 has Y to the west and X to the north.
constexpr DescribedCode kQuadrants[] = {
    {1, "X/Lng increases to the east, Y/Lat increases to the north"},
    {2, "X/Lng increases to the west, Y/Lat increases to the north"},
    {3, "X/Lng increases to the west, Y/Lat increases to the south"},
    {4, "X/Lng increases to the east, Y/Lat increases to the south"},
    {-1, "Y increases to the east, X increases to the north"},
    {-2, "Y increases to the west, X increases to the north"},
    {-3, "Y increases to the west, X increases to the south"},
    {-4, "Y increases to the east, X increases to the south"},
};

// An index is a position here, not a method code: index 2 gives code 4.
constexpr DescribedCode kDatumMethods[] = {
    {1, "DMA Molodensky Transformation"},    {2, "DMA Multiple Regression"},
    {4, "NAD27<->NAD83 via NADCON/NTv2"},    {5, "Is NAD83, no shift required."},
    {6, "Is WGS84, no shift required."},     {17, "Is GDA94, no shift required."},
    {18, "Is NZGD2000, no shift required."}, {24, "Is ETRF89, no shift required."},
    {19, "NAD83<->CSRS Via Grid Files."},    {7, "WGS72<->WGS84 Via DMA formula."},
    {8, "HARN<->NAD83 via NADCON"},          {10, "AGD66<->GDA94 via Grid Files"},
    {14, "AGD84<->GDA94 via Grid Files"},    {22, "ED50<->ETRF89 via Grid Files"},
    {23, "DHDN<->ETRF89 via Grid Files"},    {15, "NZGD49<->NZGD2K via Grid File"},
    {16, "ATS77<->NAD83 via Grid Files"},    {20, "TOKYO<->JGD2k via Grid Files"},
    {21, "NTF<->RGF93 via Grid File"},       {25, "Geocentric Translation"},
    {3, "Bursa/Wolf Transformation"},        {24, "Is ETRF89, no shift required."},
    {12, "Six Parameter Transformation"},    {9, "Seven Parameter Transformation"},
    {13, "Four Parameter Transformation"},   {25, "*Three Parameter Transformation"},
    {26, "CH1903<->WGS84 via CHENyx.gsb"},
};

// The cache holds a bare list that does not say whose it is, so the group's name is kept here and
// must change together with it.
std::string g_cachedGroup;
BuiltFrom<cs_Csdef_, std::vector<cs_CsGroupItem_>> CS_groupMemberCache;

// Gives 1 with the row copied out, or 0 past the end with the row untouched. With the eight
// quadrants, index 7 yields code -4, index 8 yields 0, and index -1 posts an error.
template <class Table, class Row>
int enumerate(const Table& table, int index, Row& row) {
    if (index < 0) return fail(Error::EnumerationIndex);
    if (index >= std::ssize(table)) return 0;
    row = table[index];
    return 1;
}

// Takes the system by value because the default names are written into its fields, which must not
// reach the scanned record.
cs_CsGroupItem_ itemOf(cs_Csdef_ system, bool isGeographic) {
    // Geographic systems measure in angles and others in lengths, so the kind decides which
    // default unit may stand in.
    CS_bracketNameToDefault(isGeographic ? DefaultKind::AngularUnit : DefaultKind::LinearUnit, system.unit);
    CS_bracketNameToDefault(DefaultKind::Datum, system.datum);
    CS_bracketNameToDefault(DefaultKind::Ellipsoid, system.ellipsoid);
    // The datum wins when the system names one; only with an empty datum is the ellipsoid
    // reported, and the label says which of the two the name belongs to.
    return {system.key,
            system.description,
            system.source,
            *system.datum ? "Datum" : "Ellipsoid",
            *system.datum ? system.datum : system.ellipsoid,
            system.unit};
}

}  // namespace

// Returns the number of members, which may be 0 for a known group without systems, or -1 with the
// list emptied when the scan fails or a member has an unusable projection.
int CS_csGroupList(std::string_view group, std::vector<cs_CsGroupItem_>& members) {
    members.clear();
    if (std::ranges::none_of(CsGroupTable, [&](const cs_CsGroupRow_& row) { return equalsNoCase(row.name, group); }))
        return fail(Error::UnknownGroup, group);
    bool isSound = true;
    const bool isRead = scanSystemDictionary([&](const cs_Csdef_& system) {
        // Returning true here means carry on: a system of another group is skipped before its
        // projection is looked at, so a bad one elsewhere does not spoil this list.
        if (!equalsNoCase(system.group, group)) return true;
        const cs_ProjectionRow_* row = findProjection(system.projection);
        // A projection that is listed but has no family counts as unknown, as it does when a
        // system is set up.
        isSound = row && row->family;
        if (isSound) members.push_back(itemOf(system, row->flags & kGeographicFlag));
        if (!isSound) fail(Error::UnknownProjection, system.projection);
        return isSound;
    });
    // Both are tested, so that a refusal by the callback fails the listing whatever the scan
    // itself reports.
    if (isRead && isSound) return static_cast<int>(members.size());
    members.clear();
    return -1;
}

// The row is blanked first, so a caller who runs past the end gets 0 and an empty group, not the
// previous one.
int CS_csGroupEnum(int index, cs_CsGroupRow_& group) {
    group = {};
    const int result = enumerate(CsGroupTable, index, group);
    return result < 0 ? negatedLastError() : result;
}

// Gives 1 while there is a member at the index and 0 otherwise; a listing that failed gives 0 too.
int CS_csGroupMemberEnum(int index, std::string_view group, cs_CsGroupItem_& member) {
    // The new name is stored and the old one compared in one step. Case is ignored, as in the
    // listing, so a different spelling of the same group keeps the cached list.
    if (!equalsNoCase(std::exchange(g_cachedGroup, group), group)) CS_csGroupListFree();
    // A negative count is the only sign of failure, so an empty group is still a list that was
    // built.
    const auto* members = CS_groupMemberCache.get([&](auto& list) { return CS_csGroupList(group, list) >= 0; });
    return members && enumerate(*members, index, member) > 0;
}

void CS_csGroupListFree() { CS_groupMemberCache.release(); }

// Success returns the projection's own code, not 1. Past the end the row stays blank, and the
// blank row's code is returned.
int CS_prjEnum(int index, cs_ProjectionRow_& projection) {
    projection = {};
    return enumerate(ProjectionTable(), index, projection) < 0 ? negatedLastError() : static_cast<int>(projection.code);
}

// These two hand on the helper's result as it is and, unlike the group and projection queries,
// leave the caller's row unchanged when there is nothing to return.
int CS_quadEnum(int index, DescribedCode& quadrant) { return enumerate(kQuadrants, index, quadrant); }
int CS_dtMethodEnum(int index, DescribedCode& method) { return enumerate(kDatumMethods, index, method); }
