/*
 * Checks a path definition in widening steps: its names, the element count, each element alone,
 * and last whether the elements link source to target. Findings gather in one ErrorList, so a
 * caller can see several at once, though the chain walk reports just its first break.
 * CS_gpIsUsable asks for all of these steps and posts what they found.
 */
#include <terravex/datum/PathCheck.h>
#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>

#include "datum/PathElements.h"

namespace {

void checkElement(const cs_GeodeticPathElement_& element, int mode, ErrorList& errors) {
    errors.require(hasSoundDirection(element), Error::PathDirection);
    errors.require(CS_keyNameCheck64(textOf(element.transformation)).has_value(), Error::PathElementName);
    if (mode & kCheckPathChain) errors.require(indexEntryOf(element) != nullptr, Error::PathElementMissing);
}

// Of a path whose elements are all indexed.
Error firstBreak(const cs_GeodeticPath_& path) {
    // For a path from A to C with a forward element A to B and an inverse one defined C to B, this
    // runs A, B, C, and the final comparison with the target holds.
    std::string_view reached = textOf(path.sourceDatum);
    for (const cs_GeodeticPathElement_& element : std::span(path.elements, path.elementCount)) {
        const cs_GxIndexEntry_& entry = *indexEntryOf(element);
        if (element.direction == Direction::Inverse && !entry.inverseAllowed) return Error::PathInverse;
        if (!equalsNoCase(entry.from(element.direction), reached)) return Error::PathNotContinuous;
        reached = entry.to(element.direction);
    }
    return equalsNoCase(reached, textOf(path.targetDatum)) ? Error::None : Error::PathNotContinuous;
}

}  // namespace

ErrorList CS_gpDefCheck(const cs_GeodeticPath_& path, int mode) {
    ErrorList errors;
    errors.require(CS_keyNameCheck64(textOf(path.key)).has_value(), Error::PathName);
    if (mode & kCheckDatumNames) {
        errors.require(CS_dtNameKnown(textOf(path.sourceDatum)) != 0, Error::PathDatum);
        errors.require(CS_dtNameKnown(textOf(path.targetDatum)) != 0, Error::PathDatum);
    }
    // The count bounds the span below, so an unsound one ends the check before an element is read.
    if (!errors.require(hasSoundElementCount(path), Error::PathElementCount)) return errors;
    for (const cs_GeodeticPathElement_& element : std::span(path.elements, path.elementCount))
        checkElement(element, mode, errors);
    // firstBreak dereferences each index entry, so it needs the empty list: under this flag,
    // checkElement has then found them all.
    if (errors.empty() && (mode & kCheckPathChain)) {
        if (const Error error = firstBreak(path); error != Error::None) errors.add(error);
    }
    return errors;
}

bool CS_gpIsUsable(const cs_GeodeticPath_& path) {
    const ErrorList errors = CS_gpDefCheck(path, kCheckDatumNames | kCheckPathChain);
    errors.post(path.key, 1);
    return errors.empty();
}
