/*
 * Keeps an asset's properties as a list of typed objects and offers add, set and get for each
 * value type. All lookups go through find, which ignores letter case. The templates add, set and
 * get hold the common logic, and useAs checks a property's exact class before its value is
 * touched. Colours have no class of their own: they are stored as four fractions, with the fourth
 * fixed at 1.
 */
#include <lustrine/asset/HvAPropertiesImpl.h>

#include <lustrine/asset/HvAPropertyTypes.h>

#include "asset/ColorValue.h"

namespace {

// Calls `use` with the property as the one of the classes that it exactly is; false when it is none of them.
template <class... Classes, class Use>
bool useAs(HvAProperty& property, Use use) {
    // The fold tries the classes in order and stops at the first match, since the comma expression
    // yields true once use has run. Comparing isA with desc demands the exact class, so a property
    // of a derived class is not accepted; this is also what makes the static_cast valid.
    return ((property.isA() == Classes::desc() && (use(static_cast<Classes&>(property)), true)) || ...);
}

}  // namespace

HVRX_DEFINE_MEMBERS(HvAProperties, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvAPropertiesImpl, HvAProperties, HvAPropertiesImpl);

// Linear, because callers may change the list and the names behind the set's back.
HvAProperty* HvAPropertiesImpl::find(const HvString& name) const {
    for (const HvAPropertyPtr& property : m_properties) {
        // Empty slots in the list are skipped. When several properties share a name, the first one
        // wins.
        if (property && property->getName().equalsNoCase(name)) return property;
    }
    return nullptr;
}

// Does not look for an existing property of that name. Adding a name twice keeps both objects, and
// find goes on returning the earlier one.
template <class Property, class... Values>
void HvAPropertiesImpl::add(const HvString& name, const Values&... values) {
    const HvSmartPtr<Property> property = Property::createObject();
    property->setName(name);
    property->setTypedValue(values...);
    m_properties.append(property);
}

template <class Property, class... Others, class... Values>
void HvAPropertiesImpl::set(const HvString& name, const Values&... values) {
    HvAProperty* property = find(name);
    // A missing property is created as the first class, Property; the Others matter just for
    // properties that already exist.
    if (!property) return add<Property>(name, values...);
    // The result is dropped, so a property of a class outside the list keeps its value and the
    // caller is not told. setDouble on an integer property, for instance, changes nothing.
    useAs<Property, Others...>(*property, [&](auto& typed) { typed.setTypedValue(values...); });
}

template <class... Accepted, class... Values>
HvResult HvAPropertiesImpl::get(const HvString& name, Values&... values) const {
    HvAProperty* property = find(name);
    if (!property) return ePropertyNotFound;
    // Stands unless useAs finds an accepted class and the lambda replaces it. The caller can thus
    // tell a missing property, a wrong class and a failed read apart.
    HvResult result = eWrongValueKind;
    useAs<Accepted...>(*property,
                       [&](auto& typed) { result = typed.getTypedValue(values...) ? eOk : eValueNotReadable; });
    return result;
}

// The three operations of a type with one value. The arguments after the types are the classes that they accept; the
// first is the one that they create.
#define DEFINE_OPERATIONS(Type, In, Out, Property, ...)                                               \
    void HvAPropertiesImpl::add##Type(const HvString& name, In value) { add<Property>(name, value); } \
    void HvAPropertiesImpl::set##Type(const HvString& name, In value) {                               \
        set<Property __VA_OPT__(, ) __VA_ARGS__>(name, value);                                        \
    }                                                                                                 \
    HvResult HvAPropertiesImpl::get##Type(const HvString& name, Out value) const {                    \
        return get<Property __VA_OPT__(, ) __VA_ARGS__>(name, value);                                 \
    }

