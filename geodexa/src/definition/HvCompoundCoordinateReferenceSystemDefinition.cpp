/*
 * Decides whether a horizontal and a vertical system may form a compound one. The overload for
 * codes loads both systems and passes them to the one for definitions, which asks the engine first
 * and then compares the units.
 */
#include <geodexa/HvCompoundCoordinateReferenceSystemDefinition.h>
#include <terravex/vertical/CompoundConversion.h>

#include "definition/HvCoordinateReferenceSystemDefinitionImpl.h"
#include "definition/HvVerticalCoordinateReferenceSystemDefinitionImpl.h"
#include "module/EngineLock.h"

namespace Geodexa::HvCompoundCoordinateReferenceSystemDefinition {

HvResult verify(const HvCoordinateReferenceSystemDefinition* horizontal,
                const HvVerticalCoordinateReferenceSystemDefinition* vertical) {
    beginCall();
    if (!horizontal || !vertical) return refuse(eNotApplicable, kNoDefinition);
    const cs_Csdef_* cs = HvCoordinateReferenceSystemDefinitionImpl::getImpl(horizontal)->record();
    const cs_Vcsdef_* vcs = HvVerticalCoordinateReferenceSystemDefinitionImpl::getImpl(vertical)->record();
    // A definition without a record has nothing to check.
    if (!cs || !vcs) return eNotApplicable;
    {
        // The block ends the guard right after the engine's check, before the getters below are
        // called.
        const EngineGuard guard;
        if (!CS_hvPairCheck(*cs, *vcs)) return eNotApplicable;
    }
    CoordinateReferenceSystemType type{};
    if (horizontal->getType(type) != eOk) return eNotApplicable;
    // Only a projected system must share its unit with the heights. Degrees beside metres pass
    // here, but a projected system in feet with heights in metres does not.
    if (type != kProjected) return eOk;
    UnitCode horizontalUnit{}, verticalUnit{};
    if (horizontal->getUnitCode(horizontalUnit) != eOk || vertical->getUnitCode(verticalUnit) != eOk)
        return eNotApplicable;
    return horizontalUnit == verticalUnit ? eOk : eNotApplicable;
}

// The vertical system is not loaded when the horizontal one already fails.
HvResult verify(const HvString& horizontalCode, const HvString& verticalCode) {
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> horizontal;
    HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition> vertical;
    // The reason of a load that fails is the reason of the check.
    if (HvCoordinateReferenceSystemDefinition::load(horizontalCode, horizontal) != eOk ||
        HvVerticalCoordinateReferenceSystemDefinition::load(verticalCode, vertical) != eOk)
        return eNotApplicable;
    return verify(horizontal.get(), vertical.get());
}

}  // namespace Geodexa::HvCompoundCoordinateReferenceSystemDefinition
