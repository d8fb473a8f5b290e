#include <terravex/datum/DatumConversion.h>
#include <terravex/datum/PathCheck.h>
#include <terravex/dictionary/Definitions.h>

#include "datum/PathBuilder.h"
#include "datum/PathElements.h"

namespace {

DatumConversionPtr withoutSteps(std::string_view source, std::string_view target, ErrorMode mode) {
    auto conversion = std::make_unique<cs_DatumConversion_>();
    conversion->sourceDatum = source;
    conversion->targetDatum = target;
    conversion->errorMode = mode;
    return conversion;
}

bool append(cs_DatumConversion_& conversion, GxObjectPtr step) {
    if (!step) return false;
    conversion.steps.push_back(std::move(step));
    return true;
}

void nameAfter(cs_DatumConversion_& conversion, const cs_GeodeticPath_& path) {
    conversion.pathName = textOf(path.key);
    conversion.description = textOf(path.description);
    conversion.source = textOf(path.source);
    conversion.group = textOf(path.group);
}

// Whether the dictionaries leave it to the datum's own parameters.
bool isLegacyDatum(std::string_view datum) {
    Direction unused;
    return CS_gxIndexLength() < 2 || CS_gxIndexFindSource(unused, datum) == kNotIndexed;
}

bool chooseSteps(cs_DatumConversion_& conversion, const cs_DatumSetup_& source, const cs_DatumSetup_& target) {
    if (isLegacyDatum(conversion.sourceDatum)) {
        conversion.description = textOf(source.description);
        conversion.source = "Converted by automated process from Terravex 12.02 or earlier.";
        conversion.group = "USER";
        if (append(conversion, CS_gxLegacyObjectCreate(source, target))) return true;
    }
    const std::optional<DatumPath> path = findDatumPath(conversion.sourceDatum, conversion.targetDatum);
    if (!path) return false;
    if (path->stored) nameAfter(conversion, *path->stored);
    return std::ranges::all_of(path->hops, [&](const Hop& hop) {
        return append(conversion, CS_gxObjectCreateByName(hop.entry->name, hop.direction));
    });
}

}  // namespace

DatumConversionPtr CS_datumShiftSetUp(const cs_DatumSetup_& source, const cs_DatumSetup_& target, ErrorMode mode) {
    return guardMemory([&]() -> DatumConversionPtr {
        DatumConversionPtr conversion = withoutSteps(textOf(source.key), textOf(target.key), mode);
        if (*source.key && *target.key && !chooseSteps(*conversion, source, target)) return nullptr;
        return conversion;
    });
}

bool areJoinable(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target) {
    if (source.isNonEarth() == target.isNonEarth()) return true;
    CS_postError(Error::NonEarthConversion);
    return false;
}

DatumConversionPtr CS_datumShiftSetUpCs(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target,
                                        ErrorMode mode) {
    return areJoinable(source, target) ? CS_datumShiftSetUp(source.datum, target.datum, mode) : nullptr;
}

DatumConversionPtr CS_dtcFromTransform(std::string_view name, Direction direction, ErrorMode mode) {
    const Owned<cs_GeodeticTransform_> definition = CS_gxDictGet(name);
    if (!definition) return fail(Error::GxNotFound, name);
    return CS_dtcFromTransformDef(*definition, direction, mode);
}

DatumConversionPtr CS_dtcFromTransformDef(const cs_GeodeticTransform_& definition, Direction direction,
                                          ErrorMode mode) {
    return guardMemory([&]() -> DatumConversionPtr {
        GxObjectPtr step = CS_gxObjectCreate(definition, direction);
        if (!step) return nullptr;
        DatumConversionPtr conversion = withoutSteps(step->sourceDatum.key, step->targetDatum.key, mode);
        conversion->steps.push_back(std::move(step));
        return conversion;
    });
}

DatumConversionPtr CS_dtcFromPath(std::string_view name, Direction direction, ErrorMode mode) {
    const Owned<cs_GeodeticPath_> path = CS_gpDictGet(name);
    if (!path) return fail(Error::GxNotFound, name);
    return CS_dtcFromPathDef(*path, direction, mode);
}

DatumConversionPtr CS_dtcFromPathDef(const cs_GeodeticPath_& path, Direction direction, ErrorMode mode) {
    if (direction != Direction::Forward && direction != Direction::Inverse) return fail(Error::Internal, "CS_datum::6");
    if (!hasSoundElementCount(path)) return fail(Error::Internal, "CS_datum::1");
    if (direction == Direction::Inverse && !path.reversible) return nullptr;
    if (!CS_gpIsUsable(path)) return nullptr;
    return guardMemory([&]() -> DatumConversionPtr {
        DatumConversionPtr conversion = withoutSteps("", "", mode);
        nameAfter(*conversion, path);
        for (const cs_GeodeticPathElement_& element : elementsInOrder(path, direction)) {
            if (!append(*conversion, CS_gxObjectCreateByName(textOf(element.transformation), element.direction)))
                return nullptr;
        }
        return conversion;
    });
}

int CS_datumShiftIsReentrant(const cs_DatumConversion_& conversion) {
    for (const GxObjectPtr& step : conversion.steps) {
        if (const int answer = CS_gxObjectIsReentrant(*step); answer <= 0) return answer;
    }
    return 1;
}
