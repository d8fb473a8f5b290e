/*
 * Holds the values of a definition and answers questions about well-known names by looking them up
 * on each call.
 */
#include <lustrine/package/RawValues.h>

#include "asset/VariantValue.h"

namespace {

template <class Value>
Value firstValue(const DefinitionValues& values, const HvString& name) {
    // Value-initialised, so a name that is absent or has no values reads as false or as an empty
    // string.
    Value value{};
    const auto entry = values.find(name);
    if (entry != values.end() && !entry->second.second.empty())
        lustrine::readVariant(entry->second.second.front(), value);
    return value;
}

}  // namespace

DefinitionProperties& DefinitionProperties::operator=(DefinitionValues values) {
    m_values = std::move(values);
    return *this;
}

bool DefinitionProperties::isHidden() const { return firstValue<bool>(m_values, L"Hidden"); }

HvString DefinitionProperties::UIName() const { return firstValue<HvString>(m_values, L"UIName"); }
