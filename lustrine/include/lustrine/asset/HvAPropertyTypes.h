// The classes that give a property a value type. setTypedValue replaces all values by one. getTypedValue gives false,
// and writes nothing, unless the first value is of the class's kind.
#pragma once

#include <lustrine/asset/HvAProperty.h>

class LUSTRINE_EXPORT HvAPropertyInteger : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyInteger);
    void setTypedValue(std::int32_t value) { setValue(HvVariant(value)); }
    bool getTypedValue(std::int32_t& value) const;
};

class LUSTRINE_EXPORT HvAPropertyEnum : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyEnum);
    void setTypedValue(std::int32_t value) { setValue(HvVariant(value)); }
    bool getTypedValue(std::int32_t& value) const;
};

class LUSTRINE_EXPORT HvAPropertyBoolean : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyBoolean);
    void setTypedValue(bool value) { setValue(HvVariant(value)); }
    bool getTypedValue(bool& value) const;
};

class LUSTRINE_EXPORT HvAPropertyString : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyString);
    void setTypedValue(const HvString& value) { setValue(HvVariant(value)); }
    bool getTypedValue(HvString& value) const;
};

class LUSTRINE_EXPORT HvAPropertyDouble1 : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyDouble1);
    void setTypedValue(double value) { setValue(HvVariant(value)); }
    bool getTypedValue(double& value) const;
};

// In these three, reading an array that is too short throws HvError_InvalidIndex.
class LUSTRINE_EXPORT HvAPropertyDouble2 : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyDouble2);
    void setTypedValue(const double values[2]) { setValue(HvVariant(HvArray<double>(values, values + 2))); }
    bool getTypedValue(double values[2]) const;
};

class LUSTRINE_EXPORT HvAPropertyDouble3 : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyDouble3);
    void setTypedValue(const double values[3]) { setValue(HvVariant(HvArray<double>(values, values + 3))); }
    bool getTypedValue(double values[3]) const;
};

class LUSTRINE_EXPORT HvAPropertyDouble4 : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyDouble4);
    void setTypedValue(const double values[4]) { setValue(HvVariant(HvArray<double>(values, values + 4))); }
    bool getTypedValue(double values[4]) const;
};

// Its unit belongs to the typed value; getUnitType and setUnits do not see it.
class LUSTRINE_EXPORT HvAPropertyDistance : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyDistance);
    void copyFrom(const HvRxObject* source) override;
    void setTypedValue(double value, UnitEnum unit);
    bool getTypedValue(double& value, UnitEnum& unit) const;

private:
    UnitEnum m_distanceUnit = UnitEnum::eNone;
};

// Holds no value: what it refers to are its connected assets.
class LUSTRINE_EXPORT HvAPropertyReference : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyReference);
};

// Its one value is an array of properties, read with getValue().getObjectArray().
class LUSTRINE_EXPORT HvAPropertyList : public HvAPropertyImpl {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyList);
    void setTypedValue(const HvArray<HvRxObjectPtr>& properties) { setValue(HvVariant(properties)); }
};
