// The cs_Csdef_ behind HvCoordinateReferenceSystemDefinition, with its datum or its bare ellipsoid attached on demand.
#pragma once

#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/dictionary/Definitions.h>

#include "definition/Attached.h"
#include "definition/RecordDefinitionImpl.h"

namespace Geodexa {

// Gives a coordinate system definition its behaviour over one cs_Csdef_ record. The traits struct
// supplies RecordDefinitionImpl with the record type, its common fields and its dictionary calls,
// and the class adds what is particular to coordinate systems. Datum and ellipsoid exist twice, as
// a key text in the record and as an attached definition object, and the two have to agree. The
// class is declared ahead because the traits name it while it is still incomplete, and the traits
// in turn must be complete before the class can derive from the template.
class HvCoordinateReferenceSystemDefinitionImpl;

// Compile-time description of the record, with no state of its own. The field entries are pointers
// to members, so generic code can reach a field of a record without knowing the record's type.
struct CoordinateSystemTraits {
    using Record = cs_Csdef_;
    using Public = HvCoordinateReferenceSystemDefinition;
    using Impl = HvCoordinateReferenceSystemDefinitionImpl;
    static constexpr DefinitionType kType = kCoordinateReferenceSystemDefinition;
    static constexpr auto kKey = &cs_Csdef_::key;
    static constexpr auto kDescription = &cs_Csdef_::description;
    static constexpr auto kSource = &cs_Csdef_::source;
    static constexpr auto kStamp = &cs_Csdef_::stamp;
    static constexpr HvResult kUnknownCode = eKeyNotFound;

    // These adapters pass the dictionary's results on unchanged, so interpreting the int codes is
    // left to whoever calls them.
    static Owned<cs_Csdef_> get(std::string_view code) { return CS_csDictGet(code); }
    static int getAll(std::vector<cs_Csdef_>& all) { return CS_csDictGetAll(all); }
    // The record goes in as mutable, unlike in remove, so the dictionary call is free to write to
    // it.
    static int put(cs_Csdef_& record) { return CS_csDictPut(record); }
    static int remove(const cs_Csdef_& record) { return CS_csDictDelete(record); }
    // Edits both names in place inside the record. The unqualified calls find the function of the
    // namespace, because the member of the same name belongs to the class below and is not in
    // scope here.
    static void afterLoad(cs_Csdef_& record) {
        stripBrackets(record.ellipsoid);
        stripBrackets(record.datum);
    }
};

class HvCoordinateReferenceSystemDefinitionImpl : public RecordDefinitionImpl<CoordinateSystemTraits> {
public:
    using RecordDefinitionImpl::RecordDefinitionImpl;

    // N is deduced from the array, so the name must be passed as a true char array and not as a
    // pointer.
    template <std::size_t N>
    static void stripBrackets(char (&name)[N]) {
        // The qualification is needed: a plain stripBrackets would find this member first and call
        // itself without end.
        Geodexa::stripBrackets(name);
    }

    HvResult getType(CoordinateReferenceSystemType& type) const;

    HvResult getDatum(HvString& code) const { return getRequiredText(&cs_Csdef_::datum, code); }
    HvResult setDatum(const HvString& code);
    HvResult getDatumDefinition(HvSmartPtr<HvDatumDefinition>& datum) const;
    HvResult setDatumDefinition(const HvDatumDefinition* datum);
    HvResult getEllipsoid(HvString& code, bool fromDatum) const;
    HvResult setEllipsoid(const HvString& code);
    HvResult getEllipsoidDefinition(HvSmartPtr<HvEllipsoidDefinition>& ellipsoid, bool fromDatum) const;
    HvResult setEllipsoidDefinition(const HvEllipsoidDefinition* ellipsoid);

    // The datum or bare ellipsoid that the definition was given or has loaded; null when none is attached.
    const HvDatumDefinition* carriedDatum() const { return m_datum.get(); }
    const HvEllipsoidDefinition* carriedEllipsoid() const { return m_ellipsoid.get(); }

