/*
 * Turns horizontal and vertical definitions into the engine set-ups a compound conversion runs on,
 * and loads such definitions from codes. A load by codes calls loadDefinitions first and hands the
 * result, as plain pointers, to a load by definitions, which calls buildSetups. The records are
 * checked before the engine guard is taken, and the set-ups are then built under that one guard.
 */
#include "transformation/CompoundSetups.h"

#include "definition/HvCoordinateReferenceSystemDefinitionImpl.h"
#include "definition/HvVerticalCoordinateReferenceSystemDefinitionImpl.h"
#include "module/EngineLock.h"

namespace Geodexa {

HvResult buildSetups(const CompoundDefinitions& definitions, CompoundSetups& setups) {
    const cs_Csdef_* source = HvCoordinateReferenceSystemDefinitionImpl::getImpl(definitions.source)->record();
    const cs_Csdef_* target = HvCoordinateReferenceSystemDefinitionImpl::getImpl(definitions.target)->record();
    const auto verticalRecord = [](const HvVerticalCoordinateReferenceSystemDefinition* vertical) {
        return vertical ? HvVerticalCoordinateReferenceSystemDefinitionImpl::getImpl(vertical)->record() : nullptr;
    };
    const cs_Vcsdef_* sourceVertical = verticalRecord(definitions.sourceVertical);
    const cs_Vcsdef_* targetVertical = verticalRecord(definitions.targetVertical);
    // A null vertical record is an error where a definition was given, and means no vertical
    // system where none was.
    if (!source || !target || (definitions.sourceVertical && !sourceVertical) ||
        (definitions.targetVertical && !targetVertical))
        return refuse(eNotInitialized, kEmptyDefinition);

    const EngineGuard guard;
    setups.source = CS_csSetupFromDef(*source);
    setups.target = CS_csSetupFromDef(*target);
    if (sourceVertical) setups.sourceVertical = CS_vcsSetUp(*sourceVertical);
    if (targetVertical) setups.targetVertical = CS_vcsSetUp(*targetVertical);
    if ((sourceVertical && !setups.sourceVertical) || (targetVertical && !setups.targetVertical)) return eNotApplicable;
    return eOk;
}

HvResult loadDefinitions(const HvString& sourceCode, const HvString& sourceVerticalCode, const HvString& targetCode,
                         const HvString& targetVerticalCode, LoadedDefinitions& loaded) {
    // An empty code succeeds and leaves out as it is, so the null comes from the fresh
    // LoadedDefinitions of the caller.
    const auto loadVertical = [](const HvString& code, HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& out) {
        return code.empty() || HvVerticalCoordinateReferenceSystemDefinition::load(code, out) == eOk;
    };
    // The first failure ends the chain, and what loaded before it stays in loaded.
    if (HvCoordinateReferenceSystemDefinition::load(sourceCode, loaded.source) != eOk ||
        HvCoordinateReferenceSystemDefinition::load(targetCode, loaded.target) != eOk ||
        !loadVertical(sourceVerticalCode, loaded.sourceVertical) ||
        !loadVertical(targetVerticalCode, loaded.targetVertical))
        return eNotApplicable;
    return eOk;
}

}  // namespace Geodexa
