// Definitions of one projection each, made in a line, and set up without a dictionary.
#pragma once

#include <terravex/coordsys/Setup.h>

#include <stdexcept>

#include "ScratchDictionaries.h"

inline const cs_Eldef_ kEarth = makeEllipsoid("EARTH"), kSphere = makeEllipsoid("SPHERE", 6371000, 6371000);

// A definition named after its projection, in metres.
inline cs_Csdef_ defineSystem(const char* key, Xy origin, std::initializer_list<double> parameters, double k0) {
    cs_Csdef_ system = makeSystem(key, key, parameters);
    system.originLongitude = origin.x;
    system.originLatitude = origin.y;
    system.scaleReduction = k0;
    return system;
}

// Throws, with the error, for a definition that is refused.
inline cs_CoordsysSetup_ setUp(const cs_Csdef_& definition, const cs_Eldef_& ellipsoid = kEarth) {
    const CoordsysSetupPtr system = CS_csSetupFromDefs(definition, nullptr, ellipsoid);
    if (!system) throw std::runtime_error(std::string(definition.key) + ": " + CS_lastErrorMessage);
    return *system;
}

// The errors of a definition's check, as numbers.
inline std::vector<int> errorsOf(const cs_Csdef_& definition) {
    std::vector<int> found;
    const ErrorList errors = CS_csDefCheck(definition, 0);
    for (const Error error : errors.errors()) found.push_back(static_cast<int>(error));
    return found;
}

// A point through the forward or the inverse, and the status that it must give.
struct Edge {
    cs_Csdef_ definition;
    Point3 in;
    bool isForward;
    int status;
};

// Whatever the status, the result must be a number.
inline void expectEdge(const Edge& edge) {
    const cs_CoordsysSetup_ system = setUp(edge.definition);
    Point3 out;
    EXPECT_EQ((edge.isForward ? CS_geographicToCs : CS_csToGeographic)(system, out.data(), edge.in.data()), edge.status)
        << edge.definition.key << ' ' << edge.in[0] << ' ' << edge.in[1];
    EXPECT_TRUE(std::isfinite(out[0] + out[1])) << edge.definition.key;
}
