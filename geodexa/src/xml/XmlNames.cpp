/*
 * Translates between the engine's codes and the names of the XML dictionary format, in both
 * directions, with one constant table for each kind of code. The public functions at the end pick
 * the table and, for a look-up by code, the answer for a miss; the scanning is done by nameOf and
 * codeOf. Both walk a table from its top and stop at the first match, so the order of rows matters
 * only where two share a code or a name. Nothing here changes at run time, and no call depends on
 * an earlier one. Only projectionMethodName needs a step outside the tables, since it starts from
 * a projection key.
 */
#include "xml/XmlNames.h"

#include <geodexa/Helper.h>

#include <algorithm>

#include "module/Text.h"
#include "xml/XmlElements.h"

namespace Geodexa::xml {
namespace {

// One shape of row for the three kinds of code, so that the two scans are written once. A new row
// needs no count to be adjusted, because the scans take the length from the type of the table.
template <class Code>
struct NameRow {
    Code code;
    // Views a string literal, so a name returned from a row needs no owner and stays valid while
    // this module is loaded.
    std::string_view name;
};

// Oblique Mercator has no projection of the engine; its name is read all the same.
constexpr auto kObliqueMercator = static_cast<ProjectionCode>(5);

// The spellings "Ekert" and "Sterographic" are those of stored documents.
// clang-format off
constexpr NameRow<ProjectionCode> ProjectionMethodNames[] = {
    {kProjectionAe, "Albers Equal Area"},
    {kProjectionAzmedElev, "Lambert Azimuthal Equidistant, Elevated Ellipsoid"},
    {kProjectionAzmea, "Lambert Azimuthal Equal Area"},
    {kProjectionAzmed, "Lambert Azimuthal Equidistant"},
    {kProjectionBipolar, "Bipolar Oblique Conformal Conic"},
    {kProjectionBonne, "Bonne"},
    {kProjectionCassini, "Cassini-Soldner"},
    {kProjectionEckert4, "Ekert Pseudocylindrical, Number IV"},
    {kProjectionEckert6, "Ekert Pseudocylindrical, Number VI"},
    {kProjectionEdcnc, "Equidistant Conic"},
    {kProjectionEdcyl, "Equidistant Cylindrical"},
    {kProjectionGaussk, "Gauss Kruger"},
    {kProjectionGnomonic, "Gnomonic"},
    {kProjectionGoode, "Goode Homolosine"},
    {kProjectionHom1uv, "Unrectified Hotine Oblique Mercator"},
    {kProjectionHom1xy, "Hotine Oblique Mercator (variant A)"},
    {kProjectionHom2uv, "Unrectified Hotine Oblique Mercator, Two Point Form"},
    {kProjectionHom2xy, "Rectified Skew Orthomorphic, Two Point Form"},
    {kProjectionKrovak, "Krovak"},
    {kProjectionKrovak95, "Krovak Oblique Conformal Conic/95 Adjustment"},
    {kProjectionLl, "Latitude, Longitude"},
    {kProjectionLm1sp, "Lambert Conic Conformal (1SP)"},
    {kProjectionLm, "Lambert Conic Conformal (2SP)"},
    {kProjectionLmblgn, "Lambert Conic Conformal (2SP Belgium)"},
    {kProjectionLmtan, "Lambert Tangential Conformal Conic"},
    {kProjectionMiller, "Miller Cylindrical"},
    {kProjectionLmMndot, "Lambert Conformal Conic, Minnesota DOT Variation"},
    {kProjectionTmMndot, "Transverse Mercator, Minnesota DOT Variation"},
    {kProjectionModpc, "Lallemand IMW Modified Polyconic"},
    {kProjectionMollweid, "Mollweide"},
    {kProjectionMrcat, "Mercator (variant B)"},
    {kProjectionMrcatk, "Mercator (variant A)"},
    {kProjectionMstero, "Modified Stereographic"},
    {kProjectionNeacyl, "Normal Aspect, Equal Area Cylindrical"},
    {kProjectionNerth, "Non-georeferenced"},
    {kProjectionNzealand, "New Zealand Map Grid"},
    {kObliqueMercator, "Oblique Mercator"},
    {kProjectionObqcyl, "Oblique Cylindrical"},
    {kProjectionOrtho, "Orthographic"},
    {kProjectionOstn02, "Ordnance Survey National Grid Transformation of 2002"},
    {kProjectionOstn97, "Ordnance Survey National Grid Transformation of 1997"},
    {kProjectionOstero, "Oblique Stereographic"},
    {kProjectionPlycn, "American Polyconic"},
    {kProjectionPstero, "Polar Stereographic (variant A)"},
    {kProjectionPsterosl, "Polar Stereographic (variant B)"},
    {kProjectionRskew, "Hotine Oblique Mercator (variant B)"},
    {kProjectionRskewc, "Rectified Skew Orthomorphic, False Origin and Azimuth at Center"},
    {kProjectionRskewo, "Rectified Skew Orthomorphic, Skew Azimuth at Rectified Origin"},
    {kProjectionRobinson, "Robinson Cylindrical"},
    {kProjectionSinus, "Sinusoidal"},
    {kProjectionSotm, "Transverse Mercator (South Orientated)"},
    {kProjectionOsterous, "Oblique Sterographic, per Snyder"},
    {kProjectionSwiss, "Swiss Oblique Cylindrical"},
    {kProjectionSystm34, "Danish System 34 (pre-1999)"},
    {kProjectionSystm3499, "Danish System 34 (1999)"},
    {kProjectionTeacyl, "Transverse Aspect, Equal Area Cylindrical"},
    {kProjectionTm, "Transverse Mercator"},
    {kProjectionTmaf, "Transverse Mercator with Affine Post Process"},
    {kProjectionTrmrkrg, "Transverse Mercator, Kruger Formulation"},
    {kProjectionTmSnyder, "Transverse Mercator per J. P. Snyder"},
    {kProjectionVdgrntn, "Van Der Grinten"},
    {kProjectionLmWccs, "Lambert Conformal Conic, Wisconsin County Variation"},
    {kProjectionTmWccs, "Transverse Mercator, Wisconsin County Variation"},
    {kProjectionUtm, "Transverse Mercator Zoned Grid System"},
    {kProjectionWinkel, "Winkel-Tripel, variable standard latitude"},
    {kProjectionNerthSrt, "Non-georeferenced with scale and rotation"},
    {kProjectionLmaf, "Lambert Conformal Conic (2SP) with Affine Post Process"},
    {kProjectionSystm3401, "Danish System 34 (2001)"},
    {kProjectionEdcylE, "Equidistant Cylindrical Projection (Ellipsoidal or Spherical)"},
    {kProjectionPcarree, "Plate Carree / Simple Cylindrical"},
    {kProjectionMrcatPv, "Popular Visualisation Pseudo Mercator"},
    {kProjectionLmMich, "Lambert Conic Conformal (2SP Michigan)"},
};

// "OST97" is the spelling of stored documents.
constexpr NameRow<GridFormat> GridMethodNames[] = {
    {GridFormat::Ntv1, "NTv1"},
    {GridFormat::Ntv2, "NTv2"},
    {GridFormat::Nadcon, "NADCON"},
    {GridFormat::French, "France geocentric interpolation"},
    {GridFormat::Japanese, "Japanese Grid Mesh Interpolation"},
    {GridFormat::Ats77, "Maritime Provinces polynomial interpolation"},
    {GridFormat::Ostn97, "OST97"},
    {GridFormat::Ostn02, "Ordnance Survey National Transformation"},
    {GridFormat::Ostn15, "OSTN15"},
    {GridFormat::Geocon, "GEOCON"},
};

// Kept out of the table because it names no format. Read back, it matches no row and so gives
// format 0, the same as an unknown name.
constexpr std::string_view kGridFileUnspecified = "Grid file unspecified";

// Abridged Molodensky has no method of the engine; its name is read all the same.
constexpr auto kAbridgedMolodensky = static_cast<GxMethod>(0x2003);

// Null has a row of its own, so a transformation that changes nothing is written with a name and
// differs from a method that has none.
constexpr NameRow<GxMethod> TransformationMethodNames[] = {
    {GxMethod::Null, "Null transformation (no coordinate change)"},
    {GxMethod::Wgs72, "WGS 72 to WGS 84"},
    {GxMethod::Molodensky, "Molodensky"},
    {kAbridgedMolodensky, "Abridged Molodensky"},
    {GxMethod::Geocentric, "Geocentric translations (geog2D domain)"},
    {GxMethod::BursaWolf, "Position Vector transformation (geog2D domain)"},
    {GxMethod::BursaFrame, "Coordinate Frame Rotation (geog2D domain)"},
    {GxMethod::MolodenskyBadekas, "Molodensky-Badekas (geog2D domain)"},
    {GxMethod::ThreeParameter, "Three Parameter Transformation"},
    {GxMethod::FourParameter, "Four Parameter Transformation"},
    {GxMethod::SixParameter, "Six Parameter Transformation"},
    {GxMethod::SevenParameter, "Seven Parameter Transformation"},
    {GxMethod::MultipleRegression, "Multiple Regression"},
    {GxMethod::Polynomial, "General Polynomial Transformation"},
};
// clang-format on

template <class Code, std::size_t N>
std::string_view nameOf(const NameRow<Code> (&table)[N], Code code, std::string_view unknown) {
    // The table is in no sorted order, so the scan is linear; a binary search would miss rows.
    const auto* row = std::find_if(std::begin(table), std::end(table), [&](const auto& r) { return r.code == code; });
    return row == std::end(table) ? unknown : row->name;
}

// The reverse of nameOf. It has no parameter for the answer to a miss, so a caller can tell an
// unknown name only by the value 0.
template <class Code, std::size_t N>
Code codeOf(const NameRow<Code> (&table)[N], std::string_view name) {
    // Case is ignored but spelling is not: "ntv2" finds the row "NTv2", while "Eckert" in place of
    // the stored "Ekert" finds nothing.
    const auto* row =
        std::find_if(std::begin(table), std::end(table), [&](const auto& r) { return equalsNoCase(r.name, name); });
    // Zero is made directly and not looked up, so it is returned whether or not the table has a
    // row for it.
    return row == std::end(table) ? Code{0} : row->code;
}

}  // namespace

// Goes from key to code through the helper, then from code to name through the table. The result
// is empty in two cases, a key that the helper does not accept and a code without a row, and the
// caller cannot tell them apart.
std::string_view projectionMethodName(std::string_view projectionKey) {
    ProjectionCode code = kProjectionNone;
    // An empty view made this way has a null data pointer, so test it with empty() before passing
    // data() on as a C string.
    if (Helper::getProjectionCode(widened(projectionKey), code) != eOk) return {};
    return nameOf(ProjectionMethodNames, code, {});
}

// Not the exact reverse of projectionMethodName: that one takes a key, this one gives a number.
// "Oblique Mercator" gives 5 from its cast constant, and a name without a row gives 0.
std::uint32_t projectionCodeOfMethodName(std::string_view name) {
    return static_cast<std::uint32_t>(codeOf(ProjectionMethodNames, name));
}

// Never empty, unlike the other two look-ups by code: Ostn97 gives "OST97", and a format without a
// row gives the "unspecified" text.
std::string_view gridMethodName(GridFormat format) { return nameOf(GridMethodNames, format, kGridFileUnspecified); }

// Only the spelling in the table is read: "ost97" gives Ostn97, but "OSTN97" has no row and gives
// 0.
GridFormat gridFormatOfMethodName(std::string_view name) { return codeOf(GridMethodNames, name); }

// The caller must handle an empty name, as there is no text here that stands for an unknown
// method.
std::string_view transformationMethodName(GxMethod method) { return nameOf(TransformationMethodNames, method, {}); }

// "abridged molodensky" gives 0x2003, a value that the caller must be ready for although the
// engine has no such method.
GxMethod transformationMethodOfName(std::string_view name) { return codeOf(TransformationMethodNames, name); }

}  // namespace Geodexa::xml
