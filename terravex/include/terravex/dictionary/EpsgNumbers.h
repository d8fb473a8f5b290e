// The coordinate systems of the dictionaries by the EPSG numbers that their records carry.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The key name of the system that carries the number, the system dictionary's before the user's; none when no system
// carries it, or when the dictionaries cannot be read. The index beside each dictionary, or else one pass over its
// systems, answers every number until they change.
std::optional<std::string> CS_csKeyOfEpsg(std::uint32_t epsg);

// Why the registry's object of that number is not in the dictionaries, from the list that the distribution's
// dictionaries carry of what they leave out (left-out.tsv of the system directory: kind, EPSG number, name, reason, a
// tab between each), as a refusal says it: "EPSG:8857 (WGS 84 / Equal Earth Greenwich) is left out of the dictionaries:
// method 1078 (Equal Earth) is not one of the engine's". Only rows of the kinds given count. None when the list holds
// no such row, or is missing or cannot be read; the error that the caller reported stays as it was. The list is read
// at each call: it is there for refusals, and costs the look-ups that succeed nothing.
std::optional<std::string> CS_leftOutOfDictionaries(std::uint32_t epsg, std::initializer_list<std::string_view> kinds);
