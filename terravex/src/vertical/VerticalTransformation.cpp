/*
 * Checks definitions of vertical transformations and turns them into objects that run in a given
 * direction. The row found by the method's code supplies the parameter check, the set-up and the
 * answer about re-entrancy. Creation checks the definition first, and the later steps rely on what
 * that check has established.
 */
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>
#include <terravex/vertical/VerticalTransformation.h>

#include "datum/methods/GridEntries.h"
#include "datum/methods/Methods.h"
#include "gridfile/InputFile.h"

namespace {

const cs_VxMethodRow_* findVxMethod(VxMethod code) {
    const auto methods = VxMethodTable();
    const auto row = std::ranges::find(methods, code, &cs_VxMethodRow_::code);
    return row == methods.end() ? nullptr : &*row;
}

bool isGeodetic(std::string_view datum) { return CS_dtNameKnown(datum) > 0; }

// With kCheckDatumNames the name must be known as exactly one of the two kinds: a name known as
// neither, or as both, is refused. Without it only the form of the name counts.
bool isDatumName(std::string_view name, int mode) {
    return CS_keyNameCheck(name) && (!(mode & kCheckDatumNames) || isGeodetic(name) != (CS_vdtNameKnown(name) > 0));
}

// The first geoid file of the definition that cannot be read; empty when there is none.
std::string missingGeoidFile(const cs_VerticalTransform_& definition) {
    if (definition.method != VxMethod::GridInterpolation) return {};
    for (const GridFileEntry& entry : gridEntries(definition.block.grid)) {
        if (std::string path = pathOf(entry); !peekFile(path, 1)) return path;
    }
    return {};
}

}  // namespace

ErrorList CS_vxDefCheck(const cs_VerticalTransform_& definition, int mode) {
    const std::string_view source = textOf(definition.sourceDatum), target = textOf(definition.targetDatum);
    ErrorList errors;
    const cs_VxMethodRow_* row = findVxMethod(definition.method);
    // The row's check needs a row, but the tests below run either way, so one call can collect
    // several errors.
    if (errors.require(row != nullptr, Error::VxMethod)) row->check(definition, errors);
    errors.require(CS_keyNameCheck64(textOf(definition.key)).has_value(), Error::VxName);
    errors.require(isDatumName(source, mode), Error::VxSourceDatum);
    errors.require(isDatumName(target, mode), Error::VxTargetDatum);
    // At most one side may be geodetic.
    if (mode & kCheckDatumNames) errors.require(!isGeodetic(source) || !isGeodetic(target), Error::VxBothGeodetic);
    errors.require(isAccuracy(definition.accuracy), Error::VxAccuracy);
    return errors;
}

VxObjectPtr CS_vxObjectCreate(const cs_VerticalTransform_& definition, Direction direction) {
    // The check runs with mode 0, so names missing from the datum dictionaries do not stop
    // creation here.
    return guardMemory([&]() -> VxObjectPtr {
        // A refusal for a geoid file that is missing names that file, else the transformation.
        if (const ErrorList errors = CS_vxDefCheck(definition, 0); !errors.empty()) {
            const Error first = errors.errors().front();
            // Kept in a named string because the view passed to fail points into it.
            const std::string gridFile = first == Error::GridFileMissing ? missingGeoidFile(definition) : "";
            return fail(first, gridFile.empty() ? textOf(definition.key) : std::string_view(gridFile));
        }
        auto object = std::make_unique<cs_VerticalTransformObject_>();
        object->definition = definition;
        object->direction = direction;
        // The row cannot be null here, as the check has refused a method without one. A set-up
        // that gives no slots makes the whole creation fail.
        object->slots = findVxMethod(definition.method)->setUp(definition);
        return object->slots ? std::move(object) : nullptr;
    });
}

VxObjectPtr CS_vxObjectCreateByName(std::string_view name, Direction direction) {
    const Owned<cs_VerticalTransform_> definition = CS_vxDictGet(name);
    return definition ? CS_vxObjectCreate(*definition, direction) : nullptr;
}

// A method without a row counts as not re-entrant.
bool CS_vxObjectIsReentrant(const cs_VerticalTransformObject_& object) {
    const cs_VxMethodRow_* row = findVxMethod(object.definition.method);
    return row && row->reentrant;
}