    HvResult getGroup(HvString& text) const { return getText(&cs_Csdef_::group, text); }
    // The legality check is the public class's own static function, so a caller who tests a text
    // beforehand is held to the same rule as the setter.
    HvResult setGroup(const HvString& text) { return setText(&cs_Csdef_::group, text, &Public::isLegalGroup); }
    HvResult getLocation(HvString& text) const { return getText(&cs_Csdef_::location, text); }
    HvResult setLocation(const HvString& text) { return setText(&cs_Csdef_::location, text, &Public::isLegalLocation); }
    HvResult getCountryOrState(HvString& text) const { return getText(&cs_Csdef_::country, text); }
    HvResult setCountryOrState(const HvString& text) {
        return setText(&cs_Csdef_::country, text, &Public::isLegalCountryOrState);
    }

    HvResult getProjectionCode(ProjectionCode& code) const;
    HvResult setProjectionCode(ProjectionCode code);
    HvResult getProjection(HvString& key) const { return getRequiredText(&cs_Csdef_::projection, key); }
    HvResult setProjection(const HvString& key);
    HvResult getProjectionParameterCount(std::uint32_t& count) const;
    HvResult getProjectionParameter(std::uint32_t index, double& value) const;
    HvResult setProjectionParameter(std::uint32_t index, double value);

    // The five constants that some projections do without.
    enum class Constant { OriginLongitude, OriginLatitude, FalseEasting, FalseNorthing, ScaleReduction };
    HvResult getConstant(Constant constant, double& value) const;
    HvResult setConstant(Constant constant, double value);

    HvResult getUnitCode(UnitCode& code) const;
    HvResult setUnitCode(UnitCode code);
    HvResult getUnits(HvString& name) const { return getRequiredText(&cs_Csdef_::unit, name); }
    // Unit name and scale have getters only; the unit is changed through setUnitCode.
    HvResult getUnitScale(double& scale) const { return getValue(&cs_Csdef_::unitScale, scale); }
    HvResult getQuadrant(short& quadrant) const;
    HvResult setQuadrant(short quadrant);

    // The member pointer tells which box of the record is meant, so one function can serve several
    // ranges.
    HvResult setBounds(Box cs_Csdef_::*range, double xMin, double yMin, double xMax, double yMax);
    // The three pointers are applied in turn: range picks the box in the record, corner a point of
    // that box, and axis one coordinate of that point.
    HvResult getBound(Box cs_Csdef_::*range, Xy Box::*corner, double Xy::*axis, double& value) const;

    HvResult getEpsgCode(std::int32_t& code) const;
    HvResult getSridCode(std::int32_t& code) const;
    HvResult getMapScale(double& scale) const { return getValue(&cs_Csdef_::mapScale, scale); }
    HvResult setMapScale(double scale) { return setValue(&cs_Csdef_::mapScale, scale); }
    HvResult getZeroX(double& threshold) const { return getValue(&cs_Csdef_::zeroX, threshold); }
    HvResult getZeroY(double& threshold) const { return getValue(&cs_Csdef_::zeroY, threshold); }
    // The two thresholds are read singly but set as a pair.
    HvResult setZeroes(double x, double y);

private:
    // The projection's code and flags, or the failure of the first.
    HvResult projection(ProjectionCode& code, std::uint32_t& flags) const;

    void dropAttached() override {
        m_datum.drop();
        m_ellipsoid.drop();
    }
    // Takes over both slots of the other definition, including an empty one.
    void copyAttached(const HvCoordinateReferenceSystemDefinitionImpl& other) override {
        m_datum.copyFrom(other.m_datum);
        m_ellipsoid.copyFrom(other.m_ellipsoid);
    }

    HvResult resolveDatum() const;

    // Mutable because definitions are attached on demand, which can happen inside const getters.
    mutable Attached<HvDatumDefinition> m_datum;
    // A slot of its own beside m_datum. Both dropAttached and copyAttached have to name every
    // slot, so a further attachment must be added to the two of them.
    mutable Attached<HvEllipsoidDefinition> m_ellipsoid;
};

}  // namespace Geodexa
