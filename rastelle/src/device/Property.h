// The descriptors that make a device's members entries of its dictionary: one stateless class for each property,
// named after it, which reads and writes it through two member functions of the class that holds it.
#pragma once

#include <root/HvRxDispatchImpl.h>
#include <root/HvVariant.h>

#include <algorithm>
#include <type_traits>

// A property's name as a template argument.
template <std::size_t kLength>
struct PropertyName {
    constexpr PropertyName(const wchar_t (&text)[kLength]) { std::copy_n(text, kLength, characters); }
    wchar_t characters[kLength];
};

// Handles travel as pointer-sized integers.
template <class Value>
HvRxObjectPtr boxScalar(Value value) {
    if constexpr (std::is_pointer_v<Value>) {
        return HvRxVariant::box(reinterpret_cast<std::intptr_t>(value));
    } else {
        return HvRxVariant::box(value);
    }
}

// Reads the box with the accessor of the kind, whatever kind it holds. Throws HvError_NotThatKindOfClass for an object
// that is no box, and eInvalidInput for none.
template <class Value>
Value unboxScalar(const HvRxObject* object) {
    const HvVariant variant = HvRxVariant::unbox(object);
    if constexpr (std::is_same_v<Value, bool>) {
        return variant.getBool();
    } else if constexpr (std::is_floating_point_v<Value>) {
        return variant.getDouble();
    } else if constexpr (std::is_pointer_v<Value>) {
        return reinterpret_cast<Value>(variant.getIntPtr());
    } else {
        return static_cast<Value>(variant.getIntPtr());
    }
}

namespace propdesc {

template <class Getter>
struct GetterOf;
template <class Owner, class Value>
struct GetterOf<Value (Owner::*)() const> {
    using OwnerType = Owner;
};

template <class Setter>
struct SetterOf;
template <class Owner, class Value>
struct SetterOf<void (Owner::*)(Value)> {
    using ValueType = Value;
};

}  // namespace propdesc

// A property whose value is an object: kGet gives it, and kSet takes it or none.
template <PropertyName kName, auto kGet, auto kSet>
class ObjectPropDesc : public HvRxPropDesc {
public:
    using Owner = typename propdesc::GetterOf<decltype(kGet)>::OwnerType;

    // Made once, on first use, for the life of the process.
    static const HvString& name() {
        static const HvString text(kName.characters);
        return text;
    }

    HvString propertyName() const override { return name(); }
    HvRxObjectPtr getValue(const HvRxObject* object) const override {
        return (dynamic_cast<const Owner&>(*object).*kGet)();
    }
    void setValue(HvRxObject* object, HvRxObject* value) const override {
        (dynamic_cast<Owner&>(*object).*kSet)(value);
    }
};

// A property whose value travels in a variant box: read with the kind of kGet's result, written with the accessor of
// the kind of kSet's argument.
template <PropertyName kName, auto kGet, auto kSet>
class ScalarPropDesc : public HvRxPropDesc {
public:
    using Owner = typename propdesc::GetterOf<decltype(kGet)>::OwnerType;
    using Written = typename propdesc::SetterOf<decltype(kSet)>::ValueType;

    static const HvString& name() {
        static const HvString text(kName.characters);
        return text;
    }

    HvString propertyName() const override { return name(); }
    HvRxObjectPtr getValue(const HvRxObject* object) const override {
        return boxScalar((dynamic_cast<const Owner&>(*object).*kGet)());
    }
    void setValue(HvRxObject* object, HvRxObject* value) const override {
        const Written written = unboxScalar<Written>(value);
        (dynamic_cast<Owner&>(*object).*kSet)(written);
    }
};

// Puts a new descriptor of the class into the map, under its property's name.
template <class Descriptor>
void addDescriptor(HvRxDictionary& map) {
    map.putAt(Descriptor::name(), HvRxObjectImpl<Descriptor>::createObject());
}
