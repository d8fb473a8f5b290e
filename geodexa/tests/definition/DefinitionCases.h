// What the typed tests of CommonBehaviourTest need to know of each dictionary-entry class: its Definition, its
// DefinitionType, the results of a missing and of a protected entry, `complete` (makes a held record one that the
// dictionary accepts) and `storeDistribution` (stores a protected entry with this program's own puts). A class joins
// the tests with its case here and its name in their list of types.
#pragma once

#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>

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

struct DatumCase {
    using Definition = Geodexa::HvDatumDefinition;
    static constexpr Geodexa::DefinitionType kType = Geodexa::kDatumDefinition;
    static constexpr HvResult kMissing = eKeyNotFound;
    static constexpr HvResult kProtected = eProtected;

    static void complete(Definition& definition) {
        definition.setEllipsoid(L"WGS84");
        definition.setDatumCalculationTechnique(Geodexa::kGeocentricTranslation);
    }

    static void storeDistribution(std::string_view code) {
        cs_Dtdef_ record = fixture::datum(code, "WGS84", DatumMethod::Geocentric);
        record.stamp = kDistributionStamp;
        fixture::put(record);
    }
};

struct CoordinateSystemCase {
    using Definition = Geodexa::HvCoordinateReferenceSystemDefinition;
    static constexpr Geodexa::DefinitionType kType = Geodexa::kCoordinateReferenceSystemDefinition;
    static constexpr HvResult kMissing = eKeyNotFound;
    static constexpr HvResult kProtected = eProtected;

    static void complete(Definition& definition) {
        definition.setProjectionCode(Geodexa::kProjectionLl);
        definition.setDatum(L"WGS84");
        definition.setUnitCode(Geodexa::kUnitDegree);
        definition.setMapScale(1);
        definition.setQuadrant(1);
    }

    static void storeDistribution(std::string_view code) {
        cs_Csdef_ record = fixture::system(code, "LL", "DEGREE");
        record.stamp = kDistributionStamp;
        fixture::put(record);
    }
};

// The vertical dictionaries have no results of their own for a missing or protected entry.
struct VerticalDatumCase {
    using Definition = Geodexa::HvVerticalDatumDefinition;
    static constexpr Geodexa::DefinitionType kType = Geodexa::kVerticalDatumDefinition;
    static constexpr HvResult kMissing = eNotApplicable;
    static constexpr HvResult kProtected = eNotApplicable;

    static void complete(Definition& definition) { definition.setGroup(L"TEST"); }

    static void storeDistribution(std::string_view code) {
        cs_Vdtdef_ record{};
        setText(record.key, code);
        record.stamp = kDistributionStamp;
        fixture::put(record);
    }
};

struct VerticalSystemCase {
    using Definition = Geodexa::HvVerticalCoordinateReferenceSystemDefinition;
    static constexpr Geodexa::DefinitionType kType = Geodexa::kVerticalCoordinateReferenceSystemDefinition;
    static constexpr HvResult kMissing = eNotApplicable;
    static constexpr HvResult kProtected = eNotApplicable;

    static void complete(Definition& definition) {
        definition.setType(Definition::kEllipsoidalHeights);
        definition.setDatum(L"WGS84");
        definition.setUnitCode(Geodexa::kUnitMeter);
        definition.setAxisDirection(Definition::kUp);
    }

    static void storeDistribution(std::string_view code) { fixture::put(fixture::verticalSystem(code, true)); }
};
