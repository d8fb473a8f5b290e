/*
 * Gives tests small valid records and a fixture whose dictionaries lie in a temporary folder. A
 * test changes the fields it cares about in a made record and stores it with put.
 */
#pragma once

#include <gtest/gtest.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Definitions.h>
#include <testing/FileSizeLimit.h>
#include <testing/Files.h>

inline cs_Eldef_ makeEllipsoid(std::string_view key, double a = 6378137, double b = 6356752.314245179) {
    cs_Eldef_ ellipsoid{};
    setText(ellipsoid.key, key);
    ellipsoid.equatorialRadius = a;
    ellipsoid.polarRadius = b;
    ellipsoid.flattening = (a - b) / a;
    // The product equals a² - b² without subtracting two large squares, which would lose digits.
    ellipsoid.eccentricity = std::sqrt((a - b) * (a + b)) / a;
    return ellipsoid;
}

inline cs_Dtdef_ makeDatum(std::string_view key, std::string_view ellipsoid = "WGS84") {
    cs_Dtdef_ datum{};
    setText(datum.key, key);
    setText(datum.ellipsoid, ellipsoid);
    return datum;
}

// Parameters that are not given stay 0, and the list must fit the record's array. Only the exact
// projection "LL" gets degrees.
inline cs_Csdef_ makeSystem(std::string_view key, std::string_view projection,
                            std::initializer_list<double> parameters = {}, std::string_view datum = "WGS84") {
    cs_Csdef_ system{};
    setText(system.key, key);
    setText(system.datum, datum);
    setText(system.projection, projection);
    setText(system.unit, projection == "LL" ? "DEGREE" : "METER");
    std::ranges::copy(parameters, system.parameters);
    system.mapScale = system.scaleReduction = system.quadrant = 1;
    return system;
}

// Empty system dictionaries but for WGS84, and no user directory, for the length of a test.
class ScratchDictionaries : public testing::Test {
protected:
    // The directories and empty files must exist before the library is pointed at them and the
    // first records are stored.
    ScratchDictionaries() {
        std::filesystem::create_directories(systemDirectory);
        std::filesystem::create_directories(userDirectory);
        createEmptyDictionaries(systemDirectory);
        CS_protectModeSet(0);
        CS_userDictionaryDirSet(nullptr);
        CS_dictionaryDirSet(systemDirectory.c_str());
        cs_Dtdef_ datum = makeDatum("WGS84");
        datum.method = DatumMethod::Wgs84;
        put(makeEllipsoid("WGS84"));
        put(datum);
    }

    void useUserDirectory() { CS_userDictionaryDirSet(userDirectory.c_str()); }

    // Stores a copy with its kind's put, and returns the result.
    template <class Record>
    static int put(Record record) {
        // The record is taken by value, so what a put writes into it, such as a system's unit
        // scales, does not reach the caller's variable.
        if constexpr (std::is_same_v<Record, cs_Csdef_>) {
            return CS_csDictPut(record);
        } else if constexpr (std::is_same_v<Record, cs_Vcsdef_>) {
            return CS_vcsDictPut(record);
        } else if constexpr (std::is_same_v<Record, cs_Eldef_>) {
            return CS_elDictPut(record);
        } else {
            return Dictionary<Record>::update(record);
        }
    }

    // Must be declared before the two paths, which are built from it in the order of declaration.
    test::TempDir folder;
    const std::filesystem::path systemDirectory = folder / "system", userDirectory = folder / "user";
};
