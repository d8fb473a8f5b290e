// The list of files in a geodetic or vertical grid transformation.
#pragma once

#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/Records.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <span>

#include "gridfile/GridPath.h"

inline std::span<const GridFileEntry> gridEntries(const GridBlock& block) {
    return std::span(block.files).first(std::clamp<int>(block.fileCount, 0, GridBlock::kMaxFiles));
}

// The way in which the file runs when the transformation runs forwards.
inline Direction directionOf(const GridFileEntry& entry) {
    const char letter = common::toUpper(entry.direction);
    return letter == 'F' ? Direction::Forward : letter == 'I' ? Direction::Inverse : Direction::None;
}

inline std::string pathOf(const GridFileEntry& entry) {
    return resolveGridPath(textOf(entry.path), CS_dictionaryDirGet());
}
