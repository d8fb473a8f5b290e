// Reads of a variant that give false, and write nothing, when it is of another kind.
#pragma once

#include <root/HvVariant.h>

#include <span>

namespace lustrine {

inline bool readVariant(const HvVariant& variant, bool& value) {
    if (variant.kind() != HvVariant::kBool) return false;
    value = variant.getBool();
    return true;
}

inline bool readVariant(const HvVariant& variant, std::int32_t& value) {
    if (variant.kind() != HvVariant::kInt32) return false;
    value = variant.getInt32();
    return true;
}

inline bool readVariant(const HvVariant& variant, double& value) {
    if (variant.kind() != HvVariant::kDouble) return false;
    value = variant.getDouble();
    return true;
}

inline bool readVariant(const HvVariant& variant, HvString& value) {
    if (variant.kind() != HvVariant::kString) return false;
    value = variant.getString();
    return true;
}

// Throws HvError_InvalidIndex at the first element that the variant's array lacks.
inline bool readVariant(const HvVariant& variant, std::span<double> values) {
    if (variant.kind() != HvVariant::kDoubleArray) return false;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = variant.getDoubleArray()[i];
    return true;
}

}  // namespace lustrine
