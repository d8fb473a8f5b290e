#pragma once

#include <terravex/naming/NameMapper.h>

#include <filesystem>
#include <string>
#include <vector>

// One object's names. In each list the first is the one that is written, and the others are also read.
struct NameRow {
    struct EpsgName {
        std::string name;
        std::uint32_t code = 0;
    };

    NameType type;
    std::string key;  // of the dictionary or the engine's table; empty for what is only recognised
    std::vector<std::string> esri = {};
    std::vector<std::string> ogc = {};
    std::vector<EpsgName> epsg = {};
    std::uint32_t parameterNumber = 0;
};

// Makes "NameMapper.csv" from rows of names. A bad row throws std::runtime_error.
class NameTable {
public:
    // Starts with the methods, parameters and units of the tables in that folder, which is data/names.
    explicit NameTable(const std::filesystem::path& folder);

    // Objects may share a name; the one that was added first is the one that is read.
    void add(const NameRow& row);

    std::string csv() const;

    // The names of a table's cell, in which ';' separates them.
    static std::vector<std::string> split(std::string_view cell);

private:
    void addTable(NameType type, const std::filesystem::path& path);
    void addNames(GenericIdValue id, NameType type, NameFlavour flavour, const std::vector<NameRow::EpsgName>& names);

    TcsNameMapper m_mapper;
};
