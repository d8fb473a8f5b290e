/*
 * Turns a definition of a geodetic transformation into an object that can be run, and answers
 * questions about methods on the way. One table ties each method code to its set-up, its check and
 * its traits, and the lookups by code go through it. Creation by name or by index entry fetches
 * the definition from the dictionary and then takes the common route: check, set up both datums,
 * fill the object, run the method's set-up. Shifts held in a datum itself take a shorter route,
 * which builds a definition in place and skips the check. A null object means that no
 * transformation could be made.
 */
#include <common/Format.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/datum/GeodeticTransformation.h>
#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>

#include "datum/SetUpCache.h"
#include "datum/methods/GridEntries.h"
#include "datum/methods/Methods.h"

namespace {

// For methods with no parameters checked here; names, iteration limits and accuracy are still
// checked by checkDefinition.
void acceptAny(const cs_GeodeticTransform_&, ErrorList&) {}

// Rows are found by code, so their order carries no meaning. Several methods share setUpHelmert,
// which is handed the object and with it the method in its definition. The false in the grid row
// is not the answer CS_gxDefIsReentrant gives: that depends on the formats of the files.
constexpr cs_GxMethodRow_ kMethods[] = {
    {"NULL", setUpNull, acceptAny, GxMethod::Null, true, 0, "Null Transformation, produces no change in coordinates"},
    {"WGS72", setUpWgs72, checkWgs72, GxMethod::Wgs72, true, 0, "WGS72 Transformation ala DMA"},
    {"MOLODENSKY", setUpMolodensky, checkTranslation, GxMethod::Molodensky, true, 9604, "Molodensky Transformation"},
    {"GEOCENTRIC", setUpHelmert, checkHelmert, GxMethod::Geocentric, true, 9603,
     "Geocentric Translation Transformation"},
    {"4PARAMETER", setUpHelmert, checkHelmert, GxMethod::FourParameter, true, 0, "Four Parameter Transformation"},
    {"6PARAMETER", setUpHelmert, checkHelmert, GxMethod::SixParameter, true, 0, "Six Parameter Transformation"},
    {"BURSAWOLF", setUpHelmert, checkHelmert, GxMethod::BursaWolf, true, 9606,
     "Bursa Wolf Transformation (aka Position Vector)"},
    {"BURSAFRAME", setUpHelmert, checkHelmert, GxMethod::BursaFrame, true, 9607,
     "Coordinate Frame Rotation Transformation"},
    {"7PARAMETER", setUpHelmert, checkHelmert, GxMethod::SevenParameter, true, 0, "Seven Parameter Transformation"},
    {"MOLOBADEKAS", setUpHelmert, checkHelmert, GxMethod::MolodenskyBadekas, true, 9636,
     "Molodensky Badekas Transformation"},
    {"MULREG", setUpRegression, acceptAny, GxMethod::MultipleRegression, true, 9802,
     "Multiple Regression Transformation ala DMA"},
    {"POLYNM", setUpPolynomial, checkPolynomial, GxMethod::Polynomial, true, 9648, "General Polynomial Transformation"},
    {"GRID_INTERP", CS_gxGridInterpSetUp, CS_gxGridInterpCheck, GxMethod::GridInterpolation, false, 9654,
     "Grid File Interpolation"},
    {"3PARAMETER", setUpHelmert, checkHelmert, GxMethod::ThreeParameter, true, 0,
     "Three Parameter Transformation -- DEPRECATED"},
};

struct LegacyMethod {
    DatumMethod datumMethod;
    GxMethod method;
    double accuracy;
};

// Each method named here needs a row in kMethods, since makeObject uses the row without testing
// for null. Two datum methods, Geocentric and ThreeParameter, both become GxMethod::Geocentric.
constexpr LegacyMethod kLegacyMethods[] = {
    {DatumMethod::Molodensky, GxMethod::Molodensky, 8},         {DatumMethod::BursaWolf, GxMethod::BursaWolf, 5},
    {DatumMethod::SevenParameter, GxMethod::SevenParameter, 3}, {DatumMethod::Geocentric, GxMethod::Geocentric, 8},
    {DatumMethod::ThreeParameter, GxMethod::Geocentric, 8},
};

// Without kCheckDatumNames in the mode only the form of the name is judged; with it the datum must
// be known too.
bool isDatumName(std::string_view name, int mode) {
    return CS_keyNameCheck(name) && (!(mode & kCheckDatumNames) || CS_dtNameKnown(name) != 0);
}

// Of a definition whose method is in the table.
GxObjectPtr makeObject(const cs_GeodeticTransform_& definition, const cs_DatumSetup_& source,
                       const cs_DatumSetup_& target, Direction direction) {
    // Every field is written below: the definition alone is over 12 KB, which a zeroing would touch twice.
    auto object = std::make_unique_for_overwrite<cs_GeodeticTransformObject_>();
    object->definition = definition;
    object->sourceDatum = source;
    object->targetDatum = target;
    object->direction = direction;
    // The set-up is given the object itself, so the definition, datums and direction have to be in
    // place first. When it gives no slots, the half-made object is destroyed on return.
    object->slots = findGxMethod(definition.method)->setUp(*object);
    if (!object->slots) return nullptr;
    return object;
}

// The check, giving for a grid definition the file whose check made the first error, if one did.
ErrorList checkDefinition(const cs_GeodeticTransform_& definition, int mode, std::string* gridFile) {
    ErrorList errors;
    // An unknown method adds one error and the remaining checks still run. The method's own errors
    // are added before those of names and limits, so they come first in the list. Grids have a
    // separate call because the check in a row has no way to hand back a file name.
    const cs_GxMethodRow_* row = findGxMethod(definition.method);
    if (row == nullptr)
        errors.add(Error::GxMethod);
    else if (row->code == GxMethod::GridInterpolation)
        CS_gxGridInterpCheckNaming(definition, errors, gridFile);
    else
        row->check(definition, errors);
    errors.require(CS_keyNameCheck64(textOf(definition.key)).has_value(), Error::GxName);
    errors.require(isDatumName(textOf(definition.sourceDatum), mode), Error::GxSourceDatum);
    errors.require(isDatumName(textOf(definition.targetDatum), mode), Error::GxTargetDatum);
    checkIterationLimits(definition, errors);
    errors.require(isAccuracy(definition.accuracy), Error::GxAccuracy);
    return errors;
}

}  // namespace

