// The four set-ups of a compound conversion, which the compound datum shift and the compound transformation both make.
#pragma once

#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/vertical/VerticalSystem.h>

namespace Geodexa {

struct CompoundSetups {
    CoordsysSetupPtr source, target;
    VcsSetUpPtr sourceVertical, targetVertical;  // null where there is no vertical system
};

// The definitions as a load receives them: horizontal ones that are not null, vertical ones that may be.
struct CompoundDefinitions {
    const HvCoordinateReferenceSystemDefinition* source;
    const HvVerticalCoordinateReferenceSystemDefinition* sourceVertical;
    const HvCoordinateReferenceSystemDefinition* target;
    const HvVerticalCoordinateReferenceSystemDefinition* targetVertical;
};

// eNotInitialized for a definition without an entry, before any engine call; eNotApplicable for a vertical system
// that cannot be set up. A horizontal system that cannot be set up is left null, for the compound set-up to refuse.
HvResult buildSetups(const CompoundDefinitions& definitions, CompoundSetups& setups);

// The four definitions of a load by codes, held while the load by definitions runs.
struct LoadedDefinitions {
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> source, target;
    HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition> sourceVertical, targetVertical;

    CompoundDefinitions definitions() const {
        return {source.get(), sourceVertical.get(), target.get(), targetVertical.get()};
    }
};

// Loads the four definitions by code: eNotApplicable for a horizontal code that does not load, or a vertical code that
// is not empty and does not load. An empty vertical code gives null.
HvResult loadDefinitions(const HvString& sourceCode, const HvString& sourceVerticalCode, const HvString& targetCode,
                         const HvString& targetVerticalCode, LoadedDefinitions& loaded);

}  // namespace Geodexa
