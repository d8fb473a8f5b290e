// The cs_Vcsdef_ behind HvVerticalCoordinateReferenceSystemDefinition, with its horizontal or vertical datum attached
// on demand.
#pragma once

#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/dictionary/Definitions.h>

#include "definition/Attached.h"
#include "definition/RecordDefinitionImpl.h"

namespace Geodexa {

// Declared ahead because the traits name the Impl, while the Impl's base class is built from the
// traits.
class HvVerticalCoordinateReferenceSystemDefinitionImpl;

struct VerticalSystemTraits {
    using Record = cs_Vcsdef_;
    using Public = HvVerticalCoordinateReferenceSystemDefinition;
    using Impl = HvVerticalCoordinateReferenceSystemDefinitionImpl;
    static constexpr DefinitionType kType = kVerticalCoordinateReferenceSystemDefinition;
    // The size of this array also limits what load accepts: the trimmed code must be at least one
    // character shorter than the field.
    static constexpr auto kKey = &cs_Vcsdef_::key;
    static constexpr auto kDescription = &cs_Vcsdef_::description;
    static constexpr auto kSource = &cs_Vcsdef_::source;
    static constexpr auto kStamp = &cs_Vcsdef_::stamp;
    // Given by load for a code too long for the key, before the engine is asked.
    static constexpr HvResult kUnknownCode = eNotApplicable;

    // Neither this nor the three calls below takes the engine lock. RecordDefinitionImpl and the
    // load templates hold an EngineGuard around them, and a new direct caller must do the same.
    static Owned<cs_Vcsdef_> get(std::string_view code) { return CS_vcsDictGet(code); }
    static int getAll(std::vector<cs_Vcsdef_>& all) { return CS_vcsDictGetAll(all); }
    // This kind does not define kPutsHeldRecord, so update passes a copy here and keeps it only on
    // success; a refused put leaves the held record as it was.
    static int put(cs_Vcsdef_& record) { return CS_vcsDictPut(record); }
    // Failure is reported differently from put: remove() takes any result but zero as an error,
    // update() only a negative one.
    static int remove(const cs_Vcsdef_& record) { return CS_vcsDictDelete(record); }
    // Runs on each record that load or loadAll brings in, before a definition adopts it, so
    // getDatum answers with the stripped name.
    static void afterLoad(cs_Vcsdef_& record) { stripBrackets(record.datum); }
};

// The record is packed: its numbers are read and written by value, never through a reference or member pointer.
class HvVerticalCoordinateReferenceSystemDefinitionImpl : public RecordDefinitionImpl<VerticalSystemTraits> {
public:
    using RecordDefinitionImpl::RecordDefinitionImpl;
    using Type = Public::Type;
    using AxisDirection = Public::AxisDirection;

    template <std::size_t N>
    static void stripBrackets(char (&name)[N]) {
        // The qualification is needed: inside the class the plain name finds this member first,
        // which would call itself without end.
        Geodexa::stripBrackets(name);
    }

    HvResult getType(Type& type) const;
    HvResult setType(Type type);
    HvResult getAxisDirection(AxisDirection& direction) const;
    HvResult setAxisDirection(AxisDirection direction);
    HvResult getUnitCode(UnitCode& code) const;
    HvResult setUnitCode(UnitCode code);
    HvResult getUnits(HvString& name) const { return getRequiredText(&cs_Vcsdef_::unit, name); }
    HvResult getUnitScale(double& metresPerUnit) const;
    HvResult getDatum(HvString& code) const { return getRequiredText(&cs_Vcsdef_::datum, code); }
    HvResult setDatum(const HvString& code);
    HvResult getDatumDefinition(HvSmartPtr<HvDatumDefinition>& datum) const;
    HvResult setDatumDefinition(const HvDatumDefinition* datum);
    HvResult getVerticalDatumDefinition(HvSmartPtr<HvVerticalDatumDefinition>& datum) const;
    HvResult setVerticalDatumDefinition(const HvVerticalDatumDefinition* datum);
    HvResult setLonLatBounds(double lonMin, double latMin, double lonMax, double latMax);

    enum class Bound { West, South, East, North };
    HvResult getBound(Bound bound, double& value) const;

    HvResult getEpsgCode(std::int32_t& code) const;
    // An empty group is a valid answer and gives eOk, unlike an empty unit or datum, for which
    // getRequiredText gives eNotApplicable.
    HvResult getGroup(HvString& text) const { return getText(&cs_Vcsdef_::group, text); }
    HvResult setGroup(const HvString& text) { return setText(&cs_Vcsdef_::group, text, &Public::isLegalGroup); }

private:
    // setDatum, which also gives the record that datum type.
    HvResult setDatumOfType(const HvString& code, VerticalDatumType datumType);

    // eOk when the record's heights are of that type, else the failure of getType or eNotApplicable.
    HvResult requireType(Type type) const;

    // Called by initialize(true) once the record is zeroed. A datum left in either slot would
    // belong to a name that the record no longer holds.
    void dropAttached() override {
        m_datum.drop();
        m_verticalDatum.drop();
    }
    // setRecord leaves attachments alone, so copyFrom needs this step to bring them in line with
    // the copied record. A further cached definition must be added both here and in dropAttached.
    void copyAttached(const HvVerticalCoordinateReferenceSystemDefinitionImpl& other) override {
        m_datum.copyFrom(other.m_datum);
        m_verticalDatum.copyFrom(other.m_verticalDatum);
    }

    // Mutable because the const getters attach the datum on demand.
    mutable Attached<HvDatumDefinition> m_datum;
    mutable Attached<HvVerticalDatumDefinition> m_verticalDatum;
};

}  // namespace Geodexa
