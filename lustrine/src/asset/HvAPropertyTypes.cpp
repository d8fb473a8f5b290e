/*
 * Gives typed reads over the variant that the base class stores. A typed getter passes the first
 * value to the readVariant overload chosen by its output type, which checks the kind and converts
 * nothing, so a false result means a missing or differently typed value and leaves the output as
 * it was. A distance also carries a unit, kept beside the variant and set, copied and read
 * together with it.
 */
#include <lustrine/asset/HvAPropertyTypes.h>

#include "asset/VariantValue.h"

using lustrine::readVariant;

HVRX_DEFINE_MEMBERS(HvAPropertyInteger, HvAPropertyImpl, HvAPropertyInteger);
HVRX_DEFINE_MEMBERS(HvAPropertyEnum, HvAPropertyImpl, HvAPropertyEnum);
HVRX_DEFINE_MEMBERS(HvAPropertyBoolean, HvAPropertyImpl, HvAPropertyBoolean);
HVRX_DEFINE_MEMBERS(HvAPropertyString, HvAPropertyImpl, HvAPropertyString);
HVRX_DEFINE_MEMBERS(HvAPropertyDouble1, HvAPropertyImpl, HvAPropertyDouble1);
HVRX_DEFINE_MEMBERS(HvAPropertyDouble2, HvAPropertyImpl, HvAPropertyDouble2);
HVRX_DEFINE_MEMBERS(HvAPropertyDouble3, HvAPropertyImpl, HvAPropertyDouble3);
HVRX_DEFINE_MEMBERS(HvAPropertyDouble4, HvAPropertyImpl, HvAPropertyDouble4);
HVRX_DEFINE_MEMBERS(HvAPropertyDistance, HvAPropertyImpl, HvAPropertyDistance);
HVRX_DEFINE_MEMBERS(HvAPropertyReference, HvAPropertyImpl, HvAPropertyReference);
HVRX_DEFINE_MEMBERS(HvAPropertyList, HvAPropertyImpl, HvAPropertyList);

bool HvAPropertyInteger::getTypedValue(std::int32_t& value) const { return readVariant(getValue(), value); }
// An enum is stored as a plain 32-bit integer, so it is read just like an integer property.
bool HvAPropertyEnum::getTypedValue(std::int32_t& value) const { return readVariant(getValue(), value); }
bool HvAPropertyBoolean::getTypedValue(bool& value) const { return readVariant(getValue(), value); }
bool HvAPropertyString::getTypedValue(HvString& value) const { return readVariant(getValue(), value); }
bool HvAPropertyDouble1::getTypedValue(double& value) const { return readVariant(getValue(), value); }
// The caller's array must have room for two numbers; further elements of a longer stored array are
// ignored.
bool HvAPropertyDouble2::getTypedValue(double values[2]) const { return readVariant(getValue(), std::span(values, 2)); }
bool HvAPropertyDouble3::getTypedValue(double values[3]) const { return readVariant(getValue(), std::span(values, 3)); }
bool HvAPropertyDouble4::getTypedValue(double values[4]) const { return readVariant(getValue(), std::span(values, 4)); }

void HvAPropertyDistance::copyFrom(const HvRxObject* source) {
    HvAPropertyImpl::copyFrom(source);
    const auto* distance = dynamic_cast<const HvAPropertyDistance*>(source);
    // A source that is not a distance has no such unit, so the old one is dropped rather than left
    // beside a foreign value.
    m_distanceUnit = distance ? distance->m_distanceUnit : UnitEnum::eNone;
}

void HvAPropertyDistance::setTypedValue(double value, UnitEnum unit) {
    setValue(HvVariant(value));
    m_distanceUnit = unit;
}

bool HvAPropertyDistance::getTypedValue(double& value, UnitEnum& unit) const {
    // The unit is written after the value has been read, so on failure both outputs stay
    // unchanged.
    if (!readVariant(getValue(), value)) return false;
    unit = m_distanceUnit;
    return true;
}
