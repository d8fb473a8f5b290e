// The cs_GeodeticPath_ behind HvGeodeticPathDefinition: two datums and up to eight steps.
#pragma once

#include <geodexa/HvGeodeticPathDefinition.h>
#include <terravex/dictionary/Definitions.h>

#include "definition/DatumPairDefinitionImpl.h"

namespace Geodexa {

// Describes the path record to the shared datum-pair implementation and adds what a path has
// beyond it: the reversible flag, the steps and the EPSG variant. The traits give the base
// templates the record's members and dictionary calls, so they need not name cs_GeodeticPath_. The
// datum, group, accuracy and EPSG code accessors are inherited.
class HvGeodeticPathDefinitionImpl;

struct GeodeticPathTraits {
    using Record = cs_GeodeticPath_;
    using Public = HvGeodeticPathDefinition;
    using Impl = HvGeodeticPathDefinitionImpl;

    static constexpr DefinitionType kType = kGeodeticPathDefinition;
    static constexpr auto kKey = &Record::key;
    static constexpr auto kDescription = &Record::description;
    static constexpr auto kSource = &Record::source;
    static constexpr auto kStamp = &Record::stamp;
    static constexpr HvResult kUnknownCode = eKeyNotFound;

    static Owned<Record> get(std::string_view name) { return CS_gpDictGet(name); }
    static int getAll(std::vector<Record>& records) { return CS_gpDictGetAll(records); }
    // The engine gets a mutable reference, so a caller that must keep its record unchanged has to
    // pass a copy.
    static int put(Record& record) { return CS_gpDictPut(record); }
    static int remove(const Record& record) { return CS_gpDictDelete(record); }
};

class HvGeodeticPathDefinitionImpl : public DatumPairDefinitionImpl<GeodeticPathTraits> {
public:
    using DatumPairDefinitionImpl::DatumPairDefinitionImpl;

    HvResult getIsReversible(bool& reversible) const;
    HvResult setIsReversible(bool reversible);
    HvResult getPathElements(HvArray<HvSmartPtr<HvGeodeticPathElement>>& elements) const;
    HvResult setPathElements(const HvArray<HvSmartPtr<HvGeodeticPathElement>>& elements);
    // The variant is a plain number and goes straight through getValue, whereas the flag and the
    // steps need converting and are defined out of line.
    HvResult getEpsgVariant(short& variant) const { return getValue(&Record::epsgVariant, variant); }
    HvResult setEpsgVariant(short variant) { return setValue(&Record::epsgVariant, variant); }
};

}  // namespace Geodexa
