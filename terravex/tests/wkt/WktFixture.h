#pragma once

#include <gmock/gmock.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/support/Units.h>
#include <terravex/wkt/WktReader.h>

#include "ScratchDictionaries.h"
#include "wkt/SampleNames.h"

// Dictionaries with the objects of sampleNames, and the records of the text that was read last.
class WktFixture : public ScratchDictionaries {
protected:
    WktFixture() {
        useNames(names, systemDirectory);
        put(makeSystem("LL84", "LL"));
        put(makeSystem("UTM84-33N", "UTM", {33, 1}));
    }
    // Texts of units that the table lacks add them to it.
    ~WktFixture() override {
        NameMapperUnload();
        for (const cs_UnitRow_& unit : UnitsTable()) {
            if (unit.type != UnitType::Free && !std::ranges::count(m_units, std::string(unit.name)))
                CS_unitsTableDelete(unit.type, unit.name);
        }
    }

    void addName(const NameRow& row) {
        names.add(row);
        useNames(names, systemDirectory);
    }

    // The error that refuses the text, or None.
    Error read(std::string_view wkt, WktFlavor flavour = WktFlavor::None) {
        return wktToCsDefinitions(&cs, &dt, &el, flavour, wkt, true) == 0 ? Error::None : CS_lastErrorCode;
    }

    NameTable names = sampleNames();
    std::vector<std::string> m_units = [] {
        std::vector<std::string> units;
        for (const cs_UnitRow_& unit : UnitsTable()) {
            if (unit.type != UnitType::Free) units.emplace_back(unit.name);
        }
        return units;
    }();
    cs_Csdef_ cs{};
    cs_Dtdef_ dt{};
    cs_Eldef_ el{};
};

inline std::string replaced(std::string text, std::string_view old, std::string_view replacement) {
    return text.replace(text.find(old), old.size(), replacement);
}
