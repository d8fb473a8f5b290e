/*
 * Picks UTM zones for positions, moves a UTM system to another zone, and turns state plane zone
 * numbers into coordinate system keys. The UTM part is arithmetic: longitude gives a six-degree
 * zone, latitude can override it in the far north, and a zone enters a system as a new central
 * meridian. The state plane part is a search in a constant table that rewrites the caller's text
 * in place. Zero means success from the zone setter and the key lookup, but "no zone" from the
 * longitude function.
 */
#include <terravex/projection/Zones.h>
#include <terravex/support/Error.h>
#include <terravex/support/Text.h>

#include "projection/cylindrical/TransverseMercator.h"

namespace {

// One row serves both key sets because a zone may exist in only one of them: 407 has no second
// key, and 2500 has no first. The missing key is an empty string and not a null pointer, so the
// lookup can test its first character.
struct StatePlaneZone {
    std::int16_t zone;
    const char* key;    // empty when there is none
    const char* key83;  // the same with "83" after the state
};

// clang-format off
constexpr StatePlaneZone kStatePlaneZones[] = {
    {101, "AL-E", "AL83-E"}, {102, "AL-W", "AL83-W"}, {201, "AZ-E", "AZ83-E"}, {202, "AZ-C", "AZ83-C"},
    {203, "AZ-W", "AZ83-W"}, {301, "AR-N", "AR83-N"}, {302, "AR-S", "AR83-S"}, {401, "CA-I", "CA83-I"},
    {402, "CA-II", "CA83-II"}, {403, "CA-III", "CA83III"}, {404, "CA-IV", "CA83-IV"}, {405, "CA-V", "CA83-V"},
    {406, "CA-VI", "CA83-VI"}, {407, "CA-VII", ""}, {501, "CO-N", "CO83-N"}, {502, "CO-C", "CO83-C"},
    {503, "CO-S", "CO83-S"}, {600, "CT", "CT83"}, {700, "DE", "DE83"}, {901, "FL-E", "FL83-E"},
    {902, "FL-W", "FL83-W"}, {903, "FL-N", "FL83-N"}, {1001, "GA-E", "GA83-E"}, {1002, "GA-W", "GA83-W"},
    {1101, "ID-E", "ID83-E"}, {1102, "ID-C", "ID83-C"}, {1103, "ID-W", "ID83-W"}, {1201, "IL-E", "IL83-E"},
    {1202, "IL-W", "IL83-W"}, {1301, "IN-E", "IN83-E"}, {1302, "IN-W", "IN83-W"}, {1401, "IA-N", "IA83-N"},
    {1402, "IA-S", "IA83-S"}, {1501, "KS-N", "KS83-N"}, {1502, "KS-S", "KS83-S"}, {1601, "KY-N", "KY83-N"},
    {1602, "KY-S", "KY83-S"}, {1701, "LA-N", "LA83-N"}, {1702, "LA-S", "LA83-S"}, {1703, "LA-O", "LA83-O"},
    {1801, "ME-E", "ME83-E"}, {1802, "ME-W", "ME83-W"}, {1900, "MD", "MD83"}, {2001, "MA", "MA83"},
    {2002, "MA-IS", "MA83-IS"}, {2111, "MI-N", "MI83-N"}, {2112, "MI-C", "MI83-C"}, {2113, "MI-S", "MI83-S"},
    {2201, "MN-N", "MN83-N"}, {2202, "MN-C", "MN83-C"}, {2203, "MN-S", "MN83-S"}, {2301, "MS-E", "MS83-E"},
    {2302, "MS-W", "MS83-W"}, {2401, "MO-E", "MO83-E"}, {2402, "MO-C", "MO83-C"}, {2403, "MO-W", "MO83-W"},
    {2500, "", "MT83"}, {2501, "MT-N", ""}, {2502, "MT-C", ""}, {2503, "MT-S", ""},
    {2600, "", "NE83"}, {2601, "NE-N", ""}, {2602, "NE-S", ""}, {2701, "NV-E", "NV83-E"},
    {2702, "NV-C", "NV83-C"}, {2703, "NV-W", "NV83-W"}, {2800, "NH", "NH83"}, {2900, "NJ", "NJ83"},
    {3001, "NM-E", "NM83-E"}, {3002, "NM-C", "NM83-C"}, {3003, "NM-W", "NM83-W"}, {3101, "NY-E", "NY83-E"},
    {3102, "NY-C", "NY83-C"}, {3103, "NY-W", "NY83-W"}, {3104, "NY-L", "NY83-L"}, {3200, "NC", "NC83"},
    {3301, "ND-N", "ND83-N"}, {3302, "ND-S", "ND83-S"}, {3401, "OH-N", "OH83-N"}, {3402, "OH-S", "OH83-S"},
    {3501, "OK-N", "OK83-N"}, {3502, "OK-S", "OK83-S"}, {3601, "OR-N", "OR83-N"}, {3602, "OR-S", "OR83-S"},
    {3701, "PA-N", "PA83-N"}, {3702, "PA-S", "PA83-S"}, {3800, "RI", "RI83"}, {3900, "SC", "SC83"},
    {4001, "SD-N", "SD83-N"}, {4002, "SD-S", "SD83-S"}, {4100, "TN", "TN83"}, {4201, "TX-N", "TX83-N"},
    {4202, "TX-NC", "TX83-NC"}, {4203, "TX-C", "TX83-C"}, {4204, "TX-SC", "TX83-SC"}, {4205, "TX-S", "TX83-S"},
    {4301, "UT-N", "UT83-N"}, {4302, "UT-C", "UT83-C"}, {4303, "UT-S", "UT83-S"}, {4400, "VT", "VT83"},
    {4501, "VA-N", "VA83-N"}, {4502, "VA-S", "VA83-S"}, {4601, "WA-N", "WA83-N"}, {4602, "WA-S", "WA83-S"},
    {4701, "WV-N", "WV83-N"}, {4702, "WV-S", "WV83-S"}, {4801, "WI-N", "WI83-N"}, {4802, "WI-C", "WI83-C"},
    {4803, "WI-S", "WI83-S"}, {4901, "WY-E", "WY83-E"}, {4902, "WY-EC", "WY83-EC"}, {4903, "WY-WC", "WY83-WC"},
    {4904, "WY-W", "WY83-W"}, {5001, "AK-1", "AK83-1"}, {5002, "AK-2", "AK83-2"}, {5003, "AK-3", "AK83-3"},
    {5004, "AK-4", "AK83-4"}, {5005, "AK-5", "AK83-5"}, {5006, "AK-6", "AK83-6"}, {5007, "AK-7", "AK83-7"},
    {5008, "AK-8", "AK83-8"}, {5009, "AK-9", "AK83-9"}, {5010, "AK-10", "AK83-10"}, {5101, "HI-1", "HI83-1"},
    {5102, "HI-2", "HI83-2"}, {5103, "HI-3", "HI83-3"}, {5104, "HI-4", "HI83-4"}, {5105, "HI-5", "HI83-5"},
    {5200, "PR", "PR83"},
};
// clang-format on
static_assert(std::size(kStatePlaneZones) == 129);

}  // namespace

