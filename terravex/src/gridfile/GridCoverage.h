// The rectangle that a grid covers, in degrees. The default covers nothing.
#pragma once

struct cs_GridCoverage_ {
    double west = 180;
    double south = 90;
    double east = -180;
    double north = -90;
    double density = 0;  // the spacing of the nodes

    // With all four edges.
    bool contains(double longitude, double latitude) const {
        return longitude >= west && longitude <= east && latitude >= south && latitude <= north;
    }
};

// The density at a point inside, else 0. The north and east edges are outside: they belong to the neighbouring grid.
inline double CS_gridCoverageTest(const cs_GridCoverage_& coverage, const double ll[2]) {
    constexpr double kEdge = 1e-12;
    const bool inside = ll[0] >= coverage.west && ll[1] >= coverage.south && ll[0] < coverage.east - kEdge &&
                        ll[1] < coverage.north - kEdge;
    return inside ? coverage.density : 0;
}
