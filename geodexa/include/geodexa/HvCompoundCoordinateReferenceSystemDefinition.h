// Whether a horizontal and a vertical system may form a compound system.
#pragma once

#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>

namespace Geodexa::HvCompoundCoordinateReferenceSystemDefinition {

// eOk when they may: ellipsoidal heights must be on the horizontal system's datum, and a projected system must
// measure in the vertical system's unit. eNotApplicable otherwise, also for a null definition or one without a
// record. Takes the engine lock.
GEODEXA_EXPORT HvResult verify(const HvCoordinateReferenceSystemDefinition* horizontal,
                               const HvVerticalCoordinateReferenceSystemDefinition* vertical);

// The same for two systems of the dictionaries; a code that is in none gives eNotApplicable.
GEODEXA_EXPORT HvResult verify(const HvString& horizontalCode, const HvString& verticalCode);

}  // namespace Geodexa::HvCompoundCoordinateReferenceSystemDefinition
