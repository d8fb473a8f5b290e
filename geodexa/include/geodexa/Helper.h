// Look-ups between the interface's codes and the names that definitions store: units, projections, projection
// parameters. All but getUnitCodeInformation read fixed tables and take no lock.
#pragma once

#include <geodexa/Codes.h>
#include <geodexa/Export.h>
#include <root/HvResult.h>
#include <root/HvString.h>

namespace Geodexa::Helper {

// The unit's code by its name, ignoring case: eKeyNotFound and code 0 when the table has no such name.
GEODEXA_EXPORT HvResult getUnitCode(const HvString& name, UnitCode& code);

// The unit's name: eKeyNotFound and an empty name for a code that is no unit's (0 too).
GEODEXA_EXPORT HvResult getUnitCodeName(UnitCode code, HvString& name);

// Whether the unit is linear or angular, and its factor: metres or degrees per unit. eKeyNotFound for a code that is
// no unit's; eNotApplicable, type 0 and factor 0 when the engine knows no factor for it. Takes the engine lock.
GEODEXA_EXPORT HvResult getUnitCodeInformation(UnitCode code, UnitType& type, double& factor);

// The projection's code by its key, compared with case: eKeyNotFound and code 0 when there is none.
GEODEXA_EXPORT HvResult getProjectionCode(const HvString& key, ProjectionCode& code);

// The projection's key: eKeyNotFound and an empty key for an unknown code.
GEODEXA_EXPORT HvResult getProjectionCodeName(ProjectionCode code, HvString& key);

// The 32 flag bits of the projection's row: bit 24 no false origin, 25 a scale reduction, 26 no origin latitude, 27 no
// origin longitude, 21 runs without the engine lock. eKeyNotFound and 0 for an unknown code.
GEODEXA_EXPORT HvResult getProjectionFlags(ProjectionCode code, std::uint32_t& flags);

// 0 for code 0, non-earth for "NERTH" and "NERTH-SRT", geographic for "LL", projected for every other code.
GEODEXA_EXPORT CoordinateReferenceSystemType getCoordinateSystemType(ProjectionCode code);

// What the projection's parameter slot (0 to 23) means; 0 for a slot that it does not use, for an unknown projection
// and for a slot beyond 23.
GEODEXA_EXPORT ParameterType getParameterCode(ProjectionCode code, std::uint32_t slot);

// The description of a parameter type. For the coefficients of a complex series (23 and 24) `number` is the slot
// number from 1 on, which the text numbers by pairs: "Complex Series Coefficient A2" for slot 3. Empty for an unknown
// type.
GEODEXA_EXPORT HvString getParameterDescription(std::uint32_t type, std::uint32_t number);

}  // namespace Geodexa::Helper
