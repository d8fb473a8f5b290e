// The descriptors that make a device's members entries of its dictionary.
#pragma once

#include <root/HvRxDispatchImpl.h>
#include <root/HvVariant.h>

#include <functional>
#include <type_traits>

// One property of the class `Owner`: read(owner) gives its value as an object, and write(owner, object) takes one.
template <class Owner, class Read, class Write>
class Property : public HvRxPropDesc {
public:
    Property(HvString name, Read read, Write write) : m_name(std::move(name)), m_read(read), m_write(write) {}

    HvString propertyName() const override { return m_name; }
    HvRxObjectPtr getValue(const HvRxObject* object) const override {
        return std::invoke(m_read, dynamic_cast<const Owner&>(*object));
    }
    void setValue(HvRxObject* object, HvRxObject* value) const override {
        std::invoke(m_write, dynamic_cast<Owner&>(*object), value);
    }

private:
    HvString m_name;
    Read m_read;
    Write m_write;
};

template <class Owner, class Read, class Write>
void addObjectProperty(HvRxDictionary& map, const HvString& name, Read read, Write write) {
    map.putAt(name, HvRxObjectImpl<Property<Owner, Read, Write>>::createObject(name, read, write));
}

// Handles travel as pointer-sized integers.
template <class Value>
HvRxObjectPtr boxScalar(Value value) {
    if constexpr (std::is_pointer_v<Value>) {
        return HvRxVariant::box(reinterpret_cast<std::intptr_t>(value));
    } else {
        return HvRxVariant::box(value);
    }
}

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

// A property whose value travels in an HvRxVariant.
template <class Owner, class Value>
void addProperty(HvRxDictionary& map, const HvString& name, Value (Owner::*get)() const, void (Owner::*set)(Value)) {
    addObjectProperty<Owner>(
        map, name, [get](const Owner& owner) { return boxScalar((owner.*get)()); },
        [set](Owner& owner, const HvRxObject* value) { (owner.*set)(unboxScalar<Value>(value)); });
}
