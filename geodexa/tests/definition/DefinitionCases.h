// What the typed tests need to know of each dictionary-entry class.
#pragma once

#include <geodexa/HvEllipsoidDefinition.h>

#include "GeodexaTest.h"

struct EllipsoidCase {
    using Definition = Geodexa::HvEllipsoidDefinition;
    static constexpr Geodexa::DefinitionType kType = Geodexa::kEllipsoidDefinition;
    static constexpr HvResult kMissing = eKeyNotFound;
    static constexpr HvResult kProtected = eProtected;

    // Makes a held record one that the dictionary accepts.
    static void complete(Definition& definition) {
        definition.setEquatorialRadius(6378137.0);
        definition.setPolarRadius(6356752.314245);
    }

    // A distribution entry of that code, with the fixture's own puts.
    static void storeDistribution(std::string_view code) {
        cs_Eldef_ record = fixture::ellipsoid(code, 6378137.0, 6356752.314245);
        record.stamp = kDistributionStamp;
        fixture::put(record);
    }
};
