// One entry of the geodetic path dictionary: an ordered chain of one to eight stored geodetic transformations, each
// run forward or inversely, from a source datum to a target datum. The engine uses a stored path between its two datums
// in preference to building one.
//
// Nothing here tests the chain: its transformations, their directions and whether the datums join are tested when a
// datum shift is set up from the path, which then fails. Codes are 1 to 63 bytes in UTF-8, datum codes 1 to 23.
#pragma once

#include <geodexa/HvDefinitionBase.h>
#include <geodexa/HvGeodeticPathElement.h>

namespace Geodexa {

class GEODEXA_EXPORT HvGeodeticPathDefinition : public HvDefinitionBase {
public:
    HVRX_DECLARE_MEMBERS(HvGeodeticPathDefinition);

    static constexpr std::size_t kMaxElements = 8;

    // eNotApplicable for an empty code, eKeyNotFound for one in neither dictionary; `out` then stays as it was.
    static HvResult load(const HvString& code, HvSmartPtr<HvGeodeticPathDefinition>& out);

    // The user dictionary's entries, then the system dictionary's.
    static HvResult loadAll(HvArray<HvSmartPtr<HvGeodeticPathDefinition>>& out);

    static bool isLegalCode(const HvString& code);                // 1 to 63 bytes
    static bool isLegalDescription(const HvString& description);  // at most 127
    static bool isLegalSource(const HvString& source);            // at most 63
    static bool isLegalGroup(const HvString& group);              // at most 23

    // Each getter of a datum gives eNotApplicable when it is empty. The datum need not exist.
    HvResult getSourceDatum(HvString& datum) const;
    HvResult setSourceDatum(const HvString& datum);
    HvResult getTargetDatum(HvString& datum) const;
    HvResult setTargetDatum(const HvString& datum);

    // Whether the path may also run from its target datum to its source datum, its elements then in reverse order.
    HvResult getIsReversible(bool& reversible) const;
    HvResult setIsReversible(bool reversible);

    // New objects each time, in path order.
    HvResult getPathElements(HvArray<HvSmartPtr<HvGeodeticPathElement>>& elements) const;

    // At most kMaxElements, none of them empty; else eInvalidInput and nothing changes.
    HvResult setPathElements(const HvArray<HvSmartPtr<HvGeodeticPathElement>>& elements);

    HvResult getGroup(HvString& group) const;
    HvResult setGroup(const HvString& group);
    HvResult getAccuracy(double& metres) const;
    HvResult setAccuracy(double metres);
    HvResult getEpsgCode(short& code) const;
    HvResult setEpsgCode(short code);
    HvResult getEpsgVariant(short& variant) const;
    HvResult setEpsgVariant(short variant);

protected:
    HvGeodeticPathDefinition();
};

using HvGeodeticPathDefinitionPtr = HvSmartPtr<HvGeodeticPathDefinition>;

}  // namespace Geodexa
