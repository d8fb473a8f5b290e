// The cs_GeodeticTransform_ behind HvGeodeticTransformationDefinition, whose method block the parameter classes
// read and write.
#pragma once

#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <terravex/dictionary/Definitions.h>

#include <optional>
#include <string>
#include <string_view>

#include "definition/DatumPairDefinitionImpl.h"

namespace Geodexa {

// Ties the engine's transformation dictionary to the shared datum-pair implementation and adds the
// fields that such a record has beyond it. Plain numbers pass between the caller and one record
// member through getValue and setValue, while flags, the definition type and the parameters need
// translating and are only declared here. The record's method links the last two: it determines
// the type, the type determines which parameter class is handed out, and setting parameters
// replaces the method.
class HvDatumShift;
class HvGeodeticTransformationDefinitionImpl;

// Gives the base templates their compile-time view of the record and its dictionary. whyNotFound
// is an extra that the ellipsoid and path traits do not have, so shared code cannot count on it in
// all traits.
struct GeodeticTransformationTraits {
    using Record = cs_GeodeticTransform_;
    using Public = HvGeodeticTransformationDefinition;
    using Impl = HvGeodeticTransformationDefinitionImpl;

    static constexpr DefinitionType kType = kGeodeticTransformationDefinition;
    static constexpr auto kKey = &Record::key;
    static constexpr auto kDescription = &Record::description;
    static constexpr auto kSource = &Record::source;
    static constexpr auto kStamp = &Record::stamp;
    static constexpr HvResult kUnknownCode = eKeyNotFound;

    static Owned<Record> get(std::string_view name) { return CS_gxDictGet(name); }
    // For a name "EPSG:n" of a transformation that the dictionaries leave out, what it is and why they leave it out.
    static std::optional<std::string> whyNotFound(std::string_view name);
    static int getAll(std::vector<Record>& records) { return CS_gxDictGetAll(records); }
    static int put(Record& record) { return CS_gxDictPut(record); }
    static int remove(const Record& record) { return CS_gxDictDelete(record); }
};

class HvGeodeticTransformationDefinitionImpl : public DatumPairDefinitionImpl<GeodeticTransformationTraits> {
public:
    using DatumPairDefinitionImpl::DatumPairDefinitionImpl;

    // The record calls this epsgVariant, as the path record does, but the public name for a
    // transformation is variation.
    HvResult getEpsgVariation(short& variation) const { return getValue(&Record::epsgVariant, variation); }
    HvResult setEpsgVariation(short variation) { return setValue(&Record::epsgVariant, variation); }
    HvResult getInverseSupported(bool& supported) const;
    HvResult setInverseSupported(bool supported);
    HvResult getMaxIterations(short& count) const { return getValue(&Record::maxIterations, count); }
    HvResult setMaxIterations(short count) { return setValue(&Record::maxIterations, count); }

    HvResult getConvergenceValue(double& value) const { return getValue(&Record::convergence, value); }
    HvResult setConvergenceValue(double value) { return setValue(&Record::convergence, value); }
    HvResult getErrorValue(double& value) const { return getValue(&Record::errorValue, value); }
    HvResult setErrorValue(double value) { return setValue(&Record::errorValue, value); }
    // Minimum and maximum longitude are kept as west and east, minimum and maximum latitude as
    // south and north. Each setter is given a single member and so has no opposite edge to compare
    // with; keeping the pair in order is up to the caller.
    HvResult getRangeMinLongitude(double& degrees) const { return getValue(&Record::west, degrees); }
    HvResult setRangeMinLongitude(double degrees) { return setValue(&Record::west, degrees); }
    HvResult getRangeMaxLongitude(double& degrees) const { return getValue(&Record::east, degrees); }
    HvResult setRangeMaxLongitude(double degrees) { return setValue(&Record::east, degrees); }
    HvResult getRangeMinLatitude(double& degrees) const { return getValue(&Record::south, degrees); }
    HvResult setRangeMinLatitude(double degrees) { return setValue(&Record::south, degrees); }
    HvResult getRangeMaxLatitude(double& degrees) const { return getValue(&Record::north, degrees); }
    HvResult setRangeMaxLatitude(double degrees) { return setValue(&Record::north, degrees); }

    // Derived from the method number on each call and not stored, so it follows setParameters at
    // once.
    HvResult getTransformationDefType(TransformationDefType& type) const;
    // Each successful call creates a new object, so two calls do not return the same one.
    HvResult getParameters(HvSmartPtr<HvGeodeticTransformationParameters>& parameters) const;
    // Accepts the common base type and detects the concrete class itself. A standalone object
    // changes only the method, the others change the block as well.
    HvResult setParameters(const HvGeodeticTransformationParameters* parameters);

    // A datum shift of this one transformation as the dictionaries hold it, which may differ from the unsaved record.
    HvResult getDatumShift(bool inverse, HvSmartPtr<HvDatumShift>& shift) const;
};

}  // namespace Geodexa
