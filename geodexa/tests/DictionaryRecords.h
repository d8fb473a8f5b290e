// Dictionary records built in a line, and the engine's puts that store them, for the tests and the benchmarks. A put
// that fails throws with the engine's message.
#pragma once

#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Error.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fixture {

// The record starts zeroed, here and in the builders below, so whatever is not set reads as 0 or
// an empty string.
inline cs_Eldef_ ellipsoid(std::string_view key, double a, double b) {
    cs_Eldef_ record{};
    setText(record.key, key);
    record.equatorialRadius = a;
    record.polarRadius = b;
    return record;
}

inline cs_Dtdef_ datum(std::string_view key, std::string_view ellipsoid, DatumMethod method = DatumMethod::None) {
    cs_Dtdef_ record{};
    setText(record.key, key);
    setText(record.ellipsoid, ellipsoid);
    record.method = method;
    return record;
}

// A system on a datum, or with `onEllipsoid` on an ellipsoid only.
inline cs_Csdef_ system(std::string_view key, std::string_view projection, std::string_view unit,
                        std::initializer_list<double> parameters = {}, std::string_view datum = "WGS84",
                        bool onEllipsoid = false) {
    cs_Csdef_ record{};
    setText(record.key, key);
    // `datum` then holds an ellipsoid key, and the other field stays empty. With the default it
    // means the ellipsoid "WGS84".
    setText(onEllipsoid ? record.ellipsoid : record.datum, datum);
    setText(record.projection, projection);
    setText(record.unit, unit);
    // The list fills the parameters from the first: {32, 1} sets the first two and leaves the rest
    // 0. It must not be longer than the record's array, as the copy checks no length.
    std::copy(parameters.begin(), parameters.end(), record.parameters);
    // Both are factors, so the 0 of a zeroed record would not do as a neutral value; 1 does.
    record.mapScale = record.scaleReduction = 1;
    record.quadrant = 1;
    return record;
}

// Heights above WGS84, in metres, upwards; with `distribution` stamped as a distribution definition.
inline cs_Vcsdef_ verticalSystem(std::string_view key, bool distribution = false, std::string_view datum = "WGS84") {
    cs_Vcsdef_ record{};
    setText(record.key, key);
    setText(record.datum, datum);
    setText(record.unit, "METER");
    record.datumType = kEllipsoidal;
    record.axisDirection = kAxisUp;
    // Without it the stamp stays 0, like that of the other records built here.
    if (distribution) record.stamp = kDistributionStamp;
    return record;
}

// Needs both datums by key but stores only their names, so nothing is looked up until the record
// is used. Parameters of the method are left at 0 for the caller to fill in.
inline cs_GeodeticTransform_ transformation(std::string_view key, std::string_view source, std::string_view target,
                                            GxMethod method) {
    cs_GeodeticTransform_ record{};
    setText(record.key, key);
    setText(record.sourceDatum, source);
    setText(record.targetDatum, target);
    record.method = method;
    record.inverseSupported = 1;
    record.maxIterations = 10;
    record.convergence = 1e-9;
    record.errorValue = 1e-6;
    return record;
}

inline cs_VerticalTransform_ verticalTransformation(std::string_view key, std::string_view source,
                                                    std::string_view target, VxMethod method) {
    cs_VerticalTransform_ record{};
    setText(record.key, key);
    setText(record.sourceDatum, source);
    setText(record.targetDatum, target);
    record.method = method;
    record.inverseSupported = 1;
    return record;
}

// Only a negative result is a failure; zero and positive ones pass. The message is fetched at
// once, before another engine call can replace it, and follows the record's key, as in "WGS84: "
// and the engine's text.
inline void check(int result, std::string_view what) {
    if (result < 0) {
        char message[256];
        CS_lastErrorText(message, sizeof message);
        throw std::runtime_error(std::string(what) + ": " + message);
    }
}

// The overloads let a test write put() for any of these records, with the type choosing the
// dictionary. Records that refer to others by key are best put after them, as the fixture does
// with ellipsoid, datum and system.
inline void put(cs_Eldef_ record) { check(CS_elDictPut(record), record.key); }
inline void put(cs_Dtdef_ record) { check(CS_dtDictPut(record), record.key); }
inline void put(cs_Csdef_ record) { check(CS_csDictPut(record), record.key); }
inline void put(cs_Vdtdef_ record) { check(CS_vdtDictPut(record), record.key); }
inline void put(cs_Vcsdef_ record) { check(CS_vcsDictPut(record), record.key); }
inline void put(cs_GeodeticTransform_ record) { check(CS_gxDictPut(record), record.key); }
inline void put(cs_VerticalTransform_ record) { check(CS_vxDictPut(record), record.key); }

}  // namespace fixture
