// What the tests of Geodexa share: dictionaries of their own, and the module loaded over them as a client loads it.
//
// The dictionaries are written with the engine's puts of this program's own copy of the engine; the module reads them
// from the files with its copy.
#pragma once

#include <gtest/gtest.h>
#include <root/HvAssert.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Text.h>
#include <testing/Files.h>
#include <testing/ScopedVariable.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace fixture {

inline cs_Eldef_ ellipsoid(std::string_view key, double a, double b) {
    cs_Eldef_ record{};
    setText(record.key, key);
    record.equatorialRadius = a;
    record.polarRadius = b;
    return record;
}

inline cs_Dtdef_ datum(std::string_view key, std::string_view ellipsoid, DatumMethod method) {
    cs_Dtdef_ record{};
    setText(record.key, key);
    setText(record.ellipsoid, ellipsoid);
    record.method = method;
    return record;
}

// A system on a datum, or with `onEllipsoid` on an ellipsoid only.
inline cs_Csdef_ system(std::string_view key, std::string_view projection, std::string_view unit,
                        std::initializer_list<double> parameters = {}, std::string_view datum = "WGS84",
                        bool onEllipsoid = false) {
    cs_Csdef_ record{};
    setText(record.key, key);
    setText(onEllipsoid ? record.ellipsoid : record.datum, datum);
    setText(record.projection, projection);
    setText(record.unit, unit);
    std::copy(parameters.begin(), parameters.end(), record.parameters);
    record.mapScale = record.scaleReduction = 1;
    record.quadrant = 1;
    return record;
}

// Heights above WGS84, in metres, upwards; with `distribution` stamped as a distribution definition.
inline cs_Vcsdef_ verticalSystem(std::string_view key, bool distribution = false, std::string_view datum = "WGS84") {
    cs_Vcsdef_ record{};
    setText(record.key, key);
    setText(record.datum, datum);
    setText(record.unit, "METER");
    record.datumType = kEllipsoidal;
    record.axisDirection = kAxisUp;
    if (distribution) record.stamp = kDistributionStamp;
    return record;
}

inline void check(int result, std::string_view what) {
    if (result < 0) {
        char message[256];
        CS_lastErrorText(message, sizeof message);
        throw std::runtime_error(std::string(what) + ": " + message);
    }
}

inline void put(cs_Eldef_ record) { check(CS_elDictPut(record), record.key); }
inline void put(cs_Dtdef_ record) { check(CS_dtDictPut(record), record.key); }
inline void put(cs_Csdef_ record) { check(CS_csDictPut(record), record.key); }
inline void put(cs_Vdtdef_ record) { check(CS_vdtDictPut(record), record.key); }
inline void put(cs_Vcsdef_ record) { check(CS_vcsDictPut(record), record.key); }
inline void put(cs_GeodeticTransform_ record) { check(CS_gxDictPut(record), record.key); }
inline void put(cs_VerticalTransform_ record) { check(CS_vxDictPut(record), record.key); }

// System dictionaries with WGS84 (its ellipsoid, datum and geographic system "LL84"), "UTM84-32N", and the user
// directory beside them. More is added with put while the directories are this program's.
class Dictionaries {
public:
    Dictionaries() {
        std::filesystem::create_directories(system);
        std::filesystem::create_directories(user);
        if (createEmptyDictionaries(system.string()) != 0 || CS_dictionaryDirSet(system.c_str()) != 0)
            throw std::runtime_error("no dictionaries");
        CS_userDictionaryDirSet(nullptr);
        CS_protectModeSet(0);
        put(ellipsoid("WGS84", 6378137, 6356752.314245179));
        put(datum("WGS84", "WGS84", DatumMethod::Wgs84));
        put(fixture::system("LL84", "LL", "DEGREE"));
        put(fixture::system("UTM84-32N", "UTM", "METER", {32, 1}));
    }

    // Makes this program's puts go to the user directory, as the module's do.
    void useUserDirectory() const { CS_userDictionaryDirSet(user.c_str()); }

    test::TempDir folder;
    const std::filesystem::path system = folder / "system", user = folder / "user";
};

}  // namespace fixture

// Each test has its own dictionaries and starts the module over them; it is stopped again at the end, by which time
// the test must have released every object of it.
class GeodexaTest : public testing::Test {
protected:
    GeodexaTest() = default;
    ~GeodexaTest() override { stop(); }

    // Starts the module over the dictionaries as they are now.
    void start() {
        stop();
        const test::ScopedVariable systemPath("KESTRAND_DICTIONARY_PATH", dictionaries.system.c_str());
        const test::ScopedVariable userPath("KESTRAND_USER_DICTIONARY_PATH", dictionaries.user.c_str());
        hvrxDynamicLinker()->loadModule(L"Geodexa");
    }

    void stop() {
        if (hvrxDynamicLinker()->getModule(L"Geodexa")) {
            EXPECT_TRUE(hvrxDynamicLinker()->unloadModule(L"Geodexa"));
        }
    }

    void SetUp() override { start(); }

    fixture::Dictionaries dictionaries;
};

// The code of an HvError that the operation throws; eOk when it throws none.
template <class Operation>
HvResult thrownBy(Operation operation) {
    try {
        operation();
    } catch (const HvError& error) {
        return error.code();
    }
    return eOk;
}

// Silences the platform's assertions for a scope.
class QuietAsserts {
public:
    QuietAsserts() : m_previous(hvSetAssertHandler([](const char*, const char*, int) {})) {}
    ~QuietAsserts() { hvSetAssertHandler(m_previous); }
    QuietAsserts(const QuietAsserts&) = delete;
    QuietAsserts& operator=(const QuietAsserts&) = delete;

private:
    HvAssertHandler m_previous;
};
