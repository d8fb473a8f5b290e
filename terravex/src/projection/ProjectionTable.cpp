/*
 * Holds two constant tables, one of projections and one of parameter kinds, with the functions
 * that look things up in them. A projection row lists kind numbers by parameter slot, and each
 * number is a position in the second table, so describing or checking a slot takes two steps: find
 * the row, then follow its number. Filling in the origin of a definition starts from the row as
 * well, but goes on with rules written out per projection code. The tables never change, so the
 * row pointers and spans handed out stay valid for the whole run.
 */
#include <common/Format.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Angles.h>
#include <terravex/support/Text.h>
#include <terravex/support/Units.h>

#include "projection/Families.h"
#include "projection/cylindrical/TransverseMercator.h"

namespace {

using enum ProjectionCode;

// clang-format off
constexpr cs_ProjectionRow_ kProjections[] = {
    {"LL", Ll, 0x520021f, 0, "Null Projection, produces/processes Latitude & Longitude",
     &kLlFamily, {25, 26}},
    {"LM", Lm, 0x0208037, 9802, "Lambert Conformal Conic Projection, Two Standard Parallels",
     &kLmFamily, {2, 3}},
    {"LM1SP", Lm1sp, 0x2208037, 9801, "Lambert Conformal Conic Projection, One Standard Parallel",
     &kLmFamily, {}},
    {"LMBLGN", Lmblgn, 0x0208037, 9803, "Lambert Conformal Conic Projection, Belgian Variation",
     &kLmFamily, {2, 3}},
    {"LM-WCCS", LmWccs, 0x0208037, 0, "Lambert Conformal Conic, Wisconsin County Variation",
     &kLmFamily, {2, 3, 29, 30}},
    {"LM-MNDOT", LmMndot, 0x0208037, 0, "Lambert Conformal Conic, Minnesota DOT Variation",
     &kLmFamily, {2, 3, 30}},
    {"TM", Tm, 0xa204837, 9807, "Transverse Mercator or Gauss Kruger Projection",
     &kTmFamily, {1}},
    {"UTM", Utm, 0xd204837, 0, "Universal Transverse Mercator System",
     &kTmFamily, {27, 28}},
    {"GAUSSK", Gaussk, 0x8204837, 9807, "Gauss Kruger Projection, aka Gauss",
     &kTmFamily, {1}},
    {"SOTM", Sotm, 0xa204837, 9808, "South Oriented Transverse Mercator",
     &kTmFamily, {1}},
    {"TM-WCCS", TmWccs, 0xa204837, 0, "Transverse Mercator, Wisconsin County Variation",
     &kTmFamily, {1, 29, 30}},
    {"TM-MNDOT", TmMndot, 0x8204837, 0, "Transverse Mercator, Minnesota DOT Variation",
     &kTmFamily, {1, 30}},
    {"TM-SNYDER", TmSnyder, 0xa204837, 9807, "Transverse Mercator per J. P. Snyder",
     &kTmsnyderFamily, {1}},
    {"AE", Ae, 0x020804f, 9822, "Albers Equal Area Conic Projection",
     &kAeFamily, {2, 3}},
    {"HOM1UV", Hom1uv, 0xe204427, 0, "Unrectified Hotine Oblique Mercator Projection",
     &kHomFamily, {9, 10, 11}},
    {"HOM1XY", Hom1xy, 0xe204427, 9812, "Alaska Variation of Hotine Oblique Mercator Projection",
     &kHomFamily, {9, 10, 11}},
    {"HOM2UV", Hom2uv, 0xa204427, 0, "Unrectified Hotine Oblique Mercator Projection, Two Point Form",
     &kHomFamily, {5, 6, 7, 8}},
    {"HOM2XY", Hom2xy, 0xa204427, 0, "Rectified Skew Orthomorphic, Two Point Form",
     &kHomFamily, {5, 6, 7, 8}},
    {"RSKEW", Rskew, 0xe204427, 9812, "Rectified Skew Orthomorphic, Azimuth at Projection Center",
     &kHomFamily, {9, 10, 11}},
    {"RSKEWC", Rskewc, 0xe204427, 9815, "Rectified Skew Orthomorphic, Origin & Azimuth at Center",
     &kHomFamily, {9, 10, 11}},
    {"MRCAT", Mrcat, 0xc204037, 9805, "Mercator Cylindrical Projection with Standard Parallel",
     &kMrcatFamily, {1, 4}},
    {"MRCATK", Mrcatk, 0xe204037, 9804, "Mercator Cylindrical Projection with Scale Reduction",
     &kMrcatFamily, {1}},
    {"AZMED", Azmed, 0x021018f, 0, "Lambert Azimuthal Equidistant Projection",
     &kAzmedFamily, {12}},
    {"AZMEA", Azmea, 0x021014f, 9820, "Lambert Azimuthal Equal Area Projection",
     &kAzmeaFamily, {12}},
    {"LMTAN", Lmtan, 0x2208022, 9801, "Lambert Tangential Conformal Conic Projection",
     &kLmtanFamily, {}},
    {"PLYCN", Plycn, 0x820808f, 9818, "Hassler American Polyconic Projection",
     &kPlycnFamily, {1}},
    {"MODPC", Modpc, 0xc208002, 0, "Lallemand IMW Modified Polyconic Projection",
     &kModpcFamily, {1, 13, 14, 15}},
    {"EDCNC", Edcnc, 0x020808f, 0, "Equidistant Conic Projection, aka Simple Conic",
     &kEdcncFamily, {2, 3}},
    {"MILLER", Miller, 0xc20401d, 0, "Miller Cylindrical Projection",
     &kMillerFamily, {1}},
    {"OSTEROUS", Osterous, 0x2210127, 0, "Oblique Sterographic Projection, per Snyder (USA)",
     &kOsterousFamily, {12}},
    {"OSTERO", Ostero, 0x2210127, 9809, "Oblique Sterographic Projection",
     &kOsteroFamily, {}},
    {"PSTERO", Pstero, 0x2210127, 9810, "Polar Sterographic Projection",
     &kPstroFamily, {}},
    // Converts without the engine lock like PSTERO, whose functions it runs: its set-up computes all that it keeps.
    {"PSTEROSL", Psterosl, 0x0210127, 9829, "Polar Sterographic Projection with Standard Circle",
     &kPstroFamily, {34}},
    {"SINUS", Sinus, 0x420705f, 0, "Sinusoidal Projection, Optionally Interrupted",
     &kSinusFamily, {}},
    {"ORTHO", Ortho, 0x021010d, 0, "Orthographic Projection",
     &kOrthoFamily, {}},
    {"GNOMONIC", Gnomonic, 0x021010d, 0, "Gnomonic Projection",
     &kGnomonicFamily, {}},
    {"EDCYL", Edcyl, 0x020409d, 1029, "Equidistant Cylindrical Projection (Deprecated: Spherical Only)",
     &kEdcylFamily, {4}},
    {"VDGRNTN", Vdgrntn, 0x4220001, 0, "Van Der Grinten Projection",
     &kVdgrntnFamily, {}},
    {"CASSINI", Cassini, 0x820480f, 9806, "Cassini Projection",
     &kCassiniFamily, {1}},
    {"MSTERO", Mstero, 0x2210027, 0, "Modified Stereographic Projection",
     &kMsteroFamily, {23, 24, 23, 24, 23, 24, 23, 24, 23, 24, 23, 24, 23, 24, 23, 24, 23, 24, 23, 24, 23, 24, 23, 24}},
    {"NZEALAND", Nzealand, 0x2210022, 9811, "New Zealand National Grid",
     &kNzealandFamily, {}},
    {"ROBINSON", Robinson, 0x4205001, 0, "Robinson Cylindrical Projection",
     &kRobinsonFamily, {}},
    {"BONNE", Bonne, 0x0209043, 9827, "Bonne Pseudoconical Projection",
     &kBonneFamily, {}},
    {"ECKERT4", Eckert4, 0x4205041, 0, "Ekert Pseudocylindrical Projection, Number IV",
     &kEckert4Family, {}},
    {"ECKERT6", Eckert6, 0x4205041, 0, "Ekert Pseudocylindrical Projection, Number VI",
     &kEckert6Family, {}},
    {"MOLLWEID", Mollweid, 0x4207041, 0, "Mollweide Projection",
     &kMollweidFamily, {}},
    {"GOODE", Goode, 0x4207041, 0, "Goode Homolosine Projection",
     &kGoodeFamily, {}},
    {"NEACYL", Neacyl, 0x4204043, 0, "Normal Aspect, Equal Area Cylindrical Projection",
     &kNeacylFamily, {4}},
    {"TEACYL", Teacyl, 0x2204843, 0, "Transverse Aspect, Equal Area Cylindrical Projection",
     &kTeacylFamily, {}},
    {"BIPOLAR", Bipolar, 0xc208021, 0, "Bipolar Oblique Conformal Conic Projection",
     &kBipolarFamily, {16, 17, 18, 19, 20, 21, 22}},
    {"SWISS", Swiss, 0x0204423, 9814, "Swiss Oblique Cylindrical Projection",
     &kSwissFamily, {}},
    {"KROVAK", Krovak, 0x2208437, 9819, "Krovak Oblique Conformal Conic, Czechoslovokia",
     &kKrovakFamily, {31, 32, 33}},
    {"KROVAK95", Krovak95, 0x2208437, 0, "Krovak Oblique Conformal Conic/95 Adjustment",
     &kKrovakFamily, {31, 32, 33}},
    {"TMAF", Tmaf, 0xa304837, 0, "Transverse Mercator (Gauss/Kruger) with Affine Post Process",
     &kTmFamily, {1, 35, 36, 37, 38, 39, 40}},
    {"NERTH", Nerth, 0xc220034, 0, "Non-georeferenced (aka non-earth) coordinate system",
     &kNerthFamily, {}},
    {"OBQCYL", Obqcyl, 0x2204423, 0, "Oblique Cylindrical Projection (Generalized)",
     &kSwissFamily, {41}},
    {"SYSTM34", Systm34, 0xd204823, 0, "Danish System 34, UTM + polynomials (pre-1999 vintage)",
     &kSystm34Family, {42}},
    // OSTN97 and OSTN02 convert without the engine lock too: their correction only looks up a grid read at the set-up.
    {"OSTN97", Ostn97, 0xd204837, 0, "Ordnance Survey National Grid Transformation of 1997",
     &kTmFamily, {}},
    {"AZMED-ELEV", AzmedElev, 0x021018f, 0, "Lambert Azimuthal Equidistant, Elevated Ellipsoid",
     &kAzmedFamily, {12, 30}},
    {"OSTN02", Ostn02, 0xd204837, 0, "Ordnance Survey National Grid Transformation of 2002",
     &kTmFamily, {}},
    {"SYSTM34-99", Systm3499, 0xd204823, 0, "Danish System 34, UTM + polynomials (1999 vintage)",
     &kSystm34Family, {42}},
    {"RSKEWO", Rskewo, 0xe204427, 9815, "Rectified Skew Orthomorphic, Skew Azimuth at Rectified Origin",
     &kHomFamily, {9, 10, 43}},
    {"TRMRKRG", Trmrkrg, 0xa204837, 0, "Transverse Mercator using Kruger Formulation",
     &kTmFamily, {1}},
    {"WINKEL", Winkel, 0x4211101, 0, "Winkel-Tripel, variable standard latitude",
     &kWinkelFamily, {4}},
    {"NERTH-SRT", NerthSrt, 0xc220034, 0, "Non-georeferenced coordinate system with Scale & Rotate",
     &kNerthFamily, {46, 47, 44, 45}},
    {"LMAF", Lmaf, 0x0308037, 0, "Lambert Conformal Conic (2SP) with Affine Post Process",
     &kLmFamily, {2, 3, 35, 36, 37, 38, 39, 40}},
    {"SYSTM34-01", Systm3401, 0xd204823, 0, "Danish System 34, UTM + polynomials (2001 vintage)",
     &kSystm34Family, {42}},
    {"EDCYL-E", EdcylE, 0x020409f, 1028, "Equidistant Cylindrical Projection (Ellipsoidal or Spherical)",
     &kEdcylFamily, {4}},
    {"PCARREE", Pcarree, 0x020409f, 0, "Plate Carree / Simple Cylindrical",
     &kEdcylFamily, {}},
    {"MRCAT-PV", MrcatPv, 0xc20401f, 1024, "Popular Visualisation Pseudo Mercator",
     &kMrcatFamily, {1}},
    {"LM-MICH", LmMich, 0x0208037, 1051, "Lambert Conformal Conic Projection, Two Standard Parallels",
     &kLmFamily, {2, 3, 48}},
};

// The order is part of the data: the lists in kProjections refer to these rows by position,
// counted from 0, so a new kind belongs at the end and none may be moved or removed. UTM, for
// example, lists 27 and 28, the zone number and the hemisphere. Row 0 holds the place of the
// number that marks an unused slot. Which slot holds what is decided by a projection's own list,
// not by the order here.
constexpr cs_PrjParmKind_ kParameterKinds[] = {
    {"Not Used for this projection", 0, 0, 0, {}, ParameterKind::None, 0},
    {"Central Meridian", -180, 180, 0, {0xe0a5}, ParameterKind::Longitude, 8802},
    {"Northern Standard Parallel", -90, 90, 0, {0xa0c5}, ParameterKind::Latitude, 8823},
    {"Southern Standard Parallel", -90, 90, 0, {0xa0c5}, ParameterKind::Latitude, 8824},
    {"Standard Parallel", -90, 90, 0, {0xa0c5}, ParameterKind::Latitude, 8832},
    {"First Point Longitude", -180, 180, 0, {0xe0a5}, ParameterKind::Longitude, 0},
    {"First Point Latitude", -90, 90, 0, {0xa0c5}, ParameterKind::Latitude, 0},
    {"Second Point Longitude", -180, 180, 0, {0xe0a5}, ParameterKind::Longitude, 0},
    {"Second Point Latitude", -90, 90, 0, {0xa0c5}, ParameterKind::Latitude, 0},
    {"Central Point Longitude", -180, 180, 0, {0xe0a5}, ParameterKind::Longitude, 8812},
    {"Central Point Latitude", -90, 90, 0, {0xa0c5}, ParameterKind::Latitude, 8811},
    {"Geodesic Azimuth at Projection Center", -180, 360, 0, {0xe0a5}, ParameterKind::Azimuth, 8813},
    {"Y Axis Azimuth", -90, 90, 0, {0xe0a5}, ParameterKind::Azimuth, 0},
    {"Eastern Standard Meridian", -180, 180, 0, {0xe0a5}, ParameterKind::Longitude, 0},
    {"Northern Parallel", -88, 90, 0, {0xa0c5}, ParameterKind::Latitude, 0},
    {"Southern Parallel", -90, 88, 0, {0xa0c5}, ParameterKind::Latitude, 0},
    {"First Pole Longitude", -180, 180, -110, {0xe0a5}, ParameterKind::Longitude, 0},
    {"First Pole Latitude", -89, 89, -20, {0xa0c5}, ParameterKind::Latitude, 0},
    {"Second Pole Longitude", -180, 180, -45, {0xe0a5}, ParameterKind::Longitude, 0},
    {"Second Pole Latitude", -89, 89, -19.9933333333, {0xa0c5}, ParameterKind::Latitude, 0},
    {"Distance Between Poles", 0, 170, 104, {0x80a5}, ParameterKind::ArcDistance, 0},
    {"Distance to First Standard Parallel", 0, 89, 31, {0x80a5}, ParameterKind::ArcDistance, 0},
    {"Distance to Second Standard Parallel", 0, 179, 71, {0x80a5}, ParameterKind::ArcDistance, 0},
    {"Complex Series Coefficient A%d", -1, 1, 0, {0xd}, ParameterKind::ComplexCoefficient, 0},
    {"Complex Series Coefficient B%d", -1, 1, 0, {0xd}, ParameterKind::ComplexCoefficient, 0},
    {"Western End of Longitude Range", -360, 180, -180, {0xe0a5}, ParameterKind::Longitude, 0},
    {"Eastern End of Longitude Range", 0, 720, 180, {0xe0a5}, ParameterKind::Longitude, 0},
    {"UTM Zone Number (1 - 60)", 1, 60, 30, {0x0}, ParameterKind::Zone, 0},
    {"Hemisphere, North or South", -1, 1, 1, {0x0}, ParameterKind::Hemisphere, 0},
    {"Average Geoid Height (meters)", -400, 400, 0, {0x4}, ParameterKind::GeoidHeight, 0},
    {"Average Elevation (system unit)", -5000, 100000, 0, {0x4}, ParameterKind::Elevation, 0},
    {"Oblique Pole Longitude", -180, 180, 0, {0xe0a5}, ParameterKind::Longitude, 0},
    {"Oblique Pole Latitude", -90, 90, 40, {0xa0c5}, ParameterKind::Latitude, 0},
    {"Oblique Cone Standard Parallel", -89, 89, 0, {0xa0c5}, ParameterKind::Latitude, 8818},
    {"Standard Circle Latitude", -90, 90, 60, {0xa0c5}, ParameterKind::Latitude, 0},
    {"Affine Transformation A0 Coefficient", -9.999e10, 9.999e10, 0, {0xd, 0, 0x4}, ParameterKind::AffineCoefficient, 8623},
    {"Affine Transformation B0 Coefficient", -9.999e10, 9.999e10, 0, {0x4}, ParameterKind::AffineCoefficient, 8639},
    {"Affine Transformation A1 Coefficient", -1000, 1000, 1, {0xd}, ParameterKind::AffineCoefficient, 8624},
    {"Affine Transformation A2 Coefficient", -1000, 1000, 0, {0xd}, ParameterKind::AffineCoefficient, 8625},
    {"Affine Transformation B1 Coefficient", -1000, 1000, 0, {0xd}, ParameterKind::AffineCoefficient, 8640},
    {"Affine Transformation B2 Coefficient", -1000, 1000, 1, {0xd}, ParameterKind::AffineCoefficient, 8641},
    {"Normal Parallel", -90, 90, 0, {0xa0c5}, ParameterKind::Latitude, 0},
    {"Danish 34/45 Region (1=J, 2=S, 3=B)", 1, 3, 1, {0x2}, ParameterKind::Zone, 0},
    {"Skew Azimuth at Rectified Origin", -180, 360, 0, {0xe0a5}, ParameterKind::Azimuth, 8814},
    {"X Coordinate of Scale/Rotate Origin", -9.999e10, 9.999e10, 0, {0x1003, 0, 0x4}, ParameterKind::Coordinate, 0},
    {"Y Coordinate of Scale/Rotate Origin", -9.999e10, 9.999e10, 0, {0x1003, 0, 0x4}, ParameterKind::Coordinate, 0},
    {"Cartesian Scale Factor", 1e-06, 1000000, 1, {0x7}, ParameterKind::ScaleFactor, 0},
    {"Cartesian Rotation Angle", -180, 360, 0, {0x4}, ParameterKind::Azimuth, 0},
    {"Ellipsoid Scale Factor", 0.99909, 1.0001, 1, {0x7}, ParameterKind::ScaleFactor, 1038},
};
// clang-format on

Error errorOfKind(ParameterKind kind) {
    using enum ParameterKind;
    switch (kind) {
        case Longitude: return Error::InvalidLongitude;
        case Latitude: return Error::InvalidLatitude;
        case Azimuth: return Error::InvalidAzimuth;
        case GeoidHeight:
        case Elevation: return Error::InvalidElevation;
        case ScaleFactor: return Error::InvalidScaleReduction;
        // Takes in arc distances, series and affine coefficients, zones, hemispheres and
        // coordinates: an absurd UTM zone is reported as an invalid coefficient.
        default: return Error::InvalidCoefficient;
    }
}

// Overwrites all five origin fields at once. The false origin comes in metres while a definition
// keeps it in its own unit, so the unit has to be set before the call: with a unit factor of
// 0.3048, 500,000 m become about 1,640,419.95.
void setOrigin(cs_Csdef_& definition, const BuiltInOrigin& origin) {
    const double unit = CS_linearUnitFactor(textOf(definition.unit));
    definition.originLongitude = origin.degrees.x;
    definition.originLatitude = origin.degrees.y;
    definition.falseEasting = origin.falseOriginMetres.x / unit;
    definition.falseNorthing = origin.falseOriginMetres.y / unit;
    definition.scaleReduction = origin.scaleReduction;
}

}  // namespace

