#pragma once

#include <root/HvRxObject.h>

#include <cstdint>

// The values of one asset, by name and type. A read that gives false leaves its output unchanged.
class HV_EXPORT HvAssetAccessor {
public:
    virtual ~HvAssetAccessor() = default;

    // Red, green, blue and alpha, from 0 to 1.
    virtual bool getValueFor(const HvString& name, double (&value)[4]) const = 0;
    virtual bool getValueFor(const HvString& name, HvRxObjectPtr& value) const = 0;
    virtual bool getValueFor(const HvString& name, HvString& value) const = 0;
    virtual bool getValueFor(const HvString& name, std::int32_t& value) const = 0;
    virtual bool getValueFor(const HvString& name, double& value) const = 0;
    virtual bool getValueFor(const HvString& name, bool& value) const = 0;
};
