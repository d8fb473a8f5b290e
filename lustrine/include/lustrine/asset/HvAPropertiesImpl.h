#pragma once

#include <lustrine/asset/HvAProperties.h>

// The one implementation of a property set. A null entry that a caller puts into the list is passed over.
class LUSTRINE_EXPORT HvAPropertiesImpl : public HvAProperties {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertiesImpl);

    void addInteger(const HvString& name, std::int32_t value) override;
    void setInteger(const HvString& name, std::int32_t value) override;
    HvResult getInteger(const HvString& name, std::int32_t& value) const override;

    void addEnum(const HvString& name, std::int32_t value) override;
    void setEnum(const HvString& name, std::int32_t value) override;
    HvResult getEnum(const HvString& name, std::int32_t& value) const override;

    void addDouble(const HvString& name, double value) override;
    void setDouble(const HvString& name, double value) override;
    HvResult getDouble(const HvString& name, double& value) const override;

    void addDouble2(const HvString& name, const double values[2]) override;
    void setDouble2(const HvString& name, const double values[2]) override;
    HvResult getDouble2(const HvString& name, double values[2]) const override;

    void addDouble3(const HvString& name, const double values[3]) override;
    void setDouble3(const HvString& name, const double values[3]) override;
    HvResult getDouble3(const HvString& name, double values[3]) const override;

    void addDouble4(const HvString& name, const double values[4]) override;
    void setDouble4(const HvString& name, const double values[4]) override;
    HvResult getDouble4(const HvString& name, double values[4]) const override;

    void addBoolean(const HvString& name, bool value) override;
    void setBoolean(const HvString& name, bool value) override;
    HvResult getBoolean(const HvString& name, bool& value) const override;

    void addString(const HvString& name, const HvString& value) override;
    void setString(const HvString& name, const HvString& value) override;
    HvResult getString(const HvString& name, HvString& value) const override;

    void addDistance(const HvString& name, double value, UnitEnum unit) override;
    void setDistance(const HvString& name, double value, UnitEnum unit) override;
    HvResult getDistance(const HvString& name, double& value, UnitEnum& unit) const override;

    void addColor(const HvString& name, std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    void addColor(const HvString& name, const HvCmEntityColor& color) override;
    void setColor(const HvString& name, std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    void setColor(const HvString& name, const HvCmEntityColor& color) override;
    HvResult getColor(const HvString& name, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const override;
    HvResult getColor(const HvString& name, HvCmEntityColor& color) const override;

    HvResult addAProperty(const HvAPropertyPtr& property) override;
    bool findProperty(const HvString& name, HvAPropertyPtr& property) const override;

    HvArray<HvAPropertyPtr>& properties() override { return m_properties; }
    const HvArray<HvAPropertyPtr>& properties() const override { return m_properties; }
    void setProperties(const HvArray<HvAPropertyPtr>& list) override { m_properties = list; }
    void clear() override { m_properties = {}; }

private:
    HvAProperty* find(const HvString& name) const;

    template <class Property, class... Values>
    void add(const HvString& name, const Values&... values);

    // Both accept a property of exactly the class Property, or exactly one of the classes Others.
    template <class Property, class... Others, class... Values>
    void set(const HvString& name, const Values&... values);
    template <class... Accepted, class... Values>
    HvResult get(const HvString& name, Values&... values) const;

    HvArray<HvAPropertyPtr> m_properties;
};
