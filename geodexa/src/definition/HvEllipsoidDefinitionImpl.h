// The cs_Eldef_ behind HvEllipsoidDefinition. The engine's put completes the held record itself, also when it fails.
#pragma once

#include <geodexa/HvEllipsoidDefinition.h>
#include <terravex/dictionary/Definitions.h>

#include "definition/RecordDefinitionImpl.h"

namespace Geodexa {

// Connects the engine's ellipsoid dictionary to the shared record template. The traits tell that
// template which members hold the key, texts and stamp, and which CS_el calls read, write and
// delete an entry. The class adds typed access to the radii, the derived shape values and the
// group, working on the one cs_Eldef_ that the template holds, and computes great circles from it.
class HvEllipsoidDefinitionImpl;

struct EllipsoidTraits {
    using Record = cs_Eldef_;
    using Public = HvEllipsoidDefinition;
    using Impl = HvEllipsoidDefinitionImpl;
    static constexpr DefinitionType kType = kEllipsoidDefinition;
    static constexpr auto kKey = &cs_Eldef_::key;
    static constexpr auto kDescription = &cs_Eldef_::description;
    static constexpr auto kSource = &cs_Eldef_::source;
    static constexpr auto kStamp = &cs_Eldef_::stamp;
    static constexpr HvResult kUnknownCode = eKeyNotFound;
    // The put settles the shape (a near sphere becomes one, missing derived values are filled) in what it is given.
    static constexpr bool kPutsHeldRecord = true;

    static Owned<cs_Eldef_> get(std::string_view code) { return CS_elDictGet(code); }
    static int getAll(std::vector<cs_Eldef_>& all) { return CS_elDictGetAll(all); }
    // The reference is mutable because the engine writes its completed values back through it,
    // while remove below needs only to read the record.
    static int put(cs_Eldef_& record) { return CS_elDictPut(record); }
    static int remove(const cs_Eldef_& record) { return CS_elDictDelete(record); }
};

class HvEllipsoidDefinitionImpl : public RecordDefinitionImpl<EllipsoidTraits> {
public:
    using RecordDefinitionImpl::RecordDefinitionImpl;

    HvResult getEquatorialRadius(double& radius) const { return getValue(&cs_Eldef_::equatorialRadius, radius); }
    HvResult setEquatorialRadius(double radius) { return setRadius(&cs_Eldef_::equatorialRadius, radius); }
    HvResult getPolarRadius(double& radius) const { return getValue(&cs_Eldef_::polarRadius, radius); }
    HvResult setPolarRadius(double radius) { return setRadius(&cs_Eldef_::polarRadius, radius); }
    // Flattening and eccentricity have getters only, because both follow from the two radii. For
    // radii of 6378137 and 6356752.3142 the flattening is 21384.6858 / 6378137, about 1 / 298.257.
    HvResult getFlatteningRatio(double& flattening) const { return getValue(&cs_Eldef_::flattening, flattening); }
    HvResult getEccentricity(double& eccentricity) const { return getValue(&cs_Eldef_::eccentricity, eccentricity); }
    HvResult getGroup(HvString& group) const;
    HvResult setGroup(const HvString& group);
    HvResult getGreatCircle(double fromLongitude, double fromLatitude, double toLongitude, double toLatitude,
                            double& distance, double& azimuth) const;

private:
    // Takes the field as a pointer to member, so that both radius setters share one body and one
    // set of checks.
    HvResult setRadius(double cs_Eldef_::*field, double radius);
};

}  // namespace Geodexa
