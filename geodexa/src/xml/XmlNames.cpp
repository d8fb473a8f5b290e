#include "xml/XmlNames.h"

#include <geodexa/Helper.h>

#include <algorithm>

#include "module/Text.h"
#include "xml/XmlElements.h"

namespace Geodexa::xml {
namespace {

template <class Code>
struct NameRow {
    Code code;
    std::string_view name;
};

// The spellings "Ekert" and "Sterographic" are those of stored documents.
// clang-format off
constexpr NameRow<std::uint32_t> ProjectionMethodNames[] = {
    {4, "Albers Equal Area"},
    {59, "Lambert Azimuthal Equidistant, Elevated Ellipsoid"},
    {11, "Lambert Azimuthal Equal Area"},
    {7, "Lambert Azimuthal Equidistant"},
    {31, "Bipolar Oblique Conformal Conic"},
    {24, "Bonne"},
    {22, "Cassini-Soldner"},
    {25, "Ekert Pseudocylindrical, Number IV"},
    {26, "Ekert Pseudocylindrical, Number VI"},
    {12, "Equidistant Conic"},
    {20, "Equidistant Cylindrical"},
    {46, "Gauss Kruger"},
    {19, "Gnomonic"},
    {28, "Goode Homolosine"},
    {1281, "Unrectified Hotine Oblique Mercator"},
    {1282, "Hotine Oblique Mercator (variant A)"},
    {1283, "Unrectified Hotine Oblique Mercator, Two Point Form"},
    {1284, "Rectified Skew Orthomorphic, Two Point Form"},
    {47, "Krovak"},
    {51, "Krovak Oblique Conformal Conic/95 Adjustment"},
    {1, "Latitude, Longitude"},
    {36, "Lambert Conic Conformal (1SP)"},
    {37, "Lambert Conic Conformal (2SP)"},
    {38, "Lambert Conic Conformal (2SP Belgium)"},
    {8, "Lambert Tangential Conformal Conic"},
    {13, "Miller Cylindrical"},
    {41, "Lambert Conformal Conic, Minnesota DOT Variation"},
    {42, "Transverse Mercator, Minnesota DOT Variation"},
    {10, "Lallemand IMW Modified Polyconic"},
    {27, "Mollweide"},
    {6, "Mercator (variant B)"},
    {49, "Mercator (variant A)"},
    {15, "Modified Stereographic"},
    {29, "Normal Aspect, Equal Area Cylindrical"},
    {55, "Non-georeferenced"},
    {16, "New Zealand Map Grid"},
    {5, "Oblique Mercator"},
    {56, "Oblique Cylindrical"},
    {18, "Orthographic"},
    {60, "Ordnance Survey National Grid Transformation of 2002"},
    {58, "Ordnance Survey National Grid Transformation of 1997"},
    {34, "Oblique Stereographic"},
    {9, "American Polyconic"},
    {33, "Polar Stereographic (variant A)"},
    {53, "Polar Stereographic (variant B)"},
    {1285, "Hotine Oblique Mercator (variant B)"},
    {1286, "Rectified Skew Orthomorphic, False Origin and Azimuth at Center"},
    {1287, "Rectified Skew Orthomorphic, Skew Azimuth at Rectified Origin"},
    {23, "Robinson Cylindrical"},
    {17, "Sinusoidal"},
    {43, "Transverse Mercator (South Orientated)"},
    {35, "Oblique Sterographic, per Snyder"},
    {32, "Swiss Oblique Cylindrical"},
    {57, "Danish System 34 (pre-1999)"},
    {61, "Danish System 34 (1999)"},
    {30, "Transverse Aspect, Equal Area Cylindrical"},
    {3, "Transverse Mercator"},
    {54, "Transverse Mercator with Affine Post Process"},
    {62, "Transverse Mercator, Kruger Formulation"},
    {45, "Transverse Mercator per J. P. Snyder"},
    {21, "Van Der Grinten"},
    {39, "Lambert Conformal Conic, Wisconsin County Variation"},
    {40, "Transverse Mercator, Wisconsin County Variation"},
    {44, "Transverse Mercator Zoned Grid System"},
    {63, "Winkel-Tripel, variable standard latitude"},
    {64, "Non-georeferenced with scale and rotation"},
    {65, "Lambert Conformal Conic (2SP) with Affine Post Process"},
    {66, "Danish System 34 (2001)"},
    {67, "Equidistant Cylindrical Projection (Ellipsoidal or Spherical)"},
    {68, "Plate Carree / Simple Cylindrical"},
    {69, "Popular Visualisation Pseudo Mercator"},
    {70, "Lambert Conic Conformal (2SP Michigan)"},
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

constexpr std::string_view kGridFileUnspecified = "Grid file unspecified";

// Abridged Molodensky has no method of the engine; its name is read all the same.
constexpr auto kAbridgedMolodensky = static_cast<GxMethod>(0x2003);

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
    const auto* row = std::find_if(std::begin(table), std::end(table), [&](const auto& r) { return r.code == code; });
    return row == std::end(table) ? unknown : row->name;
}

template <class Code, std::size_t N>
Code codeOf(const NameRow<Code> (&table)[N], std::string_view name) {
    const auto* row =
        std::find_if(std::begin(table), std::end(table), [&](const auto& r) { return equalsNoCase(r.name, name); });
    return row == std::end(table) ? Code{0} : row->code;
}

}  // namespace

std::string_view projectionMethodName(std::string_view projectionKey) {
    ProjectionCode code = kProjectionNone;
    if (Helper::getProjectionCode(widened(projectionKey), code) != eOk) return {};
    return nameOf(ProjectionMethodNames, static_cast<std::uint32_t>(code), {});
}

std::uint32_t projectionCodeOfMethodName(std::string_view name) { return codeOf(ProjectionMethodNames, name); }

std::string_view gridMethodName(GridFormat format) { return nameOf(GridMethodNames, format, kGridFileUnspecified); }

GridFormat gridFormatOfMethodName(std::string_view name) { return codeOf(GridMethodNames, name); }

std::string_view transformationMethodName(GxMethod method) { return nameOf(TransformationMethodNames, method, {}); }

GxMethod transformationMethodOfName(std::string_view name) { return codeOf(TransformationMethodNames, name); }

}  // namespace Geodexa::xml
