/*
 * Turns geographic positions into military grid references and back, by way of UTM between
 * latitudes 80 south and 84 north and of polar stereographic caps beyond. A context holds the
 * prepared projections for one ellipsoid, and the conversions only read it. Writing goes from
 * longitude and latitude to grid metres and a signed zone, then to letters and digits. Reading
 * strips blanks, branches on the first character, rebuilds the corner of the square and inverts
 * the projection. A zone carries its hemisphere in its sign, and 61 and -61 stand for the caps.
 */
#include <terravex/dictionary/Defaults.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/projection/Mgrs.h>
#include <terravex/support/Error.h>
#include <terravex/support/Memory.h>
#include <terravex/support/Text.h>

#include <cstdio>
#include <cstring>

#include "projection/azimuthal/PolarStereographic.h"
#include "projection/cylindrical/TransverseMercator.h"

// Both UTM records have central meridian 0 and differ in their false northing. utmZone copies one
// and sets the zone's meridian there, so one context serves all 60 zones.
struct cs_MgrsContext_ {
    bool isAlternative;
    double a, e2;
    cs_TmParams_ utmNorth, utmSouth;
    cs_PstroParams_ upsNorth, upsSouth;
};

namespace {

constexpr double kUpsScale = 0.994, kUpsFalseOrigin = 2000000;
constexpr double kUtmMaxX = 1.5e6;
// Metres: the side of a lettered square, and the northings after which the row letters repeat.
constexpr long long kSquareSide = 100000, kNorthingCycle = 2000000;

constexpr std::string_view kBands = "CDEFGHJKLMNPQRSTUVWX";
// The first twelve columns go with cap letter A, the last twelve with B. J, K, L, P, Q and R stand
// in both halves, so a column can only be found together with its cap letter. Index 12 is the
// square that starts at 2,000,000 m.
constexpr std::string_view kSouthColumns = "JKLPQRSTUXYZABCFGHJKLPQR", kSouthRows = "ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::string_view kNorthColumns = "RSTUXYZABCFGHJ", kNorthRows = "ABCDEFGHJKLMNP";
constexpr std::string_view kColumns[] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
// Picked by the parity of the zone: odd zones start with A at northing 0, even ones with F. Twenty
// letters of 100 km fill the 2,000 km cycle.
constexpr std::string_view kRows[] = {"ABCDEFGHJKLMNPQRSTUV", "FGHJKLMNPQRSTUVABCDE"};
constexpr std::string_view kAlternativeRows[] = {"LMNPQRSTUVABCDEFGHJK", "RSTUVABCDEFGHJKLMNPQ"};
constexpr double kHalfSquare[] = {50000, 5000, 500, 50, 5, 0.5};
constexpr double kPowerOfTen[] = {1, 10, 100, 1000, 10000, 100000};
// Positions 1 to 9 in units of half a side, x to the east: the centre first, then clockwise from
// the south-west corner, (-1, -1), to the middle of the south side, (0, -1).
constexpr Xy kPositionOffset[] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

cs_TmParams_ utmOf(double a, double e2, double falseNorthing) {
    cs_TmParams_ tm(Frame{0, {kUtmFalseEasting, falseNorthing}, 0}, Spheroid{a, std::sqrt(e2), e2}, 0,
                    kUtmScaleReduction, 1);
    tm.maxX = kUtmMaxX;
    return tm;
}

cs_PstroParams_ upsOf(double a, double e2, Pole pole) {
    return CS_pstroParamsOf(a, std::sqrt(e2), pole, kUpsScale, 1, Frame{0, {kUpsFalseOrigin, kUpsFalseOrigin}, 0});
}

// The record of a UTM zone, from the context's, which stays as it is.
cs_TmParams_ utmZone(const cs_MgrsContext_& context, int zone) {
    cs_TmParams_ tm = zone < 0 ? context.utmSouth : context.utmNorth;
    tm.frame.lambda0 = CS_utmZoneMeridian(std::abs(zone)) * kDegree;
    return tm;
}

bool isGeographic(const double ll[2]) { return std::fabs(ll[0]) <= 180 && std::fabs(ll[1]) <= 90; }

// The 0 is the failure value of CS_utmUpsFromGeographic; CS_mgrsFormat discards it and returns -1
// instead.
int failAt(const double ll[2], Error error) {
    CS_errorPositionSet(ll[0], ll[1]);
    CS_postError(error);
    return 0;
}

// The position of a letter in the part of a table where it may stand; the terminator is no letter.
std::optional<int> letterIndex(std::string_view table, char letter, std::size_t first = 0, std::size_t count = 99) {
    const std::size_t at = table.substr(first, count).find(letter);
    if (letter == '\0' || at == std::string_view::npos) return std::nullopt;
    // Counted from the start of the whole table, not of the part: J after cap letter B is found at
    // 6 in the second half and comes back as 18.
    return static_cast<int>(first + at);
}

struct GridDigits {
    double east, north, half;  // metres within the square, and half its side
};

std::optional<GridDigits> digitsOf(std::string_view text, std::string_view all) {
    // The first half of the digits is the easting, the rest the northing. For 1234, k is 2 and the
    // unit 1,000 m, which gives 12,000 east, 34,000 north and a half side of 500. No digits at all
    // mean the whole lettered square.
    const std::size_t n = text.size(), k = n / 2;
    if (n % 2) return fail(Error::MgrsOddDigits, all), std::nullopt;
    if (k >= 6) return fail(Error::MgrsTooManyDigits, all), std::nullopt;
    if (!std::ranges::all_of(text, CS_isDigit)) return fail(Error::MgrsNonDigit, all), std::nullopt;
    double east = 0, north = 0;
    for (std::size_t i = 0; i < k; ++i) {
        east = 10 * east + (text[i] - '0');
        north = 10 * north + (text[k + i] - '0');
    }
    const double unit = kPowerOfTen[5 - k];
    return GridDigits{east * unit, north * unit, kHalfSquare[k]};
}

// Needs a position from 1 to 9, which CS_mgrsParse has checked. With a half side of 500, position
// 1 adds 500 both ways and position 6 adds 1,000.
Xy placeInSquare(double x, double y, const GridDigits& digits, int position) {
    const Xy offset = kPositionOffset[position - 1];
    return {x + digits.east + digits.half * (1 + offset.x), y + digits.north + digits.half * (1 + offset.y)};
}

int parsePolar(const cs_MgrsContext_& context, double ll[2], std::string_view text, int position) {
    const bool isSouth = text[0] == 'A' || text[0] == 'B';
    const char column = text.size() > 1 ? text[1] : '\0', row = text.size() > 2 ? text[2] : '\0';
    const std::optional<int> col =
        isSouth ? letterIndex(kSouthColumns, column, text[0] == 'A' ? 0 : 12, 12) : letterIndex(kNorthColumns, column);
    const std::optional<int> line = letterIndex(isSouth ? kSouthRows : kNorthRows, row);
    if (!col || !line) return fail(Error::MgrsPolarSquare, text);
    const std::optional<GridDigits> digits = digitsOf(text.substr(std::min<std::size_t>(3, text.size())), text);
    if (!digits) return -1;
    const int shift = isSouth ? 12 : 7;
    const Xy xy =
        placeInSquare(static_cast<double>((*col - shift) * kSquareSide) + kUpsFalseOrigin,
                      static_cast<double>((*line - shift) * kSquareSide) + kUpsFalseOrigin, *digits, position);
    const double grid[] = {xy.x, xy.y};
    CS_pstroInverse(isSouth ? context.upsSouth : context.upsNorth, ll, grid);
    return 0;
}

// The row letters repeat every 2000 km: the band, between two latitudes, says which repetition is meant.
double northingOfRow(const cs_TmParams_& tm, int row, double south, double north) {
    double middle[] = {tm.frame.lambda0 * kRadian, (south + north) / 2}, middleXy[2];
    CS_tmForward(tm, middleXy, middle);
    const double cycle = kNorthingCycle, side = kSquareSide, y = row * side;
    // Takes the cycle that brings the middle of the row's square nearest to the middle of the
    // band. With the band's middle at 5,760,000 and row 14, (5,760,000 - 1,450,000) / 2,000,000 is
    // 2.155, rounded to 2, so the row starts at 5,400,000.
    return y + cycle * std::round((middleXy[1] - (y + side / 2)) / cycle);
}

// A square belongs to the band when some of it lies there; one whose corners are all off the map is not judged.
bool missesTheBand(const cs_TmParams_& tm, Xy southWest, double side, double south, double north) {
    const auto [x0, y0] = southWest;
    int southOfBand = 0, northOfBand = 0, seen = 0;
    for (const Xy corner : {Xy{x0, y0}, Xy{x0 + side, y0}, Xy{x0, y0 + side}, Xy{x0 + side, y0 + side}}) {
        double at[2];
        const double cornerXy[] = {corner.x, corner.y};
        if (CS_tmInverse(tm, at, cornerXy) != kInside) continue;
        ++seen;
        southOfBand += at[1] < south;
        northOfBand += at[1] >= north;
    }
    return seen > 0 && (southOfBand == seen || northOfBand == seen);
}

// The caller has made sure that the text starts with a digit. The result 1 still comes with a
// position, one that lies in another zone than the one written. When the band test fails, ll has
// already been overwritten.
int parseUtm(const cs_MgrsContext_& context, double ll[2], std::string_view text, int position) {
    const std::size_t zoneDigits = text.size() > 1 && CS_isDigit(text[1]) ? 2 : 1;
    const int zone = zoneDigits == 2 ? 10 * (text[0] - '0') + (text[1] - '0') : text[0] - '0';
    if (zone < 1 || zone > 60) return fail(Error::MgrsZoneText, text);
    const auto letterAt = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const char band = letterAt(zoneDigits);
    if (band == 'X' && (zone == 32 || zone == 34 || zone == 36)) return fail(Error::MgrsAbsentZone, text);
    const std::optional<int> bandIndex = letterIndex(kBands, band);
    if (!bandIndex) return fail(Error::MgrsBand, text);
    const double south = 8.0 * *bandIndex - 80, north = south + (band == 'X' ? 12 : 8);
    const int set = (zone - 1) % 6;
    const std::optional<int> col = letterIndex(kColumns[set % 3], letterAt(zoneDigits + 1));
    if (!col) return fail(Error::MgrsEastingLetter, text);
    const std::optional<int> row =
        letterIndex((context.isAlternative ? kAlternativeRows : kRows)[set % 2], letterAt(zoneDigits + 2));
    if (!row) return fail(Error::MgrsNorthingLetter, text);
    const std::optional<GridDigits> digits = digitsOf(text.substr(std::min(zoneDigits + 3, text.size())), text);
    if (!digits) return -1;
    const int signedZone = south < 0 ? -zone : zone;
    const cs_TmParams_ tm = utmZone(context, signedZone);
    // Column letters start at easting 100,000, hence the + 1: in 31UDQ, D has index 3 and starts
    // at 400,000.
    const Xy corner{static_cast<double>((*col + 1) * kSquareSide), northingOfRow(tm, *row, south, north)};
    const Xy xy = placeInSquare(corner.x, corner.y, *digits, position);
    const double grid[] = {xy.x, xy.y};
    if (CS_utmUpsToGeographic(context, ll, grid, signedZone) != 0) return fail(Error::MgrsDomain, text);
    // The band is judged by the whole square that the digits name, so the choice of position does
    // not affect the verdict.
    const Xy southWest{corner.x + digits->east, corner.y + digits->north};
    if (missesTheBand(tm, southWest, 2 * digits->half, south, north)) return fail(Error::MgrsInconsistent, text);
    const int found = CS_utmZoneOf(ll[0], ll[1]) * (ll[1] < 0 ? -1 : 1);
    if (found == signedZone) return 0;
    CS_postError(Error::MgrsOtherZone);
    return 1;
}

}  // namespace