std::span<const cs_GxMethodRow_> GxMethodTable() { return kMethods; }

// Null when the code has no row, as may happen with a code read from a damaged definition.
const cs_GxMethodRow_* findGxMethod(GxMethod code) {
    const auto* row = std::ranges::find(kMethods, code, &cs_GxMethodRow_::code);
    return row == std::end(kMethods) ? nullptr : row;
}

void checkIterationLimits(const cs_GeodeticTransform_& definition, ErrorList& errors) {
    const double convergence = definition.convergence;
    // From 0 to 39 iterations are accepted.
    errors.require(definition.maxIterations >= 0 && definition.maxIterations < 40, Error::GxIterations);
    errors.require(convergence > 1e-16 && convergence < 0.01, Error::GxConvergence);
    // The error value must be strictly above the convergence: 1e-9 with 1e-6 passes, 1e-6 with
    // 1e-6 does not. A NaN in either fails the comparison and is refused.
    errors.require(definition.errorValue > 1e-14 && convergence < 1 && convergence < definition.errorValue,
                   Error::GxErrorValue);
}

ErrorList CS_gxDefCheck(const cs_GeodeticTransform_& definition, int mode) {
    return checkDefinition(definition, mode, nullptr);
}

GxObjectPtr CS_gxObjectCreate(const cs_GeodeticTransform_& definition, Direction direction) {
    return guardMemory([&]() -> GxObjectPtr {
        // A refusal for a grid file that is missing or damaged names that file, else the transformation.
        std::string gridFile;
        // Mode 0 leaves out whether the datums are known, since fetching their set-ups below finds
        // that out.
        if (const ErrorList errors = checkDefinition(definition, 0, &gridFile); !errors.empty()) {
            const Error first = errors.errors().front();
            // Only the first error is reported. A missing grid file is thus named itself, while a
            // bad accuracy is reported under the transformation's key.
            const bool namesFile = CS_gxIsGridFileError(first) && !gridFile.empty();
            return fail(first, namesFile ? std::string_view(gridFile) : textOf(definition.key));
        }
        const Owned<cs_DatumSetup_> source = SetUpCache::datum(textOf(definition.sourceDatum));
        // The target is not looked up once the source has failed.
        const Owned<cs_DatumSetup_> target = source ? SetUpCache::datum(textOf(definition.targetDatum)) : nullptr;
        return target ? makeObject(definition, *source, *target, direction) : nullptr;
    });
}

