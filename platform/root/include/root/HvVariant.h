#pragma once

#include <root/HvRxObject.h>

#include <cstdint>
#include <variant>

// A value of one of a few kinds. A getter of another kind throws HvError with eWrongValueKind, except that the integer
// getters read every integer kind, converting as a cast does.
class HV_EXPORT HvVariant {
public:
    enum Kind {
        kVoid = 0,
        kString = 1,
        kBool = 2,
        kUInt16 = 4,
        kInt32 = 5,
        kIntPtr = 6,
        kDouble = 7,
        kObject = 8,
        kUInt32 = 9,
        kArray = 0x80,
        kStringArray = kArray | kString,
        kDoubleArray = kArray | kDouble,
        kObjectArray = kArray | kObject,
    };

    using Value =
        std::variant<std::monostate, HvString, bool, std::uint16_t, std::int32_t, std::intptr_t, double, HvRxObjectPtr,
                     std::uint32_t, HvArray<HvString>, HvArray<double>, HvArray<HvRxObjectPtr>>;

    HvVariant() = default;

    // The kind follows the argument's type.
    template <class T>
    requires std::is_constructible_v<Value, T> HvVariant(T value) : m_value(std::move(value)) {}

    Kind kind() const;

    const HvString& getString() const;
    bool getBool() const;
    std::uint16_t getUInt16() const { return static_cast<std::uint16_t>(getIntPtr()); }
    std::int32_t getInt32() const { return static_cast<std::int32_t>(getIntPtr()); }
    std::uint32_t getUInt32() const { return static_cast<std::uint32_t>(getIntPtr()); }
    std::intptr_t getIntPtr() const;
    double getDouble() const;
    const HvRxObjectPtr& getObject() const;
    const HvArray<HvString>& getStringArray() const;
    const HvArray<double>& getDoubleArray() const;
    const HvArray<HvRxObjectPtr>& getObjectArray() const;

private:
    Value m_value;
};

// A variant as an object, for dictionaries.
class HV_EXPORT HvRxVariant : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvRxVariant);

    static HvSmartPtr<HvRxVariant> box(HvVariant value);

    // Throws HvError_NotThatKindOfClass for an object that is no box, and eInvalidInput for null.
    static HvVariant unbox(const HvRxObject* object);

private:
    HvVariant m_value;
};