// Integer and enum properties accept each other's operations, so getInteger can read an enum
// property. They differ in what a set on a missing name creates.
DEFINE_OPERATIONS(Integer, std::int32_t, std::int32_t&, HvAPropertyInteger, HvAPropertyEnum);
DEFINE_OPERATIONS(Enum, std::int32_t, std::int32_t&, HvAPropertyEnum, HvAPropertyInteger);
DEFINE_OPERATIONS(Double, double, double&, HvAPropertyDouble1);
// For this and the next two types the value is a bare pointer that carries no length, so the
// caller must supply an array of at least 2, 3 or 4 doubles.
DEFINE_OPERATIONS(Double2, const double*, double*, HvAPropertyDouble2);
DEFINE_OPERATIONS(Double3, const double*, double*, HvAPropertyDouble3);
DEFINE_OPERATIONS(Double4, const double*, double*, HvAPropertyDouble4);
DEFINE_OPERATIONS(Boolean, bool, bool&, HvAPropertyBoolean);
DEFINE_OPERATIONS(String, const HvString&, HvString&, HvAPropertyString);

void HvAPropertiesImpl::addDistance(const HvString& name, double value, UnitEnum unit) {
    // Written out by hand because a distance has two values, its number and its unit, and the
    // macro handles one.
    add<HvAPropertyDistance>(name, value, unit);
}

void HvAPropertiesImpl::setDistance(const HvString& name, double value, UnitEnum unit) {
    set<HvAPropertyDistance>(name, value, unit);
}

HvResult HvAPropertiesImpl::getDistance(const HvString& name, double& value, UnitEnum& unit) const {
    return get<HvAPropertyDistance>(name, value, unit);
}

void HvAPropertiesImpl::addColor(const HvString& name, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The temporary array lives until the call has returned, so the pointer is valid throughout
    // it. Components 255, 0, 51 are passed as 1, 0, 0.2 and a final 1.
    addDouble4(name, lustrine::opaqueFractions(red, green, blue).data());
}

void HvAPropertiesImpl::addColor(const HvString& name, const HvCmEntityColor& color) {
    addColor(name, color.red(), color.green(), color.blue());
}

void HvAPropertiesImpl::setColor(const HvString& name, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // An existing property has to be an HvAPropertyDouble4, otherwise the colour is not stored.
    // The fourth fraction is overwritten with 1 too.
    setDouble4(name, lustrine::opaqueFractions(red, green, blue).data());
}

void HvAPropertiesImpl::setColor(const HvString& name, const HvCmEntityColor& color) {
    setColor(name, color.red(), color.green(), color.blue());
}

HvResult HvAPropertiesImpl::getColor(const HvString& name, std::uint8_t& red, std::uint8_t& green,
                                     std::uint8_t& blue) const {
    double fractions[4];
    // Returns before the outputs are touched, as fractions holds nothing usable after a failure.
    if (const HvResult result = getDouble4(name, fractions); result != eOk) return result;
    // Truncates after scaling: 0.5 gives 127.5 and then 127. Fractions outside 0 to 1 are held at
    // the ends, so 1.2 gives 255 and -0.1 gives 0.
    red = lustrine::truncatedToByte(fractions[0] * lustrine::kFullIntensity);
    green = lustrine::truncatedToByte(fractions[1] * lustrine::kFullIntensity);
    blue = lustrine::truncatedToByte(fractions[2] * lustrine::kFullIntensity);
    return eOk;
}

HvResult HvAPropertiesImpl::getColor(const HvString& name, HvCmEntityColor& color) const {
    std::uint8_t red = 0, green = 0, blue = 0;
    const HvResult result = getColor(name, red, green, blue);
    // The caller's colour changes only on success; the zeros above never reach it.
    if (result == eOk) color.setRGB(red, green, blue);
    return result;
}

HvResult HvAPropertiesImpl::addAProperty(const HvAPropertyPtr& property) {
    if (!property) return eInvalidInput;
    // Neither the name nor the class is checked, so a property whose name is already taken is
    // appended and stays hidden behind the earlier one in find.
    m_properties.append(property);
    return eOk;
}

bool HvAPropertiesImpl::findProperty(const HvString& name, HvAPropertyPtr& property) const {
    HvAProperty* found = find(name);
    // Leaves property alone when nothing is found. HvAppearanceSchemaHelper::setReliefBumpAmount
    // relies on this, as it ignores the result and goes on with the pointer.
    if (found) property = found;
    return found != nullptr;
}