void MgrsReleaser::operator()(cs_MgrsContext_* context) const { CS_mgrsRelease(context); }

void CS_mgrsRelease(cs_MgrsContext_* context) {
    if (!context) return;
    // The object was built in place in a block from CS_memAlloc, so destroying and freeing are
    // separate steps, in this order.
    std::destroy_at(context);
    CS_memFree(context);
}

MgrsContextPtr CS_mgrsCreate(double equatorialRadius, double e2, bool isAlternative) {
    void* block = CS_memAlloc(sizeof(cs_MgrsContext_));
    if (!block) return fail(Error::NoMemory);
    return MgrsContextPtr(std::construct_at(
        static_cast<cs_MgrsContext_*>(block),
        cs_MgrsContext_{isAlternative, equatorialRadius, e2, utmOf(equatorialRadius, e2, 0),
                        utmOf(equatorialRadius, e2, kUtmSouthFalseNorthing), upsOf(equatorialRadius, e2, Pole::North),
                        upsOf(equatorialRadius, e2, Pole::South)}));
}

MgrsContextPtr CS_mgrsCreateFromEllipsoid(std::string_view ellipsoid, bool isAlternative) {
    const Owned<cs_Eldef_> definition = CS_elDictGet(ellipsoid);
    if (!definition) return nullptr;
    return CS_mgrsCreate(definition->equatorialRadius, square(definition->eccentricity), isAlternative);
}

