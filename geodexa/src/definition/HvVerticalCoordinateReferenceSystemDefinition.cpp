/*
 * Presents an engine vertical coordinate system record through the public definition class. The
 * record has one datum code, and its datum type decides what the code refers to: a datum
 * definition for ellipsoidal heights or a vertical datum definition for gravity-related ones.
 * Definition objects attached for either kind sit in m_datum and m_verticalDatum, and are dropped
 * when a new code or type makes them stale. Public members fetch the implementation through
 * startCall and forward to it.
 */
#include <geodexa/Helper.h>

#include "definition/HvVerticalCoordinateReferenceSystemDefinitionImpl.h"

namespace Geodexa {

using Impl = HvVerticalCoordinateReferenceSystemDefinitionImpl;
using Definition = HvVerticalCoordinateReferenceSystemDefinition;

HvResult Impl::getType(Type& type) const {
    if (!m_record) return eNotInitialized;
    const std::int16_t datumType = m_record->datumType;
    // A stored value that is neither of the two known ones reads as kUnknownHeights. The caller
    // gets that value together with eNotApplicable.
    type = datumType == kGravityRelated ? Definition::kGravityRelatedHeights
           : datumType == kEllipsoidal  ? Definition::kEllipsoidalHeights
                                        : Definition::kUnknownHeights;
    return type == Definition::kUnknownHeights ? eNotApplicable : eOk;
}

// Changing the type keeps the datum code but drops the attached object of the other kind, which no
// longer fits: gravity-related heights drop m_datum, ellipsoidal ones drop m_verticalDatum. An
// unknown type is refused before anything changes.
HvResult Impl::setType(Type type) {
    if (!m_record) return eNotInitialized;
    if (type == Definition::kGravityRelatedHeights) {
        m_record->datumType = kGravityRelated;
        m_datum.drop();
    } else if (type == Definition::kEllipsoidalHeights) {
        m_record->datumType = kEllipsoidal;
        m_verticalDatum.drop();
    } else {
        return eNotApplicable;
    }
    return eOk;
}

HvResult Impl::getAxisDirection(AxisDirection& direction) const {
    if (!m_record) return eNotInitialized;
    const std::int16_t axis = m_record->axisDirection;
    direction = axis == kAxisUp     ? Definition::kUp
                : axis == kAxisDown ? Definition::kDown
                                    : Definition::kUnknownDirection;
    return direction == Definition::kUnknownDirection ? eNotApplicable : eOk;
}

HvResult Impl::setAxisDirection(AxisDirection direction) {
    if (!m_record) return eNotInitialized;
    // The unknown direction can be read but not written. With it excluded, the choice between two
    // values below covers what is left.
    if (direction != Definition::kUp && direction != Definition::kDown) return eNotApplicable;
    m_record->axisDirection = direction == Definition::kUp ? kAxisUp : kAxisDown;
    return eOk;
}

HvResult Impl::getUnitCode(UnitCode& code) const {
    if (!m_record) return eNotInitialized;
    // The record identifies its unit by name, so the code is looked up from that text on each call
    // and the lookup's result is passed on.
    return Helper::getUnitCode(fieldText(m_record->unit), code);
}

HvResult Impl::setUnitCode(UnitCode code) {
    if (!m_record) return eNotInitialized;
    UnitType type{};
    double factor = 1.0;
    // The lookup comes before the writes, so a code it refuses leaves the old name and factor
    // together.
    if (const HvResult result = Helper::getUnitCodeInformation(code, type, factor); result != eOk) return result;
    HvString name;
    Helper::getUnitCodeName(code, name);
    setField(m_record->unit, narrowed(name));
    // Name and factor must change together, because getUnitCode reads only the name and
    // getUnitScale only the factor. For the international foot the factor is 0.3048 metres per
    // unit.
    m_record->unitFactor = factor;
    return eOk;
}

HvResult Impl::getUnitScale(double& metresPerUnit) const {
    if (!m_record) return eNotInitialized;
    metresPerUnit = m_record->unitFactor;
    return eOk;
}

// Both kinds of datum share this one field, so the same legality check applies whichever kind the
// code names.
HvResult Impl::setDatum(const HvString& code) {
    if (const HvResult result = setText(&cs_Vcsdef_::datum, code, &HvDatumDefinition::isLegalCode); result != eOk)
        return result;
    // An attached definition belongs to the previous code. It is dropped only after the new code
    // was accepted, so a refused code leaves the attachment in place.
    dropAttached();
    return eOk;
}

// Passes on the failures of getType as well, so the datum getters need no record check of their
// own.
HvResult Impl::requireType(Type wanted) const {
    Type type{};
    if (const HvResult result = getType(type); result != eOk) return result;
    return type == wanted ? eOk : eNotApplicable;
}

HvResult Impl::getDatumDefinition(HvSmartPtr<HvDatumDefinition>& datum) const {
    if (const HvResult result = requireType(Definition::kEllipsoidalHeights); result != eOk) return result;
    // The code is supplied through a callback, so it is read from the record at the time getClone
    // asks for it.
    return m_datum.getClone(datum, [this](HvString& code) { return getDatum(code); });
}

HvResult Impl::getVerticalDatumDefinition(HvSmartPtr<HvVerticalDatumDefinition>& datum) const {
    if (const HvResult result = requireType(Definition::kGravityRelatedHeights); result != eOk) return result;
    return m_verticalDatum.getClone(datum, [this](HvString& code) { return getDatum(code); });
}

HvResult Impl::setDatumOfType(const HvString& code, VerticalDatumType datumType) {
    const HvResult result = setDatum(code);
    // The type follows only an accepted code, so a refusal leaves both as they were. Success also
    // stands in for a null check on m_record, which this line does not make itself.
    if (result == eOk) m_record->datumType = datumType;
    return result;
}

// The callback stores code and type, and setDatum inside it drops whatever is attached. The new
// object must therefore be kept after the callback has run, or it would be dropped at once.
HvResult Impl::setDatumDefinition(const HvDatumDefinition* datum) {
    return m_datum.attach(datum, [this](const HvString& code) { return setDatumOfType(code, kEllipsoidal); });
}

// Takes the same route with the gravity-related type, so the caller need not call setType first.
HvResult Impl::setVerticalDatumDefinition(const HvVerticalDatumDefinition* datum) {
    return m_verticalDatum.attach(datum,
                                  [this](const HvString& code) { return setDatumOfType(code, kGravityRelated); });
}

HvResult Impl::setLonLatBounds(double lonMin, double latMin, double lonMax, double latMax) {
    if (!m_record) return eNotInitialized;
    // Opposite corners may be given in either order: longitudes 10 and -5 are stored as west -5
    // and east 10. The comparison is purely numeric, so 170 and -170 become west -170 and east
    // 170.
    if (lonMin > lonMax) std::swap(lonMin, lonMax);
    if (latMin > latMax) std::swap(latMin, latMax);
    m_record->west = lonMin;
    m_record->south = latMin;
    m_record->east = lonMax;
    m_record->north = latMax;
    return eOk;
}

HvResult Impl::getBound(Bound bound, double& value) const {
    if (!m_record) return eNotInitialized;
    const cs_Vcsdef_& record = *m_record;
    // There is no default case, which lets a compiler warn when a new Bound has no branch here.
    switch (bound) {
        case Bound::West: value = record.west; break;
        case Bound::South: value = record.south; break;
        case Bound::East: value = record.east; break;
        case Bound::North: value = record.north; break;
    }
    return eOk;
}

HvResult Impl::getEpsgCode(std::int32_t& code) const {
    if (!m_record) return eNotInitialized;
    // The code is 32 bits wide here, whereas the path and transformation definitions hand theirs
    // out as short.
    code = m_record->epsgCode;
    return eOk;
}

HVRX_DEFINE_MEMBERS(HvVerticalCoordinateReferenceSystemDefinition, HvDefinitionBase,
                    HvVerticalCoordinateReferenceSystemDefinition);

Definition::HvVerticalCoordinateReferenceSystemDefinition() : HvDefinitionBase(new Impl(this)) {}

namespace {

// One const-pointer helper serves getters and setters alike, since the implementation it returns
// is mutable.
Impl& impl(const Definition* definition) { return startCall(Impl::getImpl(definition)); }

}  // namespace

HvResult Definition::getType(Type& type) const { return impl(this).getType(type); }
HvResult Definition::setType(Type type) { return impl(this).setType(type); }
HvResult Definition::getAxisDirection(AxisDirection& direction) const { return impl(this).getAxisDirection(direction); }
HvResult Definition::setAxisDirection(AxisDirection direction) { return impl(this).setAxisDirection(direction); }
HvResult Definition::getUnitCode(UnitCode& code) const { return impl(this).getUnitCode(code); }
HvResult Definition::setUnitCode(UnitCode code) { return impl(this).setUnitCode(code); }
HvResult Definition::getUnits(HvString& name) const { return impl(this).getUnits(name); }
HvResult Definition::getUnitScale(double& metresPerUnit) const { return impl(this).getUnitScale(metresPerUnit); }
HvResult Definition::getDatum(HvString& code) const { return impl(this).getDatum(code); }
HvResult Definition::setDatum(const HvString& code) { return impl(this).setDatum(code); }
HvResult Definition::getDatumDefinition(HvSmartPtr<HvDatumDefinition>& datum) const {
    return impl(this).getDatumDefinition(datum);
}
HvResult Definition::setDatumDefinition(const HvDatumDefinition* datum) { return impl(this).setDatumDefinition(datum); }
HvResult Definition::getVerticalDatumDefinition(HvSmartPtr<HvVerticalDatumDefinition>& datum) const {
    return impl(this).getVerticalDatumDefinition(datum);
}
HvResult Definition::setVerticalDatumDefinition(const HvVerticalDatumDefinition* datum) {
    return impl(this).setVerticalDatumDefinition(datum);
}
HvResult Definition::setLonLatBounds(double lonMin, double latMin, double lonMax, double latMax) {
    return impl(this).setLonLatBounds(lonMin, latMin, lonMax, latMax);
}
// The public names speak of minimum and maximum, the record of compass edges: minimum longitude is
// West, minimum latitude is South.
HvResult Definition::getLonMin(double& value) const { return impl(this).getBound(Impl::Bound::West, value); }
HvResult Definition::getLonMax(double& value) const { return impl(this).getBound(Impl::Bound::East, value); }
HvResult Definition::getLatMin(double& value) const { return impl(this).getBound(Impl::Bound::South, value); }
HvResult Definition::getLatMax(double& value) const { return impl(this).getBound(Impl::Bound::North, value); }
HvResult Definition::getEpsgCode(std::int32_t& code) const { return impl(this).getEpsgCode(code); }
HvResult Definition::getGroup(HvString& text) const { return impl(this).getGroup(text); }
HvResult Definition::setGroup(const HvString& text) { return impl(this).setGroup(text); }

// Needs no existing definition, so the call goes to the static loader and bypasses impl.
HvResult Definition::load(const HvString& code, HvSmartPtr<Definition>& definition) {
    return Impl::load(code, definition);
}
HvResult Definition::loadAll(HvArray<HvSmartPtr<Definition>>& definitions) { return Impl::loadAll(definitions); }

// The code is limited by kKeySize and must not be empty; the other texts take their limits from
// their own record fields.
bool Definition::isLegalCode(const HvString& code) { return fitsNonEmpty<kKeySize>(code); }
bool Definition::isLegalDescription(const HvString& text) { return fits<sizeof(cs_Vcsdef_::description)>(text); }
bool Definition::isLegalSource(const HvString& text) { return fits<sizeof(cs_Vcsdef_::source)>(text); }
bool Definition::isLegalGroup(const HvString& text) { return fits<sizeof(cs_Vcsdef_::group)>(text); }

}  // namespace Geodexa
