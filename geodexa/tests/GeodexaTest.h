// What the tests of Geodexa share: dictionaries of their own, and the module loaded over them as a client loads it.
//
// The dictionaries are written with the engine's puts of this program's own copy of the engine; the module reads them
// from the files with its copy.
#pragma once

#include <geodexa/HvDefinitionBase.h>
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

#include "DictionaryRecords.h"

namespace fixture {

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

// The code that a definition holds; empty when it holds none.
inline HvString codeOf(const Geodexa::HvDefinitionBase& definition) {
    HvString code;
    definition.getCode(code);
    return code;
}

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
