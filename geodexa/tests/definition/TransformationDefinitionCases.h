// What the typed tests need to know of the geodetic path and transformation definitions.
#pragma once

#include <geodexa/HvGeodeticPathDefinition.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <geodexa/HvGeodeticTransformationStandalone.h>

#include "GeodexaTest.h"

// Describes geodetic transformations and geodetic paths to typed tests under the same member
// names, so one test body can run for both. Each struct names the definition class, the results
// expected for missing and protected entries and the longest texts accepted. Its complete() fills
// in the datums, and for a transformation the method, of a definition whose code the caller sets,
// while storeDistribution() writes a record with the distribution stamp directly, past the
// definition's setters.
struct GeodeticTransformationCase {
    using Definition = Geodexa::HvGeodeticTransformationDefinition;
    static constexpr Geodexa::DefinitionType kType = Geodexa::kGeodeticTransformationDefinition;
    static constexpr HvResult kMissing = eKeyNotFound;
    static constexpr HvResult kProtected = eProtected;
    static constexpr std::size_t kCodeLength = 63, kDescriptionLength = 127;

    static void complete(Definition& definition) {
        definition.setSourceDatum(L"WGS84");
        definition.setTargetDatum(L"WGS84");
        // Despite its name this is a real object; it carries the code 0x1001, without which the
        // definition would belong to no family.
        const auto null = Geodexa::HvGeodeticTransformationStandalone::createObject();
        null->setMethodCode(0x1001);
        definition.setParameters(null.get());
    }

    static void storeDistribution(std::string_view code) {
        cs_GeodeticTransform_ record{};
        setText(record.key, code);
        setText(record.sourceDatum, "WGS84");
        setText(record.targetDatum, "WGS84");
        record.method = GxMethod::Null;
        record.stamp = kDistributionStamp;
        fixture::put(record);
    }
};

struct GeodeticPathCase {
    using Definition = Geodexa::HvGeodeticPathDefinition;
    static constexpr Geodexa::DefinitionType kType = Geodexa::kGeodeticPathDefinition;
    static constexpr HvResult kMissing = eKeyNotFound;
    static constexpr HvResult kProtected = eProtected;
    static constexpr std::size_t kCodeLength = 63, kDescriptionLength = 127;

    // No elements are needed, since a path with an empty list can be stored.
    static void complete(Definition& definition) {
        definition.setSourceDatum(L"WGS84");
        definition.setTargetDatum(L"WGS84");
    }

    static void storeDistribution(std::string_view code) {
        cs_GeodeticPath_ record{};
        setText(record.key, code);
        setText(record.sourceDatum, "WGS84");
        setText(record.targetDatum, "WGS84");
        record.stamp = kDistributionStamp;
        // The put call returns a status, which is handed to the check together with the code.
        fixture::check(CS_gpDictPut(record), code);
    }
};
