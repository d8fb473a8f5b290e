// The projections, and what the 24 parameters of a definition mean to each.
#pragma once

#include <terravex/projection/CoordsysSetup.h>
#include <terravex/support/Error.h>

#include <optional>
#include <string>

struct ProjectionFamily {
    // Completes a block that has its definition, datum, code and flags. The definition has passed the check.
    void (*setup)(cs_CoordsysSetup_& block);
    void (*check)(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors);
};

struct cs_ProjectionRow_ {
    std::string_view key;
    ProjectionCode code;
    std::uint32_t flags;
    std::uint32_t epsgMethod;
    const char* description;
    const ProjectionFamily* family;
    std::array<std::uint8_t, 24> parameterKinds;  // rows of PrjParmKindTable; 0 for a slot that is not used
};

std::span<const cs_ProjectionRow_> ProjectionTable();

// Null when there is no such row. Keys compare without case.
const cs_ProjectionRow_* findProjection(std::string_view key);
const cs_ProjectionRow_* findProjection(ProjectionCode code);

enum class ParameterKind : std::uint16_t {
    None,
    Longitude,
    Latitude,
    Azimuth,
    ArcDistance,
    ComplexCoefficient,
    Zone,
    Hemisphere,
    GeoidHeight,
    Elevation,
    AffineCoefficient,
    Coordinate,
    ScaleFactor,
};

struct cs_PrjParmKind_ {
    const char* label;  // a complex coefficient's holds "%d" for its number
    double minimum, maximum, defaultValue;
    std::array<std::uint32_t, 3> formats;  // for CS_angleTextFormat
    ParameterKind kind;
    std::uint16_t epsgCode;
};

std::span<const cs_PrjParmKind_> PrjParmKindTable();

struct cs_PrjParmInfo_ : cs_PrjParmKind_ {
    std::string numberedLabel;
    int slot;
};

// 1 when the projection uses the slot (0 to 23), which fills `info` unless it is null; 0 when not; -1 for a bad
// argument.
int CS_prjParmInfo(cs_PrjParmInfo_* info, ProjectionCode code, int slot);

// Lists an error for each parameter that the projection uses and that is not a number, or beyond any row of the
// parameter table (1e11), once for each kind of error. The definition check runs it when the family's own check
// has found nothing.
void CS_prjParmCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors);

// Parameter 1 to 24; else -1e32.
double CS_csParmValue(const cs_Csdef_& definition, int number);

// Fills the origin fields that a projection takes from its parameters or has built in.
void CS_csDefOriginFill(cs_Csdef_& definition);