// Counts six-degree strips eastward from 180 west. For example, -75 gives 105, then 105 / 6 = 17
// in integers, so zone 18. At 180 the remainder wraps to 0, which gives zone 1 again.
int CS_utmZoneFromLongitude(double longitude) {
    const double t = std::trunc(std::fmod(longitude + 180, 360));
    // The test comes before the cast because converting a NaN to int is undefined; an infinite or
    // NaN longitude ends here as 0.
    return std::isfinite(t) ? static_cast<int>(t) / 6 + 1 : 0;
}

int CS_utmZoneOf(double longitude, double latitude) {
    // Both ranges are half open. At latitude 60 and longitude 5 the plain rule would give 31, and
    // this gives 32; longitude 12 falls through to the plain rule and zone 33.
    if (latitude >= 56 && latitude < 64 && longitude >= 3 && longitude < 12) return 32;
    // Zones 32, 34 and 36 are not handed out here; their neighbours widen to meet at 9, 21 and 33
    // degrees.
    if (latitude >= 72 && longitude >= 0 && longitude < 42)
        return longitude < 9 ? 31 : longitude < 21 ? 33 : longitude < 33 ? 35 : 37;
    return CS_utmZoneFromLongitude(longitude);
}

// The projection code is tested first, so the meridian setter is not called on a system of another
// projection. A setter that refuses the zone ends in the same error.
int CS_utmZoneSet(cs_CoordsysSetup_& system, int zone) {
    if (system.code == ProjectionCode::Utm && CS_tmCentralMeridianSet(system, CS_utmZoneMeridian(zone) * kDegree))
        return 0;
    fail(Error::NotUtm, textOf(system.definition.key));
    return static_cast<int>(Error::NotUtm);
}

// The buffer is both input and output, and is replaced only on success. Text with a non-digit
// returns 1 with no error raised and stays as it was. Empty text passes the digit test and is
// refused by the length test.
int CS_statePlaneZoneKey(char text[kKeySize], int which) {
    const std::string_view given(text, strnlen(text, kKeySize));
    if (!std::ranges::all_of(given, CS_isDigit)) return 1;
    // The length limit also keeps std::stoi within the range of int. A leading zero is accepted:
    // "0101" finds zone 101.
    if (given.size() < 3 || given.size() > 4) return fail(Error::StatePlaneZone, given);
    const int zone = std::stoi(std::string(given));
    const auto row = std::ranges::find(kStatePlaneZones, zone, &StatePlaneZone::zone);
    if (zone < 101 || zone > 5200 || row == std::end(kStatePlaneZones)) return fail(Error::StatePlaneZone, given);
    const char* key = which == 0 ? row->key : row->key83;
    if (!*key) return fail(Error::StatePlaneZone, given);
    // The view `given` looks into this same buffer, so it must not be used after the copy.
    CS_strCopyBounded(text, key, kKeySize);
    return 0;
}
