// The elements of a stored path.
#pragma once

#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <vector>

inline bool hasSoundElementCount(const cs_GeodeticPath_& path) {
    return path.elementCount >= 1 && path.elementCount <= kMaxSteps;
}

inline bool hasSoundDirection(const cs_GeodeticPathElement_& element) {
    return element.direction == Direction::Forward || element.direction == Direction::Inverse;
}

// Null when the element names no transformation.
inline const cs_GxIndexEntry_* indexEntryOf(const cs_GeodeticPathElement_& element) {
    const std::string_view name = textOf(element.transformation);
    return CS_gxIndexEntry(CS_gxIndexFindName(CS_keyNameCheck64(name).value_or(name)));
}

// In the order and the directions in which a point passes them when the path is run that way. Needs a sound count.
inline std::vector<cs_GeodeticPathElement_> elementsInOrder(const cs_GeodeticPath_& path, Direction way) {
    std::vector elements(path.elements, path.elements + path.elementCount);
    if (way == Direction::Inverse) {
        std::ranges::reverse(elements);
        for (cs_GeodeticPathElement_& element : elements) {
            if (hasSoundDirection(element)) element.direction = opposite(element.direction);
        }
    }
    return elements;
}
