/*
 * Edits one coordinate system record in memory: its datum or ellipsoid, projection, unit, bounds
 * and codes. The public accessors forward to the Impl, which checks the input and reads or writes
 * the record. Much depends on the stored projection key: the type of the system, the constants and
 * parameter slots that may be used, and whether the unit is angular or linear are all looked up
 * from it, so the projection has to be set first. Setting a datum clears the ellipsoid and the
 * other way round, and the definitions behind both codes are loaded on demand and cached.
 */
#include <geodexa/Helper.h>
#include <terravex/projection/ProjectionTable.h>

#include <cmath>

#include "definition/HvCoordinateReferenceSystemDefinitionImpl.h"

namespace Geodexa {
namespace {

using Impl = HvCoordinateReferenceSystemDefinitionImpl;
using Constant = Impl::Constant;

// Bits in a projection's flags. Three of them say that a constant is missing and one that it is
// present, so flags of 0 mean that both origins and both false offsets are used and the scale
// reduction is not.
constexpr std::uint32_t kNoFalseOrigin = 1u << 24;
constexpr std::uint32_t kHasScaleReduction = 1u << 25;
constexpr std::uint32_t kNoOriginLatitude = 1u << 26;
constexpr std::uint32_t kNoOriginLongitude = 1u << 27;

// Taken from the record's array, so that the loops and index checks follow its size.
constexpr int kParameterSlots = std::extent_v<decltype(cs_Csdef_::parameters)>;

// Ties a constant's place in the record to the test that tells from the flags whether a projection
// uses it.
struct ConstantRow {
    double cs_Csdef_::*field;
    bool (*isUsed)(std::uint32_t flags);
};

// Indexed by the value of Constant, so the rows must stay in the order of that enumeration.
constexpr ConstantRow kConstants[] = {
    {&cs_Csdef_::originLongitude, [](std::uint32_t flags) { return !(flags & kNoOriginLongitude); }},
    {&cs_Csdef_::originLatitude, [](std::uint32_t flags) { return !(flags & kNoOriginLatitude); }},
    {&cs_Csdef_::falseEasting, [](std::uint32_t flags) { return !(flags & kNoFalseOrigin); }},
    {&cs_Csdef_::falseNorthing, [](std::uint32_t flags) { return !(flags & kNoFalseOrigin); }},
    {&cs_Csdef_::scaleReduction, [](std::uint32_t flags) { return (flags & kHasScaleReduction) != 0; }},
};

// 1 when the projection uses the slot, with its range and default in `info`.
int parameterInfo(ProjectionCode code, int slot, cs_PrjParmInfo_* info = nullptr) {
    // The cast needs the public and the engine's ProjectionCode to agree in their values. `info`
    // may stay null when only the answer matters.
    return CS_prjParmInfo(info, static_cast<::ProjectionCode>(code), slot);
}

}  // namespace

// The type is not stored but derived from the projection at each call, so it changes along with
// it.
HvResult Impl::getType(CoordinateReferenceSystemType& type) const {
    ProjectionCode code{};
    if (const HvResult result = getProjectionCode(code); result != eOk) return result;
    type = Helper::getCoordinateSystemType(code);
    return eOk;
}

HvResult Impl::setDatum(const HvString& code) {
    // Comes first, so that a refused code returns before the ellipsoid is cleared.
    if (const HvResult result = setText(&cs_Csdef_::datum, code, &HvDatumDefinition::isLegalCode); result != eOk)
        return result;
    // A record refers to a datum or directly to an ellipsoid, not to both.
    setField(m_record->ellipsoid, "");
    // Without this the cache would go on giving the definition of the old code, as resolve() loads
    // nothing while one is attached.
    dropAttached();
    return eOk;
}

// Loads the datum at the first need, also from const methods. Later calls find it attached and
// return at once.
HvResult Impl::resolveDatum() const {
    return m_datum.resolve([this](HvString& code) { return getDatum(code); });
}

HvResult Impl::getDatumDefinition(HvSmartPtr<HvDatumDefinition>& datum) const {
    return m_datum.getClone(datum, [this](HvString& code) { return getDatum(code); });
}

// attach() stores its clone only after setDatum() has returned. The other way round, the dropping
// of the attached definitions in setDatum() would throw the new clone away.
HvResult Impl::setDatumDefinition(const HvDatumDefinition* datum) {
    return m_datum.attach(datum, [this](const HvString& code) { return setDatum(code); });
}

// The record's own ellipsoid wins. With `fromDatum`, a record that has none takes the ellipsoid of
// its datum.
HvResult Impl::getEllipsoid(HvString& code, bool fromDatum) const {
    const HvResult result = getRequiredText(&cs_Csdef_::ellipsoid, code);
    // Only eNotApplicable, the sign of an unset code, leads on to the datum. Other failures, such
    // as a missing record, are returned as they are.
    if (result != eNotApplicable || !fromDatum) return result;
    if (resolveDatum() != eOk) return eNotApplicable;
    return m_datum.get()->getEllipsoid(code);
}

// The mirror of setDatum(): the ellipsoid's code goes in, the datum's is cleared and the cached
// definitions are dropped.
HvResult Impl::setEllipsoid(const HvString& code) {
    if (const HvResult result = setText(&cs_Csdef_::ellipsoid, code, &HvEllipsoidDefinition::isLegalCode);
        result != eOk)
        return result;
    setField(m_record->datum, "");
    dropAttached();
    return eOk;
}

HvResult Impl::getEllipsoidDefinition(HvSmartPtr<HvEllipsoidDefinition>& ellipsoid, bool fromDatum) const {
    // The code is read with `fromDatum` false, so that m_ellipsoid only ever caches the record's
    // own ellipsoid. One that comes from the datum stays cached with the datum.
    const HvResult result =
        m_ellipsoid.getClone(ellipsoid, [this](HvString& code) { return getEllipsoid(code, false); });
    if (result == eOk || !fromDatum) return result;
    // When neither way succeeds, the caller gets the datum's failure and not the first one.
    if (const HvResult datum = resolveDatum(); datum != eOk) return datum;
    return m_datum.get()->getEllipsoidDefinition(ellipsoid);
}

HvResult Impl::setEllipsoidDefinition(const HvEllipsoidDefinition* ellipsoid) {
    return m_ellipsoid.attach(ellipsoid, [this](const HvString& code) { return setEllipsoid(code); });
}

// The record keeps the projection as a key text, which is translated to its code at each call.
HvResult Impl::getProjectionCode(ProjectionCode& code) const {
    if (!m_record) return eNotInitialized;
    return Helper::getProjectionCode(fieldText(m_record->projection), code);
}

// Gives the code and flags together for the constants. Its success also proves that there is a
// record, which getConstant() and setConstant() rely on.
HvResult Impl::projection(ProjectionCode& code, std::uint32_t& flags) const {
    if (const HvResult result = getProjectionCode(code); result != eOk) return result;
    return Helper::getProjectionFlags(code, flags);
}

// Starts the projection afresh: the constants and parameters of the former one are overwritten.
// Set those values after this call, not before.
HvResult Impl::setProjectionCode(ProjectionCode code) {
    if (!m_record) return eNotInitialized;
    HvString key;
    // Looked up before anything is written, so an unknown code leaves the record as it was.
    if (const HvResult result = Helper::getProjectionCodeName(code, key); result != eOk) return result;
    cs_Csdef_& record = *m_record;
    setField(record.projection, narrowed(key));
    record.originLongitude = record.originLatitude = record.falseEasting = record.falseNorthing = 0;
    // The scale is a factor, so its neutral value is 1 where the offsets and origins have 0.
    record.scaleReduction = 1;
    std::fill(std::begin(record.parameters), std::end(record.parameters), 0.0);
    cs_PrjParmInfo_ info;
    // The call in the condition also fills `info` for the body. The loop ends at the first slot
    // that is not used: with three used slots, 0 to 2 get their defaults and the rest keep the 0
    // from above.
    for (int slot = 0; slot < kParameterSlots && parameterInfo(code, slot, &info) == 1; ++slot) {
        record.parameters[slot] = info.defaultValue;
    }
    return eOk;
}

// Unlike setProjectionCode(), this changes the key alone and keeps the constants and parameters,
// so they are then read under the new projection.
HvResult Impl::setProjection(const HvString& key) {
    if (!m_record) return eNotInitialized;
    if (!Public::isLegalProjection(key)) return refuse(eInvalidInput, kIllegalText);
    ProjectionCode code{};
    // The code itself is not needed; the lookup only refuses a key that is legal in length but
    // names no known projection.
    if (const HvResult result = Helper::getProjectionCode(key, code); result != eOk) return result;
    setField(m_record->projection, narrowed(key));
    return eOk;
}

// Counts the used slots from 0 up to the first unused one, so valid indexes run from 0 to the
// count less one.
HvResult Impl::getProjectionParameterCount(std::uint32_t& count) const {
    ProjectionCode code{};
    if (const HvResult result = getProjectionCode(code); result != eOk) return result;
    int slot = 0;
    while (slot < kParameterSlots && parameterInfo(code, slot) == 1) ++slot;
    count = static_cast<std::uint32_t>(slot);
    return eOk;
}

HvResult Impl::getProjectionParameter(std::uint32_t index, double& value) const {
    if (!m_record) return eNotInitialized;
    // Checked before the index is cast to int, so that a huge value cannot turn negative. An index
    // beyond the array gives eInvalidIndex, while a slot that exists but is not used by the
    // projection gives eNotApplicable.
    if (index >= kParameterSlots) return eInvalidIndex;
    ProjectionCode code{};
    if (const HvResult result = getProjectionCode(code); result != eOk) return result;
    if (parameterInfo(code, static_cast<int>(index)) != 1) return eNotApplicable;
    value = m_record->parameters[index];
    return eOk;
}

HvResult Impl::setProjectionParameter(std::uint32_t index, double value) {
    if (!m_record) return eNotInitialized;
    if (index >= kParameterSlots) return eInvalidIndex;
    ProjectionCode code{};
    if (const HvResult result = getProjectionCode(code); result != eOk) return result;
    cs_PrjParmInfo_ info;
    // Besides the answer, this fetches the limits for the check below. Both limits are themselves
    // allowed values.
    if (parameterInfo(code, static_cast<int>(index), &info) != 1) return eNotApplicable;
    // Written so that a NaN fails too.
    if (!(value >= info.minimum && value <= info.maximum))
        return refuse(eInvalidInput, "The value lies outside the range of the projection's parameter.");
    m_record->parameters[index] = value;
    return eOk;
}

// A constant that the projection does not use is eNotApplicable, even though the record has a
// field for it.
HvResult Impl::getConstant(Constant constant, double& value) const {
    ProjectionCode code{};
    std::uint32_t flags = 0;
    if (const HvResult result = projection(code, flags); result != eOk) return result;
    const ConstantRow& row = kConstants[static_cast<int>(constant)];
    if (!row.isUsed(flags)) return eNotApplicable;
    value = m_record.get()->*row.field;
    return eOk;
}

// Follows the same table as getConstant(), so whatever can be set can also be read back under the
// same projection.
HvResult Impl::setConstant(Constant constant, double value) {
    ProjectionCode code{};
    std::uint32_t flags = 0;
    if (const HvResult result = projection(code, flags); result != eOk) return result;
    const ConstantRow& row = kConstants[static_cast<int>(constant)];
    if (!row.isUsed(flags)) return eNotApplicable;
    m_record.get()->*row.field = value;
    return eOk;
}

HvResult Impl::getUnitCode(UnitCode& code) const {
    if (!m_record) return eNotInitialized;
    return Helper::getUnitCode(fieldText(m_record->unit), code);
}

// Needs the projection to be set, since that decides which kind of unit fits. Name, scale and zero
// thresholds are then written together, so that they agree with each other.
HvResult Impl::setUnitCode(UnitCode code) {
    ProjectionCode projectionCode{};
    if (const HvResult result = getProjectionCode(projectionCode); result != eOk) return result;
    UnitType type{};
    double factor = 0;
    if (const HvResult result = Helper::getUnitCodeInformation(code, type, factor); result != eOk) return result;
    // Only kProjectionLl takes an angular unit; every other projection takes a linear one.
    const UnitType expected = projectionCode == kProjectionLl ? kAngularUnit : kLinearUnit;
    if (type != expected) return eNotApplicable;
    HvString name;
    Helper::getUnitCodeName(code, name);
    cs_Csdef_& record = *m_record;
    setField(record.unit, narrowed(name));
    record.unitScale = factor;
    // Dividing by the factor keeps the threshold at the same real size in any unit: a linear
    // factor of 0.5 gives 0.0002, an angular factor of 1 gives 1e-10. Thresholds from an earlier
    // setZeroes() are overwritten.
    record.zeroX = record.zeroY = (type == kLinearUnit ? 0.0001 : 1e-10) / factor;
    return eOk;
}

HvResult Impl::getQuadrant(short& quadrant) const {
    if (!m_record) return eNotInitialized;
    quadrant = m_record->quadrant;
    return eOk;
}

HvResult Impl::setQuadrant(short quadrant) {
    if (!m_record) return eNotInitialized;
    // Accepts -4 to -1 and 1 to 4; 0 and 5 are refused and the old quadrant stays.
    if (quadrant < -4 || quadrant > 4 || quadrant == 0)
        return refuse(eInvalidInput, "A quadrant is one of 1 to 4, or of -1 to -4.");
    m_record->quadrant = quadrant;
    return eOk;
}

// `range` selects the geographic or the grid range of the record. Corners given in the wrong order
// are sorted for each axis, so x values of 10 and -10 are stored as -10 to 10.
HvResult Impl::setBounds(Box cs_Csdef_::*range, double xMin, double yMin, double xMax, double yMax) {
    if (!m_record) return eNotInitialized;
    if (xMin > xMax) std::swap(xMin, xMax);
    if (yMin > yMax) std::swap(yMin, yMax);
    m_record.get()->*range = {{xMin, yMin}, {xMax, yMax}};
    return eOk;
}

// Three pointers to members lead to one number: the range, its corner and the axis. getLatMax(),
// for instance, goes through geographicRange, max and y.
HvResult Impl::getBound(Box cs_Csdef_::*range, Xy Box::*corner, double Xy::*axis, double& value) const {
    if (!m_record) return eNotInitialized;
    value = ((m_record.get()->*range).*corner).*axis;
    return eOk;
}

HvResult Impl::getEpsgCode(std::int32_t& code) const {
    if (!m_record) return eNotInitialized;
    code = m_record->epsgCode;
    return eOk;
}

HvResult Impl::getSridCode(std::int32_t& code) const {
    if (!m_record) return eNotInitialized;
    // Going through the unsigned 16-bit type brings codes above 32767 back as positive numbers: a
    // stored -25536 is returned as 40000.
    code = static_cast<std::uint16_t>(m_record->srid);
    return eOk;
}

// Replaces the thresholds that setUnitCode() derived, so call it after that one if these values
// are to last.
HvResult Impl::setZeroes(double x, double y) {
    if (!m_record) return eNotInitialized;
    m_record->zeroX = x;
    m_record->zeroY = y;
    return eOk;
}

HVRX_DEFINE_MEMBERS(HvCoordinateReferenceSystemDefinition, HvDefinitionBase, HvCoordinateReferenceSystemDefinition);

using Definition = HvCoordinateReferenceSystemDefinition;

Definition::HvCoordinateReferenceSystemDefinition() : HvDefinitionBase(new Impl(this)) {}

namespace {

// The public accessors reach their Impl through here, so startCall comes before the work of each
// of them.
Impl& impl(const Definition* definition) { return startCall(Impl::getImpl(definition)); }

}  // namespace

HvResult Definition::getType(CoordinateReferenceSystemType& type) const { return impl(this).getType(type); }
HvResult Definition::getDatum(HvString& code) const { return impl(this).getDatum(code); }
HvResult Definition::setDatum(const HvString& code) { return impl(this).setDatum(code); }
HvResult Definition::getDatumDefinition(HvSmartPtr<HvDatumDefinition>& datum) const {
    return impl(this).getDatumDefinition(datum);
}
HvResult Definition::setDatumDefinition(const HvDatumDefinition* datum) { return impl(this).setDatumDefinition(datum); }
HvResult Definition::getEllipsoid(HvString& code, bool fromDatum) const {
    return impl(this).getEllipsoid(code, fromDatum);
}
HvResult Definition::setEllipsoid(const HvString& code) { return impl(this).setEllipsoid(code); }
HvResult Definition::getEllipsoidDefinition(HvSmartPtr<HvEllipsoidDefinition>& ellipsoid, bool fromDatum) const {
    return impl(this).getEllipsoidDefinition(ellipsoid, fromDatum);
}
HvResult Definition::setEllipsoidDefinition(const HvEllipsoidDefinition* ellipsoid) {
    return impl(this).setEllipsoidDefinition(ellipsoid);
}
HvResult Definition::getGroup(HvString& text) const { return impl(this).getGroup(text); }
HvResult Definition::setGroup(const HvString& text) { return impl(this).setGroup(text); }
HvResult Definition::getLocation(HvString& text) const { return impl(this).getLocation(text); }
HvResult Definition::setLocation(const HvString& text) { return impl(this).setLocation(text); }
HvResult Definition::getCountryOrState(HvString& text) const { return impl(this).getCountryOrState(text); }
HvResult Definition::setCountryOrState(const HvString& text) { return impl(this).setCountryOrState(text); }
HvResult Definition::getProjectionCode(ProjectionCode& code) const { return impl(this).getProjectionCode(code); }
HvResult Definition::setProjectionCode(ProjectionCode code) { return impl(this).setProjectionCode(code); }
HvResult Definition::getProjection(HvString& key) const { return impl(this).getProjection(key); }
HvResult Definition::setProjection(const HvString& key) { return impl(this).setProjection(key); }
HvResult Definition::getProjectionParameterCount(std::uint32_t& count) const {
    return impl(this).getProjectionParameterCount(count);
}
HvResult Definition::getProjectionParameter(std::uint32_t index, double& value) const {
    return impl(this).getProjectionParameter(index, value);
}
HvResult Definition::setProjectionParameter(std::uint32_t index, double value) {
    return impl(this).setProjectionParameter(index, value);
}
HvResult Definition::getOriginLongitude(double& value) const {
    return impl(this).getConstant(Constant::OriginLongitude, value);
}
HvResult Definition::setOriginLongitude(double value) {
    return impl(this).setConstant(Constant::OriginLongitude, value);
}
HvResult Definition::getOriginLatitude(double& value) const {
    return impl(this).getConstant(Constant::OriginLatitude, value);
}
HvResult Definition::setOriginLatitude(double value) { return impl(this).setConstant(Constant::OriginLatitude, value); }
// The public offsets X and Y are the false easting and false northing of the record.
HvResult Definition::getOffsetX(double& value) const { return impl(this).getConstant(Constant::FalseEasting, value); }
HvResult Definition::setOffsetX(double value) { return impl(this).setConstant(Constant::FalseEasting, value); }
HvResult Definition::getOffsetY(double& value) const { return impl(this).getConstant(Constant::FalseNorthing, value); }
HvResult Definition::setOffsetY(double value) { return impl(this).setConstant(Constant::FalseNorthing, value); }
HvResult Definition::getScaleReduction(double& value) const {
    return impl(this).getConstant(Constant::ScaleReduction, value);
}
HvResult Definition::setScaleReduction(double value) { return impl(this).setConstant(Constant::ScaleReduction, value); }
HvResult Definition::getUnitCode(UnitCode& code) const { return impl(this).getUnitCode(code); }
HvResult Definition::setUnitCode(UnitCode code) { return impl(this).setUnitCode(code); }
HvResult Definition::getUnits(HvString& name) const { return impl(this).getUnits(name); }
HvResult Definition::getUnitScale(double& scale) const { return impl(this).getUnitScale(scale); }
HvResult Definition::getQuadrant(short& quadrant) const { return impl(this).getQuadrant(quadrant); }
HvResult Definition::setQuadrant(short quadrant) { return impl(this).setQuadrant(quadrant); }
HvResult Definition::setLonLatBounds(double lonMin, double latMin, double lonMax, double latMax) {
    return impl(this).setBounds(&cs_Csdef_::geographicRange, lonMin, latMin, lonMax, latMax);
}
// Four zeroes stand for a range that is not set; there is no separate flag, so the getters then
// return 0.
HvResult Definition::cancelLonLatBounds() { return impl(this).setBounds(&cs_Csdef_::geographicRange, 0, 0, 0, 0); }
HvResult Definition::getLonMin(double& value) const {
    return impl(this).getBound(&cs_Csdef_::geographicRange, &Box::min, &Xy::x, value);
}
HvResult Definition::getLonMax(double& value) const {
    return impl(this).getBound(&cs_Csdef_::geographicRange, &Box::max, &Xy::x, value);
}
HvResult Definition::getLatMin(double& value) const {
    return impl(this).getBound(&cs_Csdef_::geographicRange, &Box::min, &Xy::y, value);
}
HvResult Definition::getLatMax(double& value) const {
    return impl(this).getBound(&cs_Csdef_::geographicRange, &Box::max, &Xy::y, value);
}
HvResult Definition::setXYBounds(double xMin, double yMin, double xMax, double yMax) {
    return impl(this).setBounds(&cs_Csdef_::gridRange, xMin, yMin, xMax, yMax);
}
// The grid range is cancelled in the same way, independently of the geographic one.
HvResult Definition::cancelXYBounds() { return impl(this).setBounds(&cs_Csdef_::gridRange, 0, 0, 0, 0); }
HvResult Definition::getMinX(double& value) const {
    return impl(this).getBound(&cs_Csdef_::gridRange, &Box::min, &Xy::x, value);
}
HvResult Definition::getMaxX(double& value) const {
    return impl(this).getBound(&cs_Csdef_::gridRange, &Box::max, &Xy::x, value);
}
HvResult Definition::getMinY(double& value) const {
    return impl(this).getBound(&cs_Csdef_::gridRange, &Box::min, &Xy::y, value);
}
HvResult Definition::getMaxY(double& value) const {
    return impl(this).getBound(&cs_Csdef_::gridRange, &Box::max, &Xy::y, value);
}
HvResult Definition::getEpsgCode(std::int32_t& code) const { return impl(this).getEpsgCode(code); }
HvResult Definition::getSridCode(std::int32_t& code) const { return impl(this).getSridCode(code); }
HvResult Definition::getMapScale(double& scale) const { return impl(this).getMapScale(scale); }
HvResult Definition::setMapScale(double scale) { return impl(this).setMapScale(scale); }
HvResult Definition::getZeroX(double& threshold) const { return impl(this).getZeroX(threshold); }
HvResult Definition::getZeroY(double& threshold) const { return impl(this).getZeroY(threshold); }
HvResult Definition::setZeroes(double x, double y) { return impl(this).setZeroes(x, y); }

HvResult Definition::load(const HvString& code, HvSmartPtr<Definition>& definition) {
    return Impl::load(code, definition);
}
HvResult Definition::loadAll(HvArray<HvSmartPtr<Definition>>& definitions) { return Impl::loadAll(definitions); }

// The limits below come from the sizes of the record's own fields, so they follow the engine's
// struct when it changes. The code and the projection key go through fitsNonEmpty, the descriptive
// texts through fits.
bool Definition::isLegalCode(const HvString& code) { return fitsNonEmpty<kKeySize>(code); }
bool Definition::isLegalDescription(const HvString& text) { return fits<sizeof(cs_Csdef_::description)>(text); }
bool Definition::isLegalSource(const HvString& text) { return fits<sizeof(cs_Csdef_::source)>(text); }
bool Definition::isLegalGroup(const HvString& text) { return fits<sizeof(cs_Csdef_::group)>(text); }
bool Definition::isLegalLocation(const HvString& text) { return fits<sizeof(cs_Csdef_::location)>(text); }
bool Definition::isLegalCountryOrState(const HvString& text) { return fits<sizeof(cs_Csdef_::country)>(text); }
bool Definition::isLegalProjection(const HvString& key) { return fitsNonEmpty<sizeof(cs_Csdef_::projection)>(key); }

}  // namespace Geodexa
