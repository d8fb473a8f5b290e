#include <root/HvError.h>
#include <root/HvVariant.h>

namespace {

const HvRxPermanentClasses<HvRxVariant> kClasses;

template <class T>
const T& held(const HvVariant::Value& value) {
    if (!std::holds_alternative<T>(value)) throw HvError(eWrongValueKind);
    return std::get<T>(value);
}

}  // namespace

HvVariant::Kind HvVariant::kind() const {
    constexpr Kind kKinds[] = {kVoid,   kString, kBool,   kUInt16,      kInt32,       kIntPtr,
                               kDouble, kObject, kUInt32, kStringArray, kDoubleArray, kObjectArray};
    static_assert(std::size(kKinds) == std::variant_size_v<Value>);
    return kKinds[m_value.index()];
}

std::intptr_t HvVariant::getIntPtr() const {
    switch (kind()) {
        case kUInt16: return held<std::uint16_t>(m_value);
        case kInt32: return held<std::int32_t>(m_value);
        case kUInt32: return held<std::uint32_t>(m_value);
        default: return held<std::intptr_t>(m_value);
    }
}

const HvString& HvVariant::getString() const { return held<HvString>(m_value); }
bool HvVariant::getBool() const { return held<bool>(m_value); }
double HvVariant::getDouble() const { return held<double>(m_value); }
const HvRxObjectPtr& HvVariant::getObject() const { return held<HvRxObjectPtr>(m_value); }
const HvArray<HvString>& HvVariant::getStringArray() const { return held<HvArray<HvString>>(m_value); }
const HvArray<double>& HvVariant::getDoubleArray() const { return held<HvArray<double>>(m_value); }
const HvArray<HvRxObjectPtr>& HvVariant::getObjectArray() const { return held<HvArray<HvRxObjectPtr>>(m_value); }

HVRX_DEFINE_MEMBERS(HvRxVariant, HvRxObject, HvRxVariant);

HvSmartPtr<HvRxVariant> HvRxVariant::box(HvVariant value) {
    HvSmartPtr<HvRxVariant> result = HvRxObjectImpl<HvRxVariant>::createObject();
    result->m_value = std::move(value);
    return result;
}

HvVariant HvRxVariant::unbox(const HvRxObject* object) {
    if (!object) throw HvError(eInvalidInput);
    const HvSmartPtr<HvRxVariant> variant = cast(object);
    if (!variant) throw HvError_NotThatKindOfClass();
    return variant->m_value;
}
