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
    if (!source || !target || (definitions.sourceVertical && !sourceVertical) ||
        (definitions.targetVertical && !targetVertical))
        return eNotInitialized;

    const EngineGuard guard;
    setups.source = CS_csSetupFromDef(*source);
    setups.target = CS_csSetupFromDef(*target);
    if (sourceVertical) setups.sourceVertical = CS_vcsSetUp(*sourceVertical);
    if (targetVertical) setups.targetVertical = CS_vcsSetUp(*targetVertical);
    if ((sourceVertical && !setups.sourceVertical) || (targetVertical && !setups.targetVertical)) return eNotApplicable;
    return eOk;
}

HvResult loadDefinitions(const HvString& sourceCode, const HvString& sourceVerticalCode, const HvString& targetCode,
                         const HvString& targetVerticalCode, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& source,
                         HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& sourceVertical,
                         HvSmartPtr<HvCoordinateReferenceSystemDefinition>& target,
                         HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& targetVertical) {
    if (HvCoordinateReferenceSystemDefinition::load(sourceCode, source) != eOk ||
        HvCoordinateReferenceSystemDefinition::load(targetCode, target) != eOk)
        return eNotApplicable;
    if (!sourceVerticalCode.empty() &&
        HvVerticalCoordinateReferenceSystemDefinition::load(sourceVerticalCode, sourceVertical) != eOk)
        return eNotApplicable;
    if (!targetVerticalCode.empty() &&
        HvVerticalCoordinateReferenceSystemDefinition::load(targetVerticalCode, targetVertical) != eOk)
        return eNotApplicable;
    return eOk;
}

}  // namespace Geodexa
