#pragma once

#include <gi/HvCmEntityColor.h>
#include <lustrine/asset/HvAProperty.h>
#include <root/HvResult.h>

// The properties of one asset, in the order of their insertion. Names are found without regard to case; of two equal
// ones, the first.
//
// `add` always appends a new property. `set` adds one that is missing, and leaves one of another class as it is. `get`
// gives ePropertyNotFound, eWrongValueKind for a property of another class, or eValueNotReadable, and then writes
// nothing. Integers and enums accept each other's class.
class LUSTRINE_EXPORT HvAProperties : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvAProperties);

    virtual void addInteger(const HvString& name, std::int32_t value) = 0;
    virtual void setInteger(const HvString& name, std::int32_t value) = 0;
    virtual HvResult getInteger(const HvString& name, std::int32_t& value) const = 0;

    virtual void addEnum(const HvString& name, std::int32_t value) = 0;
    virtual void setEnum(const HvString& name, std::int32_t value) = 0;
    virtual HvResult getEnum(const HvString& name, std::int32_t& value) const = 0;

    virtual void addDouble(const HvString& name, double value) = 0;
    virtual void setDouble(const HvString& name, double value) = 0;
    virtual HvResult getDouble(const HvString& name, double& value) const = 0;

    virtual void addDouble2(const HvString& name, const double values[2]) = 0;
    virtual void setDouble2(const HvString& name, const double values[2]) = 0;
    virtual HvResult getDouble2(const HvString& name, double values[2]) const = 0;

    virtual void addDouble3(const HvString& name, const double values[3]) = 0;
    virtual void setDouble3(const HvString& name, const double values[3]) = 0;
    virtual HvResult getDouble3(const HvString& name, double values[3]) const = 0;

    virtual void addDouble4(const HvString& name, const double values[4]) = 0;
    virtual void setDouble4(const HvString& name, const double values[4]) = 0;
    virtual HvResult getDouble4(const HvString& name, double values[4]) const = 0;

    virtual void addBoolean(const HvString& name, bool value) = 0;
    virtual void setBoolean(const HvString& name, bool value) = 0;
    virtual HvResult getBoolean(const HvString& name, bool& value) const = 0;

    virtual void addString(const HvString& name, const HvString& value) = 0;
    virtual void setString(const HvString& name, const HvString& value) = 0;
    virtual HvResult getString(const HvString& name, HvString& value) const = 0;

    virtual void addDistance(const HvString& name, double value, UnitEnum unit) = 0;
    virtual void setDistance(const HvString& name, double value, UnitEnum unit) = 0;
    virtual HvResult getDistance(const HvString& name, double& value, UnitEnum& unit) const = 0;

    // A colour is a Double4 of fractions, written with alpha 1. Reading truncates: 0.5 gives 127.
    virtual void addColor(const HvString& name, std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    virtual void addColor(const HvString& name, const HvCmEntityColor& color) = 0;
    virtual void setColor(const HvString& name, std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    virtual void setColor(const HvString& name, const HvCmEntityColor& color) = 0;
    virtual HvResult getColor(const HvString& name, std::uint8_t& red, std::uint8_t& green,
                              std::uint8_t& blue) const = 0;
    virtual HvResult getColor(const HvString& name, HvCmEntityColor& color) const = 0;

    // Null gives eInvalidInput.
    virtual HvResult addAProperty(const HvAPropertyPtr& property) = 0;
    virtual bool findProperty(const HvString& name, HvAPropertyPtr& property) const = 0;

    virtual HvArray<HvAPropertyPtr>& properties() = 0;
    virtual const HvArray<HvAPropertyPtr>& properties() const = 0;
    virtual void setProperties(const HvArray<HvAPropertyPtr>& list) = 0;
    virtual void clear() = 0;
};

using HvAPropertiesPtr = HvSmartPtr<HvAProperties>;
