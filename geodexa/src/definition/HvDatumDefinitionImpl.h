// The cs_Dtdef_ behind HvDatumDefinition, with its ellipsoid attached on demand.
#pragma once

#include <geodexa/HvDatumDefinition.h>
#include <terravex/dictionary/Definitions.h>

#include "definition/Attached.h"
#include "definition/RecordDefinitionImpl.h"

namespace Geodexa {

// Describes the datum record to RecordDefinitionImpl and adds the datum's own fields, its seven
// shift parameters and its ellipsoid. The traits struct comes first because the class passes it to
// its base template, while the traits need no more than the name of the class, hence this
// declaration. Text fields go through the inherited text helpers, and the shift parameters through
// four private helpers that take a pointer to a member of SevenParameters.
class HvDatumDefinitionImpl;

// Static adapters and member pointers only. They carry the differences between this record and the
// others, so the generic base needs no datum code.
struct DatumTraits {
    using Record = cs_Dtdef_;
    using Public = HvDatumDefinition;
    using Impl = HvDatumDefinitionImpl;
    static constexpr DefinitionType kType = kDatumDefinition;
    static constexpr auto kKey = &cs_Dtdef_::key;
    static constexpr auto kDescription = &cs_Dtdef_::description;
    static constexpr auto kSource = &cs_Dtdef_::source;
    static constexpr auto kStamp = &cs_Dtdef_::stamp;
    static constexpr HvResult kUnknownCode = eKeyNotFound;

    static Owned<cs_Dtdef_> get(std::string_view code) { return CS_dtDictGet(code); }
    static int getAll(std::vector<cs_Dtdef_>& all) { return CS_dtDictGetAll(all); }
    static int put(cs_Dtdef_& record) { return CS_dtDictPut(record); }
    static int remove(const cs_Dtdef_& record) { return CS_dtDictDelete(record); }
};

class HvDatumDefinitionImpl : public RecordDefinitionImpl<DatumTraits> {
public:
    using RecordDefinitionImpl::RecordDefinitionImpl;

    HvResult getEllipsoid(HvString& code) const { return getRequiredText(&cs_Dtdef_::ellipsoid, code); }
    // Besides writing the key it drops the attached ellipsoid. Code that wrote the record's
    // ellipsoid field by another way would leave an attachment that no longer fits the key.
    HvResult setEllipsoid(const HvString& code);
    HvResult getEllipsoidDefinition(HvSmartPtr<HvEllipsoidDefinition>& ellipsoid) const;
    HvResult setEllipsoidDefinition(const HvEllipsoidDefinition* ellipsoid);
    // The ellipsoid that the datum was given or has loaded; null when none is attached.
    const HvEllipsoidDefinition* carriedEllipsoid() const { return m_ellipsoid.get(); }
    HvResult getGroup(HvString& text) const { return getText(&cs_Dtdef_::group, text); }
    // Passes the public legality check along, so setter and isLegalGroup cannot disagree.
    HvResult setGroup(const HvString& text) {
        return setText(&cs_Dtdef_::group, text, &HvDatumDefinition::isLegalGroup);
    }
    HvResult getLocation(HvString& text) const { return getText(&cs_Dtdef_::location, text); }
    HvResult setLocation(const HvString& text) {
        return setText(&cs_Dtdef_::location, text, &HvDatumDefinition::isLegalLocation);
    }
    HvResult getCountryOrState(HvString& text) const { return getText(&cs_Dtdef_::country, text); }
    HvResult setCountryOrState(const HvString& text) {
        return setText(&cs_Dtdef_::country, text, &HvDatumDefinition::isLegalCountryOrState);
    }
    HvResult getDatumCalculationTechnique(DatumCalculationTechnique& technique) const;
    HvResult setDatumCalculationTechnique(DatumCalculationTechnique technique);
    // The public offset is the record's delta triple.
    HvResult getOffset(double& x, double& y, double& z) const {
        return getShiftVector(&SevenParameters::delta, x, y, z);
    }
    HvResult setOffset(double x, double y, double z) { return setShiftVector(&SevenParameters::delta, x, y, z); }
    // The stored number is in parts per million, not a factor: a datum with a scale factor of
    // 1.0000015 gives 1.5 here.
    HvResult getScale(double& scale) const { return getShiftValue(&SevenParameters::scale, scale); }
    HvResult setScale(double scale) { return setShiftValue(&SevenParameters::scale, scale); }
    HvResult getRotationAngles(double& x, double& y, double& z) const {
        return getShiftVector(&SevenParameters::rotation, x, y, z);
    }
    HvResult setRotationAngles(double x, double y, double z) {
        return setShiftVector(&SevenParameters::rotation, x, y, z);
    }

private:
    // The seven parameters that the record carries, as stored: metres, arc seconds and parts per million.
    HvResult getShiftVector(double (SevenParameters::*vector)[3], double& x, double& y, double& z) const;
    // The parameter type admits only arrays of exactly three doubles, which is why scale, a single
    // double, needs the other pair of helpers.
    HvResult setShiftVector(double (SevenParameters::*vector)[3], double x, double y, double z);
    HvResult getShiftValue(double SevenParameters::*value, double& out) const {
        if (!m_record) return eNotInitialized;
        out = m_record->shift.*value;
        return eOk;
    }
    // Changes the record held by this object; the dictionary is not touched here.
    HvResult setShiftValue(double SevenParameters::*value, double in) {
        if (!m_record) return eNotInitialized;
        m_record->shift.*value = in;
        return eOk;
    }

    void dropAttached() override { m_ellipsoid.drop(); }
    // Copies the attachment alone; the key text that it must match is part of the record.
    void copyAttached(const HvDatumDefinitionImpl& other) override { m_ellipsoid.copyFrom(other.m_ellipsoid); }

    // Mutable because getEllipsoidDefinition is const and yet may have to load the ellipsoid into
    // this slot.
    mutable Attached<HvEllipsoidDefinition> m_ellipsoid;
};

}  // namespace Geodexa
