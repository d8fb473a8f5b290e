// One vertical transformation, set up to run, and the methods that it may have. Either of its datums may be a geodetic
// one, which stands for ellipsoidal heights.
#pragma once

#include <terravex/datum/GeodeticTransformation.h>

// A method's operations, on longitude and latitude in degrees and a height in metres. They keep no state.
class VxSlots {
public:
    virtual ~VxSlots() = default;

    // Each returns a ShiftStatus, and writes the height only with kShifted.
    virtual int forward(const double in[3], double& height) const = 0;
    virtual int inverse(const double in[3], double& height) const = 0;

    virtual bool covers(const double[3]) const { return true; }

    // Whether the parameters are all negligible.
    virtual bool isNull() const = 0;
};

struct cs_VerticalTransformObject_ {
    cs_VerticalTransform_ definition;
    Direction direction;  // in which a chain runs it
    std::unique_ptr<const VxSlots> slots;
};
using VxObjectPtr = std::unique_ptr<const cs_VerticalTransformObject_>;

struct cs_VxMethodRow_ {
    std::string_view key;
    std::unique_ptr<const VxSlots> (*setUp)(const cs_VerticalTransform_& definition);  // null on failure
    void (*check)(const cs_VerticalTransform_& definition, ErrorList& errors);
    VxMethod code;
    bool reentrant;
    std::uint32_t epsgMethod;
    const char* description;
};

std::span<const cs_VxMethodRow_> VxMethodTable();

// With kCheckDatumNames each datum must be either a geodetic or a vertical one, and one at least a vertical one.
ErrorList CS_vxDefCheck(const cs_VerticalTransform_& definition, int mode);

// Check the definition and open its grid files. Null, with an error posted, on failure.
VxObjectPtr CS_vxObjectCreate(const cs_VerticalTransform_& definition, Direction direction);
VxObjectPtr CS_vxObjectCreateByName(std::string_view name, Direction direction);

// Whether its method may run without the engine lock.
bool CS_vxObjectIsReentrant(const cs_VerticalTransformObject_& object);
