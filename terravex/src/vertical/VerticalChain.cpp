/*
 * Finds and runs the single transformation that joins two vertical datums, in whichever direction
 * is needed. A chain without a step stands for equal datums and leaves heights alone, while a null
 * chain means that none was set up.
 */
#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/vertical/VerticalChain.h>

VerticalChainPtr CS_vdatumChainCreate(std::string_view sourceDatum, std::string_view targetDatum) {
    return guardMemory([&]() -> VerticalChainPtr {
        auto chain = std::make_unique<cs_VerticalChain_>();
        chain->sourceDatum = sourceDatum;
        chain->targetDatum = targetDatum;
        if (equalsNoCase(sourceDatum, targetDatum)) return chain;
        Direction direction;
        // findUnique also sets `direction`, which the creation below depends on.
        const cs_GxIndexEntry_* entry = VxIndex::entry(VxIndex::findUnique(direction, sourceDatum, targetDatum));
        if (!entry) return fail(Error::NoPath, datumPairText(sourceDatum, targetDatum));
        chain->step = CS_vxObjectCreateByName(entry->name, direction);
        if (!chain->step) return nullptr;
        // The index entry and the definition loaded by its name must agree on the datums.
        if (!entry->isJoinedBy(chain->step->definition)) return fail(Error::CorruptFile, entry->name);
        return chain;
    });
}

VerticalChainPtr CS_vdatumChainSetUp(const cs_VcsSetUp_& source, const cs_VcsSetUp_& target) {
    // Null without an error here: two ellipsoidal systems are joined by the 3D geodetic shift
    // instead.
    if (source.isEllipsoidal() && target.isEllipsoidal()) return nullptr;
    return CS_vdatumChainCreate(source.datumKey(), target.datumKey());
}

int CS_vdatumChainConvert(const cs_VerticalChain_& chain, double point[3]) {
    if (!chain.step) return 0;
    const VxSlots& slots = *chain.step->slots;
    const int status =
        chain.step->direction == Direction::Forward ? slots.forward(point, point[2]) : slots.inverse(point, point[2]);
    // A point that no grid covers becomes an error here, not a warning, because its height would
    // stay on the old datum.
    if (status <= kShifted) return status;
    CS_errorPositionSet(point[0], point[1]);
    return fail(Error::OutsideCoverage);
}

std::string_view CS_vdatumChainInterpDatum(const cs_VerticalChain_& chain) {
    return chain.step ? textOf(chain.step->definition.interpolationDatum) : std::string_view();
}