std::span<const cs_ProjectionRow_> ProjectionTable() { return kProjections; }
std::span<const cs_PrjParmKind_> PrjParmKindTable() { return kParameterKinds; }

// Ignores case, so utm finds UTM. CS_csDefOriginFill insists on the exact key and therefore
// compares it once more.
const cs_ProjectionRow_* findProjection(std::string_view key) {
    const auto row =
        std::ranges::find_if(kProjections, [&](const cs_ProjectionRow_& own) { return equalsNoCase(own.key, key); });
    // The iterator of a plain array is a pointer, so a hit is returned as it is, while the end
    // pointer of a miss must not be read and becomes null.
    return row == std::end(kProjections) ? nullptr : row;
}

const cs_ProjectionRow_* findProjection(ProjectionCode code) {
    // Searches by the code member, so the order of the rows is free and need not follow the
    // enumeration.
    const auto row = std::ranges::find(kProjections, code, &cs_ProjectionRow_::code);
    return row == std::end(kProjections) ? nullptr : row;
}

// Answers in three ways: -1 for a code without a row or a slot outside the list, 0 for a slot that
// the projection leaves unused, 1 for one in use. Slots count from 0 here, whereas CS_csParmValue
// counts from 1. info may be null when only the answer matters, and it is written only along with
// a 1.
int CS_prjParmInfo(cs_PrjParmInfo_* info, ProjectionCode code, int slot) {
    const cs_ProjectionRow_* row = findProjection(code);
    if (!row || slot < 0 || slot >= std::ssize(row->parameterKinds)) return -1;
    if (row->parameterKinds[slot] == 0) return 0;
    const cs_PrjParmKind_& kind = kParameterKinds[row->parameterKinds[slot]];
    // Only the labels of the complex series have a place for the number. Their A and B
    // coefficients alternate, so two slots share one: slots 0 and 1 give 1, slots 22 and 23 give
    // 12.
    if (info) *info = {kind, common::format(kind.label, slot / 2 + 1), slot};
    return 1;
}

