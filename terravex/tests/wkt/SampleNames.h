#pragma once

#include <data/NameTable.h>
#include <terravex/naming/NameMapping.h>
#include <testing/Files.h>
#include <testing/Paths.h>

// The shipped names of methods, parameters and units, and those of WGS 84 and its UTM zone 33N.
inline NameTable sampleNames() {
    NameTable names(test::sourcePath("data/names"));
    names.add({NameType::Ellipsoid, "WGS84", {"WGS_1984"}, {}, {{"WGS 84", 7030}}});
    names.add({NameType::Datum, "WGS84", {"D_WGS_1984"}, {"WGS_1984"}, {{"World Geodetic System 1984", 6326}}});
    names.add({NameType::GeographicSystem, "LL84", {"GCS_WGS_1984"}, {}, {{"WGS 84", 4326}}});
    names.add(
        {NameType::ProjectedSystem, "UTM84-33N", {"WGS_1984_UTM_Zone_33N"}, {}, {{"WGS 84 / UTM zone 33N", 32633}}});
    return names;
}

// Makes these the process's names.
inline void useNames(const NameTable& names, const std::filesystem::path& directory) {
    test::writeFile(directory / "NameMapper.csv", names.csv());
    NameMapperUnload();
}