GxObjectPtr CS_gxObjectCreateByName(std::string_view name, Direction direction) {
    CS_gxIndexNotePlace(name);
    const Owned<cs_GeodeticTransform_> definition = CS_gxDictGet(name);
    return definition ? CS_gxObjectCreate(*definition, direction) : nullptr;
}

GxObjectPtr CS_gxObjectCreateOf(const cs_GxIndexEntry_& entry, Direction direction) {
    CS_gxIndexNoteEntry(entry);
    const Owned<cs_GeodeticTransform_> definition = CS_gxDictGet(entry.name);
    return definition ? CS_gxObjectCreate(*definition, direction) : nullptr;
}

// Also tells the path builder whether the name kept with an error is that of a grid file.
bool CS_gxIsGridFileError(Error error) {
    return error == Error::GridFileMissing || error == Error::GridFileFormat || error == Error::GridFileName ||
           error == Error::GridFileOpen;
}

// Looks at the method alone; CS_gxLegacyObjectCreate also wants a target whose method is Wgs84.
bool CS_gxHasLegacyMethod(DatumMethod method) {
    return std::ranges::find(kLegacyMethods, method, &LegacyMethod::datumMethod) != std::end(kLegacyMethods);
}

GxObjectPtr CS_gxLegacyObjectCreate(const cs_DatumSetup_& source, const cs_DatumSetup_& target, Direction direction) {
    const auto* legacy = std::ranges::find(kLegacyMethods, source.method, &LegacyMethod::datumMethod);
    // Null here means that this route does not apply, and no error is posted.
    if (legacy == std::end(kLegacyMethods) || target.method != DatumMethod::Wgs84) return nullptr;
    cs_GeodeticTransform_ definition{};
    // A source NAD27 and a target WGS84 give the key NAD27_to_WGS84.
    setText(definition.key, common::format("%s_to_%s", source.key, target.key));
    setText(definition.sourceDatum, source.key);
    setText(definition.targetDatum, target.key);
    setText(definition.group, "USER");
    setText(definition.description, source.description);
    setText(definition.source, "Automatic conversion from Terravex 12.02 or earlier");
    definition.method = legacy->method;
    definition.accuracy = legacy->accuracy;
    // No check follows on this route, so the limits have to be filled with usable values here.
    definition.maxIterations = static_cast<std::int16_t>(kUsualLimits.maxIterations);
    definition.convergence = kUsualLimits.convergenceValue;
    definition.errorValue = kUsualLimits.errorValue;
    // The parameters come from the source datum alone.
    definition.block.analytical.shift = source.shift;
    return makeObject(definition, source, target, direction);
}

int CS_gxDefIsReentrant(const cs_GeodeticTransform_& definition) {
    const cs_GxMethodRow_* row = findGxMethod(definition.method);
    if (!row) return fail(Error::UnknownMethod, "<unknown>");
    if (row->code != GxMethod::GridInterpolation) return row->reentrant;
    // The first file that is not reentrant, or whose format is unknown, settles the answer: 0 or
    // -1, with later files not looked at. With no files the answer is 1.
    for (const GridFileEntry& entry : gridEntries(definition.block.grid)) {
        const cs_GridFormatRow_* format = findGridFormat(entry.format);
        if (!format) return -1;
        if (!format->reentrant) return 0;
    }
    return 1;
}