MgrsContextPtr CS_mgrsCreateFromDatum(std::string_view datum, bool isAlternative) {
    const Owned<cs_Dtdef_> definition = CS_dtDictGet(datum);
    if (!definition) return nullptr;
    cs_Dtdef_ own = *definition;
    CS_bracketNameToDefault(DefaultKind::Ellipsoid, own.ellipsoid);
    return CS_mgrsCreateFromEllipsoid(textOf(own.ellipsoid), isAlternative);
}

// Returns 1 to 60 for a northern zone, the negative number for a southern one, 61 or -61 for the
// caps and 0 on failure. Latitudes of exactly -80 and 84 still go to UTM.
int CS_utmUpsFromGeographic(const cs_MgrsContext_& context, double xy[2], const double ll[2]) {
    if (!isGeographic(ll)) return failAt(ll, Error::MgrsPosition);
    // The poles themselves are part of the caps.
    const auto polar = [&](const cs_PstroParams_& ups, int zone) {
        const int status = CS_pstroForward(ups, xy, ll);
        return status == kInside || status == kOutsideRange ? zone : failAt(ll, Error::MgrsPosition);
    };
    if (ll[1] < -80) return polar(context.upsSouth, -61);
    if (ll[1] > 84) return polar(context.upsNorth, 61);
    const int zone = CS_utmZoneOf(ll[0], ll[1]) * (ll[1] < 0 ? -1 : 1);
    return CS_tmForward(utmZone(context, zone), xy, ll) == kInside ? zone : failAt(ll, Error::MgrsPosition);
}

