/*
 * Reads and writes the datum fields of a cs_Dtdef_ record and exposes them through the public
 * class, whose members forward to the implementation by way of startCall. The ellipsoid is held
 * both as a key in the record and as an attached object; setEllipsoid is the point where the two
 * are kept in step, and attaching an object runs through it as well. Accessors defined here answer
 * eNotInitialized while there is no record, leaving their output arguments untouched.
 */
#include "definition/HvDatumDefinitionImpl.h"

namespace Geodexa {

HvResult HvDatumDefinitionImpl::setEllipsoid(const HvString& code) {
    const HvResult result = setText(&cs_Dtdef_::ellipsoid, code, &HvEllipsoidDefinition::isLegalCode);
    // The attached object belongs to the former key, so it has to go once a new key is stored. If
    // the key is refused, the attachment stays, as it still matches the record.
    if (result == eOk) m_ellipsoid.drop();
    return result;
}

HvResult HvDatumDefinitionImpl::getEllipsoidDefinition(HvSmartPtr<HvEllipsoidDefinition>& ellipsoid) const {
    // The key is handed over as a function, so it is read from the record only if and when
    // Attached asks for it.
    return m_ellipsoid.getClone(ellipsoid, [this](HvString& code) { return getEllipsoid(code); });
}

HvResult HvDatumDefinitionImpl::setEllipsoidDefinition(const HvEllipsoidDefinition* ellipsoid) {
    // The callback ends in setEllipsoid, which drops m_ellipsoid on success. The new object
    // therefore stays attached only if it is stored after the callback has run; storing it first
    // would lose it.
    return m_ellipsoid.attach(ellipsoid, [this](const HvString& code) { return setEllipsoid(code); });
}

HvResult HvDatumDefinitionImpl::getDatumCalculationTechnique(DatumCalculationTechnique& technique) const {
    if (!m_record) return eNotInitialized;
    // Goes through a signed 16-bit value before it becomes the public enumeration, the counterpart
    // of the narrowing in the setter.
    technique = static_cast<DatumCalculationTechnique>(static_cast<std::int16_t>(m_record->method));
    return eOk;
}

HvResult HvDatumDefinitionImpl::setDatumCalculationTechnique(DatumCalculationTechnique technique) {
    if (!m_record) return eNotInitialized;
    // Only the low 16 bits are kept, read as a signed number: -1 becomes 65535 under the mask and
    // -1 again by the cast, while 0x10003 is stored as 3.
    m_record->method = static_cast<DatumMethod>(static_cast<std::int16_t>(technique & 0xFFFF));
    return eOk;
}

// One reader for both triples of the shift; the member pointer chooses between delta and rotation.
HvResult HvDatumDefinitionImpl::getShiftVector(double (SevenParameters::*vector)[3], double& x, double& y,
                                               double& z) const {
    if (!m_record) return eNotInitialized;
    // Points into the record itself, nothing is copied before the three assignments.
    const double* values = m_record->shift.*vector;
    x = values[0], y = values[1], z = values[2];
    return eOk;
}

HvResult HvDatumDefinitionImpl::setShiftVector(double (SevenParameters::*vector)[3], double x, double y, double z) {
    if (!m_record) return eNotInitialized;
    // A pointer into the record, so the assignments below change the record directly. The numbers
    // are stored as given, without conversion.
    double* values = m_record->shift.*vector;
    values[0] = x, values[1] = y, values[2] = z;
    return eOk;
}

HVRX_DEFINE_MEMBERS(HvDatumDefinition, HvDefinitionBase, HvDatumDefinition);

// The argument is built before any base of the public object is constructed, so the
// implementation's constructor may keep the owner pointer but must not call through it.
HvDatumDefinition::HvDatumDefinition() : HvDefinitionBase(new HvDatumDefinitionImpl(this)) {}

namespace {

// Takes a const object and returns a mutable implementation, so const and non-const members can
// share it. New forwarding members should use it too, as it is what puts startCall in front of the
// work.
HvDatumDefinitionImpl& impl(const HvDatumDefinition* definition) {
    return startCall(HvDatumDefinitionImpl::getImpl(definition));
}

}  // namespace

HvResult HvDatumDefinition::getEllipsoid(HvString& code) const { return impl(this).getEllipsoid(code); }
HvResult HvDatumDefinition::setEllipsoid(const HvString& code) { return impl(this).setEllipsoid(code); }
HvResult HvDatumDefinition::getEllipsoidDefinition(HvSmartPtr<HvEllipsoidDefinition>& ellipsoid) const {
    return impl(this).getEllipsoidDefinition(ellipsoid);
}
HvResult HvDatumDefinition::setEllipsoidDefinition(const HvEllipsoidDefinition* ellipsoid) {
    return impl(this).setEllipsoidDefinition(ellipsoid);
}
HvResult HvDatumDefinition::getGroup(HvString& text) const { return impl(this).getGroup(text); }
HvResult HvDatumDefinition::setGroup(const HvString& text) { return impl(this).setGroup(text); }
HvResult HvDatumDefinition::getLocation(HvString& text) const { return impl(this).getLocation(text); }
HvResult HvDatumDefinition::setLocation(const HvString& text) { return impl(this).setLocation(text); }
HvResult HvDatumDefinition::getCountryOrState(HvString& text) const { return impl(this).getCountryOrState(text); }
HvResult HvDatumDefinition::setCountryOrState(const HvString& text) { return impl(this).setCountryOrState(text); }
// The code travels as a short, which ends at 32767. Its accessors are inherited by
// HvDatumDefinitionImpl, not declared there.
HvResult HvDatumDefinition::getEpsgCode(short& code) const { return impl(this).getEpsgCode(code); }
HvResult HvDatumDefinition::setEpsgCode(short code) { return impl(this).setEpsgCode(code); }
HvResult HvDatumDefinition::getDatumCalculationTechnique(DatumCalculationTechnique& technique) const {
    return impl(this).getDatumCalculationTechnique(technique);
}
HvResult HvDatumDefinition::setDatumCalculationTechnique(const DatumCalculationTechnique& technique) {
    return impl(this).setDatumCalculationTechnique(technique);
}
HvResult HvDatumDefinition::getOffset(double& x, double& y, double& z) const { return impl(this).getOffset(x, y, z); }
HvResult HvDatumDefinition::setOffset(double x, double y, double z) { return impl(this).setOffset(x, y, z); }
HvResult HvDatumDefinition::getScale(double& scale) const { return impl(this).getScale(scale); }
HvResult HvDatumDefinition::setScale(double scale) { return impl(this).setScale(scale); }
HvResult HvDatumDefinition::getRotationAngles(double& x, double& y, double& z) const {
    return impl(this).getRotationAngles(x, y, z);
}
HvResult HvDatumDefinition::setRotationAngles(double x, double y, double z) {
    return impl(this).setRotationAngles(x, y, z);
}

// Static, so there is no object to pass through impl() and the call goes directly to the
// implementation class.
HvResult HvDatumDefinition::load(const HvString& code, HvSmartPtr<HvDatumDefinition>& definition) {
    return HvDatumDefinitionImpl::load(code, definition);
}
HvResult HvDatumDefinition::loadAll(HvArray<HvSmartPtr<HvDatumDefinition>>& definitions) {
    return HvDatumDefinitionImpl::loadAll(definitions);
}

// Codes are measured against the shared kKeySize, as ellipsoid codes are, and must not be empty.
bool HvDatumDefinition::isLegalCode(const HvString& code) { return fitsNonEmpty<kKeySize>(code); }
// From here on the limits come from the sizes of the record's own arrays, so resizing a field
// moves its limit along with it.
bool HvDatumDefinition::isLegalDescription(const HvString& text) { return fits<sizeof(cs_Dtdef_::description)>(text); }
bool HvDatumDefinition::isLegalSource(const HvString& text) { return fits<sizeof(cs_Dtdef_::source)>(text); }
bool HvDatumDefinition::isLegalGroup(const HvString& text) { return fits<sizeof(cs_Dtdef_::group)>(text); }
bool HvDatumDefinition::isLegalLocation(const HvString& text) { return fits<sizeof(cs_Dtdef_::location)>(text); }
bool HvDatumDefinition::isLegalCountryOrState(const HvString& text) { return fits<sizeof(cs_Dtdef_::country)>(text); }

}  // namespace Geodexa
