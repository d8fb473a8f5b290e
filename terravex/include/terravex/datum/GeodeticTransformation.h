// One geodetic transformation, set up to run, and the methods that it may have.
//
// A point is longitude and latitude in degrees, positive east and north, and an ellipsoidal height in metres.
#pragma once

#include <terravex/projection/CoordsysSetup.h>
#include <terravex/support/Error.h>

#include <memory>
#include <span>
#include <string_view>

struct cs_GxIndexEntry_;

// What a datum shift says of a point.
enum ShiftStatus : int {
    kShiftFailed = -1,  // with an error posted
    kShifted = 0,
    kNotShifted = 1,  // outside the coverage and left as it was, or the last guess of an iteration that did not end
    kShiftedByFallback = 2,
};

// A method's operations. They keep no state and allocate nothing.
class GxSlots {
public:
    virtual ~GxSlots() = default;

    // Each returns a ShiftStatus and writes all of `out`, which may be `in`. The 2D forms copy the height.
    virtual int forward2D(double out[3], const double in[3]) const = 0;
    virtual int forward3D(double out[3], const double in[3]) const = 0;
    virtual int inverse2D(double out[3], const double in[3]) const = 0;
    virtual int inverse3D(double out[3], const double in[3]) const = 0;

    virtual bool covers(const double[3]) const { return true; }

    // Whether the parameters are all negligible.
    virtual bool isNull() const { return false; }
};

struct cs_GeodeticTransformObject_ {
    cs_GeodeticTransform_ definition;
    cs_DatumSetup_ sourceDatum, targetDatum;  // the definition's, whatever the direction
    Direction direction;                      // in which a conversion runs it
    std::unique_ptr<const GxSlots> slots;
};
using GxObjectPtr = std::unique_ptr<const cs_GeodeticTransformObject_>;

struct cs_GxMethodRow_ {
    std::string_view key;
    std::unique_ptr<const GxSlots> (*setUp)(const cs_GeodeticTransformObject_& object);  // null on failure
    void (*check)(const cs_GeodeticTransform_& definition, ErrorList& errors);
    GxMethod code;
    bool reentrant;
    std::uint32_t epsgMethod;
    const char* description;
};

std::span<const cs_GxMethodRow_> GxMethodTable();

// Null for a code that names no method.
const cs_GxMethodRow_* findGxMethod(GxMethod code);

// What the check of a transformation or path also looks up: its datums, and a path's transformations.
enum DatumCheckMode { kCheckDatumNames = 1, kCheckPathChain = 2 };

ErrorList CS_gxDefCheck(const cs_GeodeticTransform_& definition, int mode);

// Check the definition, read its datums and open its grid files. Null, with an error posted, on failure.
GxObjectPtr CS_gxObjectCreate(const cs_GeodeticTransform_& definition, Direction direction);
GxObjectPtr CS_gxObjectCreateByName(std::string_view name, Direction direction);
// The same for the transformation of an entry of the index, whose record the index finds without a search.
GxObjectPtr CS_gxObjectCreateOf(const cs_GxIndexEntry_& entry, Direction direction);

// The shift to WGS84 that a Molodensky, Bursa/Wolf, seven-parameter or geocentric-translation datum carries itself.
// Null for any other pair of datums, with nothing posted. Run inversely, it shifts from WGS84 to the datum.
GxObjectPtr CS_gxLegacyObjectCreate(const cs_DatumSetup_& source, const cs_DatumSetup_& target,
                                    Direction direction = Direction::Forward);

// Whether a datum of the method carries its own shift to WGS84.
bool CS_gxHasLegacyMethod(DatumMethod method);

// Whether the error is of a grid file that is missing, damaged, misnamed or cannot be opened: one that names the file.
bool CS_gxIsGridFileError(Error error);

inline int CS_gxObjectForward2D(const cs_GeodeticTransformObject_& object, double out[3], const double in[3]) {
    return object.slots->forward2D(out, in);
}
inline int CS_gxObjectForward3D(const cs_GeodeticTransformObject_& object, double out[3], const double in[3]) {
    return object.slots->forward3D(out, in);
}
inline int CS_gxObjectInverse2D(const cs_GeodeticTransformObject_& object, double out[3], const double in[3]) {
    return object.slots->inverse2D(out, in);
}
inline int CS_gxObjectInverse3D(const cs_GeodeticTransformObject_& object, double out[3], const double in[3]) {
    return object.slots->inverse3D(out, in);
}
inline bool CS_gxObjectIsNull(const cs_GeodeticTransformObject_& object) { return object.slots->isNull(); }

// 1 when it may run without the engine lock, 0 when not, -1 for an unknown method or grid format.
int CS_gxDefIsReentrant(const cs_GeodeticTransform_& definition);
inline int CS_gxObjectIsReentrant(const cs_GeodeticTransformObject_& object) {
    return CS_gxDefIsReentrant(object.definition);
}
