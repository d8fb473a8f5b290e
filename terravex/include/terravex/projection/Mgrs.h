// Military Grid Reference System text on one ellipsoid, by way of the UTM zones between 80 south and 84 north and the
// polar stereographic caps beyond. A context is read-only once made, so threads may share it.
#pragma once

#include <terravex/projection/Zones.h>

#include <memory>
#include <string_view>

struct cs_MgrsContext_;

struct MgrsReleaser {
    void operator()(cs_MgrsContext_* context) const;
};
using MgrsContextPtr = std::unique_ptr<cs_MgrsContext_, MgrsReleaser>;

// `isAlternative` selects the alternative lettering of the 100 km rows. Null, with error 104 or the dictionary's own,
// on failure.
MgrsContextPtr CS_mgrsCreate(double equatorialRadius, double e2, bool isAlternative);
MgrsContextPtr CS_mgrsCreateFromEllipsoid(std::string_view ellipsoid, bool isAlternative);
MgrsContextPtr CS_mgrsCreateFromDatum(std::string_view datum, bool isAlternative);
void CS_mgrsRelease(cs_MgrsContext_* context);

// Zone numbers: 1 to 60 UTM north, -1 to -60 UTM south, 61 and -61 the polar caps, 0 a failure.
int CS_utmUpsFromGeographic(const cs_MgrsContext_& context, double xy[2], const double ll[2]);
int CS_utmUpsToGeographic(const cs_MgrsContext_& context, double ll[2], const double xy[2], int zone);

// The text of a point with `precision` digits a coordinate (0 to 5, cut, not rounded), cut to the buffer. 0, or -1
// with the error posted.
int CS_mgrsFromGeographic(const cs_MgrsContext_& context, char* text, int size, const double ll[2], int precision);
int CS_mgrsFormat(const cs_MgrsContext_& context, char* text, int size, const double ll[2], const double xy[2],
                  int precision);

// Where in the square that the text names the point is taken.
enum class SquarePosition : std::int16_t {
    Centre = 1,
    SouthWest,
    West,
    NorthWest,
    North,
    NorthEast,
    East,
    SouthEast,
    South,
};

// 0; 1, with error 353, when the point lies in another zone than the text's, which it is all the same; -1 with the
// error posted.
int CS_mgrsParse(const cs_MgrsContext_& context, double ll[2], std::string_view text, int position);
inline int CS_mgrsToGeographic(const cs_MgrsContext_& context, double ll[2], std::string_view text) {
    return CS_mgrsParse(context, ll, text, static_cast<int>(SquarePosition::Centre));
}
