// The translations of NameMapping.h with the process's default flavour as their target or their source.
#pragma once

#include <terravex/naming/NameMapping.h>

// Returns the previous default, which at first is Native. None changes nothing.
NameFlavour NameMapperSetDefaultFlavour(NameFlavour flavour);
inline NameFlavour defaultFlavour() { return NameMapperSetDefaultFlavour(NameFlavour::None); }

inline std::uint32_t NameMapperNameToDefaultNumber(NameType type, NameFlavour source, std::wstring_view name) {
    return NameMapperNameToNumber(type, defaultFlavour(), source, name);
}

inline std::uint32_t NameMapperNumberToDefaultNumber(NameType type, NameFlavour source, std::uint32_t number) {
    return NameMapperNumberToNumber(type, defaultFlavour(), source, number);
}

inline const wchar_t* NameMapperNameToDefaultName(NameType type, NameFlavour source, std::wstring_view name) {
    return NameMapperNameToName(type, defaultFlavour(), source, name);
}

inline const wchar_t* NameMapperNumberToDefaultName(NameType type, NameFlavour source, std::uint32_t number) {
    return NameMapperNumberToName(type, defaultFlavour(), source, number);
}

inline std::uint32_t NameMapperNameToDefaultNumberNarrow(NameType type, NameFlavour source, std::string_view name) {
    return NameMapperNameToNumberNarrow(type, defaultFlavour(), source, name);
}

inline NameCopyResult NameMapperNameToDefaultNameNarrow(NameType type, char* buffer, std::size_t size,
                                                        NameFlavour source, std::string_view name) {
    return NameMapperNameToNameNarrow(type, buffer, size, defaultFlavour(), source, name);
}

inline NameCopyResult NameMapperNumberToDefaultNameNarrow(NameType type, char* buffer, std::size_t size,
                                                          NameFlavour source, std::uint32_t number) {
    return NameMapperNumberToNameNarrow(type, buffer, size, defaultFlavour(), source, number);
}

inline std::uint32_t NameMapperDefaultNameToNumber(NameType type, NameFlavour target, std::wstring_view name) {
    return NameMapperNameToNumber(type, target, defaultFlavour(), name);
}

inline std::uint32_t NameMapperDefaultNumberToNumber(NameType type, NameFlavour target, std::uint32_t number) {
    return NameMapperNumberToNumber(type, target, defaultFlavour(), number);
}

inline const wchar_t* NameMapperDefaultNameToName(NameType type, NameFlavour target, std::wstring_view name) {
    return NameMapperNameToName(type, target, defaultFlavour(), name);
}

inline const wchar_t* NameMapperDefaultNumberToName(NameType type, NameFlavour target, std::uint32_t number) {
    return NameMapperNumberToName(type, target, defaultFlavour(), number);
}

inline std::uint32_t NameMapperDefaultNameToNumberNarrow(NameType type, NameFlavour target, std::string_view name) {
    return NameMapperNameToNumberNarrow(type, target, defaultFlavour(), name);
}

inline NameCopyResult NameMapperDefaultNameToNameNarrow(NameType type, char* buffer, std::size_t size,
                                                        NameFlavour target, std::string_view name) {
    return NameMapperNameToNameNarrow(type, buffer, size, target, defaultFlavour(), name);
}

inline NameCopyResult NameMapperDefaultNumberToNameNarrow(NameType type, char* buffer, std::size_t size,
                                                          NameFlavour target, std::uint32_t number) {
    return NameMapperNumberToNameNarrow(type, buffer, size, target, defaultFlavour(), number);
}
