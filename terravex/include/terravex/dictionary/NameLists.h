// The key names of the dictionaries, read once and again after a change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using NameList = std::vector<std::string>;

// The user directory's names, then the system directory's. Null when they cannot be read. A list holds until the next
// change of its dictionaries.
const NameList* CS_csNameList();
const NameList* CS_dtNameList();
const NameList* CS_elNameList();
const NameList* CS_vcsNameList();
const NameList* CS_vdtNameList();

// 1 known; 0 unknown or no valid key name; negative when the list cannot be read.
int CS_csNameKnown(std::string_view name);
int CS_dtNameKnown(std::string_view name);
int CS_elNameKnown(std::string_view name);
int CS_vcsNameKnown(std::string_view name);
int CS_vdtNameKnown(std::string_view name);

// 1 with the name at that index; 0 with an empty name past the end; negative on failure.
int CS_csEnum(int index, std::string& name);
int CS_dtEnum(int index, std::string& name);
int CS_elEnum(int index, std::string& name);

// Lists the system dictionary's systems whose useful range holds the point, for CS_csRangeEnum. Their count, or -1.
int CS_csRangeEnumSetup(double longitude, double latitude);
int CS_csRangeEnum(int index, std::string& name);

// Also drops what is cached of the dictionary files.
void releaseNameLists();
