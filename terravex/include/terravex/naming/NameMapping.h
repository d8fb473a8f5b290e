// The process's name mapper, loaded on first use from "NameMapper.csv" in the dictionary directory.
//
// Callers take turns. Wide names point into the mapper and die with NameMapperUnload; 8-bit names are UTF-8. When the
// mapper cannot be loaded, each function posts why and reports that it found nothing. An unknown name posts nothing.
#pragma once

#include <terravex/naming/NameMapper.h>

#include <optional>
#include <string>

// The mapper, or null when it cannot be loaded. With `release` it is destroyed instead. It is loaded from the image
// beside the text when there is one that was made of the text as it now stands, else from the text.
TcsNameMapper* NameMapperLoad(bool release = false);
inline TcsNameMapper* NameMapperUnload() { return NameMapperLoad(true); }

// Writes the image of the mapper that the text at the path loads, beside it, for NameMapperLoad; false when it cannot
// be written, when the text is empty or does not load, or when a text of the mapper would not come back from an image
// the same, and then none is left. Whoever changes the text need not remove the image: it then no longer fits.
bool NameMapperWriteImage(const std::string& textPath);

// An object's number in the target flavour: 0 when it has none there, and kNumberNotFound when the source flavour does
// not know the object.
std::uint32_t NameMapperNumberToNumber(NameType type, NameFlavour target, NameFlavour source, std::uint32_t number);
std::uint32_t NameMapperNameToNumber(NameType type, NameFlavour target, NameFlavour source, std::wstring_view name);
std::uint32_t NameMapperNameToNumberNarrow(NameType type, NameFlavour target, NameFlavour source,
                                           std::string_view name);

// An object's name in the target flavour, or null.
const wchar_t* NameMapperNameToName(NameType type, NameFlavour target, NameFlavour source, std::wstring_view name);
const wchar_t* NameMapperNumberToName(NameType type, NameFlavour target, NameFlavour source, std::uint32_t number);

// The same as a whole 8-bit text, which is never empty.
std::optional<std::string> mappedName(NameType type, NameFlavour target, NameFlavour source, std::string_view name);
std::optional<std::string> mappedName(NameType type, NameFlavour target, NameFlavour source, std::uint32_t number);

// The same cut to a buffer, which is emptied first. Having no buffer counts as finding nothing.
enum NameCopyResult { kNameCopied = 0, kNameEmpty = 1, kNameNotFound = 4 };
NameCopyResult NameMapperNameToNameNarrow(NameType type, char* buffer, std::size_t size, NameFlavour target,
                                          NameFlavour source, std::string_view name);
NameCopyResult NameMapperNumberToNameNarrow(NameType type, char* buffer, std::size_t size, NameFlavour target,
                                            NameFlavour source, std::uint32_t number);

// The preferred names of a flavour, in their order from 0; kNumberNotFound or null past the end.
std::uint32_t NameMapperNumberAt(NameType type, NameFlavour flavour, std::uint32_t index);
const wchar_t* NameMapperNameAt(NameType type, NameFlavour flavour, std::uint32_t index);
NameCopyResult NameMapperNameAtNarrow(char* buffer, std::size_t size, NameType type, NameFlavour flavour,
                                      std::uint32_t index);

// The flavours that know a name. AnyUnit and AnySystem are known to none.
FlavourSet NameMapperFlavourSet(NameType type, std::wstring_view name);
FlavourSet NameMapperFlavourSetNarrow(NameType type, std::string_view name);

// Between the key name of a horizontal or vertical system and its EPSG number; null and 0 when there is none. The name
// holds until this thread's next call.
const char* NameMapperEpsgToName(std::uint32_t epsgNumber);
std::uint32_t NameMapperNameToEpsg(std::string_view name);
