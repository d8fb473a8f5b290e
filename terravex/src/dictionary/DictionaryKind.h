// What differs between the dictionaries of the eight kinds of record.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/support/Error.h>

#include <string>

constexpr std::uint32_t CS_DICT_MAGIC_CS = 0x800d0012;
constexpr std::uint32_t CS_DICT_MAGIC_VCS = 0x800d0021;
constexpr std::uint32_t CS_DICT_MAGIC_CT = 0x3372ed6c;
constexpr std::size_t kMagicSize = 4;

struct DictionaryKind {
    std::string fileName;
    std::uint32_t magic;
    Error openFailed, wrongMagic;
    Error notFound = {}, protectedDistribution = {}, protectedByAge = {};
    const char* layout = "";  // of the whole record, or of a transformation's header
    std::uint64_t changes = 0;
};

template <class Record>
DictionaryKind& kindOf();

// 0 when the bytes start with the kind's magic; else -1 with an error posted.
int checkMagic(const DictionaryKind& kind, std::string_view bytes, const std::string& path);
std::string magicBytes(const DictionaryKind& kind);