// A coarse guard on magnitude; the narrower limits in kParameterKinds are not applied here. A code
// without a row adds no error.
void CS_prjParmCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    // Just above 9.999e10, the widest limit among the parameter kinds, so a value within the
    // limits of its kind passes.
    constexpr double kLargest = 1e11;
    const cs_ProjectionRow_* row = findProjection(code);
    if (!row) return;
    for (std::size_t slot = 0; slot < row->parameterKinds.size(); ++slot) {
        const std::size_t number = row->parameterKinds[slot];
        // Whatever stands in an unused slot is ignored. A NaN fails the comparison and so goes on
        // to be reported, as an infinity does.
        if (number == 0 || std::fabs(definition.parameters[slot]) <= kLargest) continue;
        const Error error = errorOfKind(kParameterKinds[number].kind);
        // One report per error, however many slots are affected: two standard parallels of 1e12
        // both map to InvalidLatitude, which is added once. An error that an earlier check left in
        // the list counts as well.
        if (std::ranges::find(errors.errors(), error) == errors.errors().end()) errors.add(error);
    }
}

// number counts from 1, so 1 reads parameters[0]. Outside the array the answer is -1e32, far
// beyond the 1e11 that CS_prjParmCheck allows in a used slot, so the two cannot be confused.
double CS_csParmValue(const cs_Csdef_& definition, int number) {
    return number >= 1 && number <= std::ssize(definition.parameters) ? definition.parameters[number - 1] : -1e32;
}

