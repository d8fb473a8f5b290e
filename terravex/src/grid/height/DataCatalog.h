// Geodetic data catalogs (".gdc"): text files that list the grid files of one kind of data.
//
//     # a comment
//     fallback = NAME
//     ./Usa/vertconw.94, buffer size, flags, density in minutes of arc
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How an entry's path was written: the last two are relative to the catalog's directory.
enum class CatalogPathKind { AsWritten, BelowCatalog, AboveCatalog };

struct cs_DataCatalogEntry_ {
    std::string path;
    double density;  // degrees; 0 for the file's own
    std::int32_t bufferSize;
    std::uint32_t flags;
    CatalogPathKind pathKind;
};

struct cs_DataCatalog_ {
    std::string directory;  // without a separator at its end
    std::string fallback;
    std::vector<cs_DataCatalogEntry_> entries;
    std::vector<std::string> comments;  // the first three blocks of comment lines
};

// Null with the error posted.
std::unique_ptr<cs_DataCatalog_> CS_catalogLoad(std::string path);