int CS_utmUpsToGeographic(const cs_MgrsContext_& context, double ll[2], const double xy[2], int zone) {
    if (zone == 0 || zone < -61 || zone > 61) return fail(Error::MgrsZoneNumber);
    int status;
    if (std::abs(zone) == 61) {
        status = CS_pstroInverse(zone < 0 ? context.upsSouth : context.upsNorth, ll, xy);
        if (status == kOutsideRange) status = kInside;
    } else {
        status = CS_tmInverse(utmZone(context, zone), ll, xy);
    }
    return status == kInside ? 0 : fail(Error::MgrsInverse);
}

int CS_mgrsFromGeographic(const cs_MgrsContext_& context, char* text, int size, const double ll[2], int precision) {
    double xy[2];
    if (CS_utmUpsFromGeographic(context, xy, ll) == 0) {
        if (size > 0) *text = '\0';
        return -1;
    }
    return CS_mgrsFormat(context, text, size, ll, xy, precision);
}

// Zone, band and cap come from ll, the square and digits from xy, so both must describe the same
// point. Digits are cut, never rounded, because a reference names the square that holds the point:
// 48251 at precision 2 gives 48. The longest result takes 16 characters with its terminator.
int CS_mgrsFormat(const cs_MgrsContext_& context, char* text, int size, const double ll[2], const double xy[2],
                  int precision) {
    if (size < 1) return -1;
    *text = '\0';
    if (!isGeographic(ll)) return failAt(ll, Error::MgrsPosition), -1;
    precision = std::clamp(precision, 0, 5);
    // Written so that a NaN fails too; converting it or a huge value to long long would be
    // undefined.
    if (!(std::fabs(xy[0]) < 1e9 && std::fabs(xy[1]) < 1e9)) return fail(Error::MgrsGridPoint);
    const auto easting = static_cast<long long>(std::trunc(xy[0])),
               northing = static_cast<long long>(std::trunc(xy[1]));
    char head[8];
    const bool isSouthCap = ll[1] < -80;
    const bool isNorthCap = ll[1] > 84;
    if (isSouthCap || isNorthCap) {
        // Where index 0 of the letter tables starts, in squares: 20 - 12 = 8 in the south and 20 -
        // 7 = 13 in the north, matching the shift in parsePolar.
        const long long shift = isSouthCap ? 8 : 13, count = isSouthCap ? 24 : 14;
        const long long col = easting / kSquareSide - shift, row = northing / kSquareSide - shift;
        if (col < 0 || col >= count || row < 0 || row >= count) return fail(Error::MgrsGridPoint);
        const bool isWest = easting < kUpsFalseOrigin;
        const char cap = isSouthCap ? (isWest ? 'A' : 'B') : (isWest ? 'Y' : 'Z');
        const std::string_view columns = isSouthCap ? kSouthColumns : kNorthColumns;
        const std::string_view rows = isSouthCap ? kSouthRows : kNorthRows;
        std::snprintf(head, sizeof head, "%c%c%c", cap, columns[col], rows[row]);
    } else {
        const int zone = CS_utmZoneOf(ll[0], ll[1]), set = (zone - 1) % 6;
        // X needs its own test because it is 12 degrees high: latitude 82 would give 162 / 8 = 20,
        // one past the last letter. Latitude 52.3 gives 132 / 8 = 16, which is U.
        const char band = ll[1] >= 72 ? 'X' : kBands[static_cast<int>(std::trunc(ll[1] + 80)) / 8];
        const long long col = easting % kNorthingCycle / kSquareSide - 1, row = northing % kNorthingCycle / kSquareSide;
        if (col < 0 || col > 7 || row < 0 || row > 19) return fail(Error::MgrsGridPoint);
        const std::string_view rows = (context.isAlternative ? kAlternativeRows : kRows)[set % 2];
        std::snprintf(head, sizeof head, "%02d%c%c%c", zone, band, kColumns[set % 3][col], rows[row]);
    }
    char digits[2][8];
    std::snprintf(digits[0], sizeof digits[0], "%05lld", std::llabs(easting % kSquareSide));
    std::snprintf(digits[1], sizeof digits[1], "%05lld", std::llabs(northing % kSquareSide));
    std::snprintf(text, static_cast<std::size_t>(size), "%s%.*s%.*s", head, precision, digits[0], precision, digits[1]);
    return 0;
}

int CS_mgrsParse(const cs_MgrsContext_& context, double ll[2], std::string_view given, int position) {
    if (position < 1 || position > 9) return fail(Error::MgrsSquarePosition);
    char own[64];
    std::size_t length = 0;
    // Blanks may stand anywhere. At most 63 characters are kept, still far more than the 15 of the
    // longest valid reference, so a text cut here fails later on.
    for (const char c : given)
        if (c != ' ' && c != '\t' && length < sizeof own - 1) own[length++] = c;
    const std::string_view text(own, length);
    if (text.empty()) return fail(Error::MgrsZoneText, text);
    if (text[0] == 'A' || text[0] == 'B' || text[0] == 'Y' || text[0] == 'Z')
        return parsePolar(context, ll, text, position);
    if (CS_isDigit(text[0])) return parseUtm(context, ll, text, position);
    return fail(Error::MgrsZoneText, text);
}