// Sets the origin fields that a projection fixes or takes from its parameters. The order matters:
// the flags give neutral values first, then parameters replace them for single projections, and a
// built-in origin comes after these and wins. Resets moved to the end would wipe out what the
// other steps found. Parameters and unit must be in place before the call.
void CS_csDefOriginFill(cs_Csdef_& definition) {
    const cs_ProjectionRow_* row = findProjection(textOf(definition.projection));
    // The lookup ignores case but the fill does not: a definition that says tm instead of TM is
    // left as it is, like one with an unknown name.
    if (!row || row->key != textOf(definition.projection)) return;
    if (!(row->flags & kScaleReductionFlag)) definition.scaleReduction = 1;
    // Only a first value: Modpc, Hom1uv, Hom1xy and Rskew take their latitude from a parameter
    // further down.
    if (row->flags & kNoOriginLatitudeFlag) definition.originLatitude = 0;
    const double* p = definition.parameters;
    const auto is = [&](std::initializer_list<ProjectionCode> codes) {
        return std::ranges::count(codes, row->code) != 0;
    };
    if (is({Ll})) definition.falseEasting = definition.falseNorthing = 0;
    // In the projections listed here the first slot holds a longitude: kind 1, the central
    // meridian, or, in Hom1uv, Hom1xy and Rskew, kind 9, that of the central point. The list is
    // written by hand, so a new projection with such a slot is not covered until it is added.
    if (is({Tm, Mrcat, MrcatPv, Plycn, Cassini, TmWccs, TmMndot, Sotm, TmSnyder, Tmaf, Trmrkrg, Modpc, Gaussk, Hom1uv,
            Hom1xy, Rskew})) {
        definition.originLongitude = p[0];
    }
    // Slot 3 is the southern parallel; the central meridian, the eastern standard meridian and the
    // northern parallel come before it.
    if (is({Modpc})) definition.originLatitude = p[3];
    if (is({Hom1uv, Hom1xy, Rskew})) definition.originLatitude = p[1];
    // Two points in slots 0 to 3 define these forms and neither serves as the origin, so the
    // longitude gets a fixed 0.
    if (is({Hom2uv, Hom2xy})) definition.originLongitude = 0;
    // Comes after the parameter rules above because setOrigin overwrites their results, false
    // origin and scale reduction included. Without a built-in origin the definition keeps what it
    // has.
    if (const std::optional<BuiltInOrigin> origin = builtInOrigin(row->code, p)) setOrigin(definition, *origin);
    if (is({Systm34, Systm3499})) {
        // The region is a whole number kept as a double. The tolerance is added before cutting, so
        // that a value a hair under 3 counts as 3 and not as 2.
        const double region = std::trunc(p[0] + kDegreeTolerance);
        // Regions 1 and 2, J and S in the parameter's label, share the meridian 9, and region 3,
        // B, has 15. Any other number falls to 0.
        definition.originLongitude = region == 1 || region == 2 ? 9 : region == 3 ? 15 : 0;
    }
    if (is({Bipolar})) {  // the middle between its poles
        // Slots 0 to 3 hold longitude and latitude of the first pole, then of the second. Going
        // half the difference from the first pole also works across the 180 degree meridian: 170
        // and -170 give 180, where a plain mean would give 0. Poles at -110 and -45 give -77.5.
        definition.originLongitude = p[0] + CS_longitudeDiff180(p[0], p[2]) / 2;
        definition.originLatitude = (p[1] + p[3]) / 2;
    }
}
