// Dictionaries with two datums besides WGS84, transformations between them, and a small NADCON grid.
//
// ED50 (International 1924) joins WGS84 by the geocentric translation of EPSG 1133, whose reference points come from
// an independent implementation, and by a null transformation. NAD27 (Clarke 1866) joins it by a grid that shifts
// points 3 arc seconds north from 100 to 76 west and 40 to 44 north, with and without a fallback outside it.
#pragma once

#include <cmath>
#include <cstring>

#include "GeodexaTest.h"

namespace fixture {

// A NADCON file of 25 columns and 5 rows, one degree apart, of one value.
inline std::string nadconFile(float west, float south, float value) {
    const auto bytesOf = [](auto number) { return std::string(reinterpret_cast<const char*>(&number), sizeof number); };
    std::string bytes = "NADCON EXTRACTED REGION";
    bytes.resize(64, ' ');
    bytes += bytesOf(25) + bytesOf(5) + bytesOf(1) + bytesOf(west) + bytesOf(1.0f) + bytesOf(south) + bytesOf(1.0f) +
             bytesOf(0.0f);
    bytes.resize(4 * 26);
    for (int row = 0; row < 5; ++row) {
        bytes += bytesOf(0);
        for (int column = 0; column < 25; ++column) bytes += bytesOf(value);
    }
    return bytes;
}

inline void addTransformations(const Dictionaries& dictionaries) {
    put(ellipsoid("INTNL", 6378388, 6356911.946128));
    put(datum("ED50", "INTNL", DatumMethod::None));
    put(system("LLED50", "LL", "DEGREE", {}, "ED50"));
    cs_GeodeticTransform_ translation = transformation("ED50_to_WGS84", "ED50", "WGS84", GxMethod::ThreeParameter);
    translation.block.analytical.shift = {{-87, -98, -121}, {0, 0, 0}, 0};
    put(translation);
    put(transformation("ED50_to_WGS84_null", "ED50", "WGS84", GxMethod::Null));

    put(ellipsoid("CLRK66", 6378206.4, 6356583.8));
    put(datum("NAD27", "CLRK66", DatumMethod::None));
    put(system("LL27", "LL", "DEGREE", {}, "NAD27"));
    test::writeFile(dictionaries.system / "Vertcon.gdc", "# none\n");
    test::writeFile(dictionaries.system / "grid.las", nadconFile(-100, 40, 3));
    test::writeFile(dictionaries.system / "grid.los", nadconFile(-100, 40, 0));
    cs_GeodeticTransform_ grid = transformation("NAD27_to_WGS84", "NAD27", "WGS84", GxMethod::GridInterpolation);
    grid.block.grid.fileCount = 1;
    grid.block.grid.files[0] = {GridFormat::Nadcon, 'F', "./grid.l?s"};
    put(grid);
    setText(grid.key, "NAD27_to_WGS84_fallback");
    setText(grid.block.grid.fallback, "NAD27_to_WGS84_null");
    put(grid);
    put(transformation("NAD27_to_WGS84_null", "NAD27", "WGS84", GxMethod::Null));
}

}  // namespace fixture

class TransformationTest : public GeodexaTest {
protected:
    void SetUp() override {
        fixture::addTransformations(dictionaries);
        start();
    }
};
