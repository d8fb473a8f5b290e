// The coordinate systems of the dictionaries by the EPSG numbers that their records carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The key name of the system that carries the number, the system dictionary's before the user's; none when no system
// carries it, or when the dictionaries cannot be read. The index beside each dictionary, or else one pass over its
// systems, answers every number until they change.
std::optional<std::string> CS_csKeyOfEpsg(std::uint32_t epsg);
