// A name map that knows the WGS84 ellipsoid, datum and systems "LL84" and "UTM84-32N" of the test dictionaries under
// their names in WKT, for the tests that read or write it.
#pragma once

#include <data/NameTable.h>
#include <testing/Paths.h>

namespace fixture {

// More names may be added before the table is written into the dictionaries.
inline NameTable wgs84Names() {
    NameTable names(test::sourcePath("data/names"));
    names.add({NameType::Ellipsoid, "WGS84", {"WGS_1984"}, {}, {{"WGS 84", 7030}}});
    names.add({NameType::Datum, "WGS84", {"D_WGS_1984"}, {"WGS_1984"}, {{"World Geodetic System 1984", 6326}}});
    names.add({NameType::GeographicSystem, "LL84", {"GCS_WGS_1984"}, {}, {{"WGS 84", 4326}}});
    names.add(
        {NameType::ProjectedSystem, "UTM84-32N", {"WGS_1984_UTM_Zone_32N"}, {}, {{"WGS 84 / UTM zone 32N", 32632}}});
    return names;
}

}  // namespace fixture
