/*
 * Builds the setup of a vertical system from a definition, given directly or fetched by name. The
 * setup holds its own copies of the definition and the datum, so it does not depend on the
 * caller's records, and a failure at any step gives null.
 */
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Units.h>
#include <terravex/vertical/VerticalSystem.h>

namespace {

template <class Record>
bool take(Record& copy, const Owned<Record>& record) {
    if (record) copy = *record;
    return record != nullptr;
}

}  // namespace

VcsSetUpPtr CS_vcsSetUp(const cs_Vcsdef_& definition) {
    return guardMemory([&]() -> VcsSetUpPtr {
        if (!passesCheck(definition, 0)) return nullptr;
        auto system = std::make_unique<cs_VcsSetUp_>();
        system->definition = definition;
        // The factor follows from the unit's name, so a value that came with the definition is
        // overwritten.
        system->definition.unitFactor = CS_linearUnitFactor(textOf(definition.unit));
        const std::string_view datum = textOf(definition.datum);
        // Only the datum of the system's own kind is filled in; the other stays as constructed.
        const bool hasDatum = system->isEllipsoidal() ? take(system->geodeticDatum, CS_datumSetupByName(datum))
                                                      : take(system->verticalDatum, CS_vdtDictGet(datum));
        return hasDatum ? std::move(system) : nullptr;
    });
}

VcsSetUpPtr CS_vcsSetUpByName(std::string_view name) {
    const Owned<cs_Vcsdef_> definition = CS_vcsDictGet(name);
    return definition ? CS_vcsSetUp(*definition) : nullptr;
}
