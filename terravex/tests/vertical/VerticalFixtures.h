#pragma once

#include <terravex/vertical/CompoundConversion.h>

#include "datum/DatumFixtures.h"

// The geographic systems LL.A, LL.B and LL.WGS84, the ellipsoidal heights H.A, H.B and H.WGS84, and the gravity-related
// heights H.SEA, H.LAKE and H.RIVER. A lies 100 m up the polar axis from WGS84, and B 30 m.
class VerticalDictionaries : public DatumDictionaries {
protected:
    VerticalDictionaries() {
        for (const std::string datum : {"A", "B", "WGS84"}) {
            put(makeSystem("LL." + datum, "LL", {}, datum));
            put(makeHeights(datum, kEllipsoidal));
        }
        for (const char* key : {"SEA", "LAKE", "RIVER"}) {
            cs_Vdtdef_ datum{};
            setText(datum.key, key);
            put(datum);
            put(makeHeights(key, kGravityRelated));
        }
        put(makeShift("A", "WGS84", GxMethod::Geocentric, {{0, 0, 100}, {}, 0}));
        put(makeShift("B", "WGS84", GxMethod::Geocentric, {{0, 0, 30}, {}, 0}));
    }

    static cs_Vcsdef_ makeHeights(const std::string& datum, VerticalDatumType type) {
        cs_Vcsdef_ system{};
        setText(system.key, "H." + datum);
        setText(system.datum, datum);
        setText(system.unit, "METER");
        system.datumType = type;
        system.axisDirection = kAxisUp;
        return system;
    }

    static cs_VerticalTransform_ makeOffset(const std::string& source, const std::string& target, double metres,
                                            const char* interpolationDatum = "") {
        auto offset = makeLink<cs_VerticalTransform_>(source, target, VxMethod::Offset);
        offset.block.vertical.offset = metres;
        setText(offset.interpolationDatum, interpolationDatum);
        return offset;
    }
};
