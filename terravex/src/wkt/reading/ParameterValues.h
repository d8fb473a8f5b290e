#pragma once

#include <common/Ascii.h>
#include <terravex/naming/NameMapper.h>
#include <terravex/support/Text.h>
#include <terravex/wkt/WktElement.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

// The values of an element's PARAMETER children, as written, by the engine's numbers. A parameter written twice with
// two values is a contradiction, which the caller refuses.
class ParameterValues {
public:
    ParameterValues(const TrcWktElement& owner, WktFlavor flavour) {
        for (const TrcWktElement& child : owner.children()) {
            if (child.getKind() != WktElementKind::Parameter) continue;
            const std::uint32_t number = child.parameterNumber(flavour);
            const double value = child.fieldDouble(0);
            if (number == kNumberNotFound) {
                if (value != 0) m_hasUnknown = true;
                continue;
            }
            // The names that mean nothing to the engine share one number: each keeps its own value.
            const bool isKept = number == kNoNumber ? keep(m_unnumbered, byName(child.getName()), value)
                                                    : keep(m_values, number, value);
            if (!isKept) m_isContradictory = true;
        }
    }

    // 0 for one that is missing.
    double operator[](std::uint32_t number) const { return has(number) ? m_values.at(number) : 0; }
    void set(std::uint32_t number, double value) { m_values[number] = value; }

    bool has(std::uint32_t number) const { return m_values.contains(number); }
    bool hasAll(std::initializer_list<std::uint32_t> numbers) const {
        return std::ranges::all_of(numbers, [this](std::uint32_t number) { return has(number); });
    }

    // The first of these numbers that is there, else the first of all.
    std::uint32_t firstOf(std::initializer_list<std::uint32_t> numbers) const {
        const auto* found = std::ranges::find_if(numbers, [this](std::uint32_t number) { return has(number); });
        return found != numbers.end() ? *found : *numbers.begin();
    }

    // The value of a parameter that the engine has no number for, such as "X_Scale", by its name in any case.
    std::optional<double> unnumbered(std::string_view name) const {
        const auto found = m_unnumbered.find(byName(name));
        return found == m_unnumbered.end() ? std::nullopt : std::optional<double>(found->second);
    }

    // Whether a value other than 0 stands under a name that the flavour does not know.
    bool hasUnknown() const { return m_hasUnknown; }

    // Whether one parameter was given two values.
    bool isContradictory() const { return m_isContradictory; }

private:
    static constexpr std::uint32_t kNoNumber = 0;

    // False when the map holds another value under the key.
    template <class Map, class Key>
    static bool keep(Map& values, const Key& key, double value) {
        const auto [kept, isNew] = values.try_emplace(key, value);
        return isNew || kept->second == value;
    }

    static std::string byName(std::string_view name) { return common::lowered(name); }

    std::map<std::uint32_t, double> m_values;
    std::map<std::string, double, std::less<>> m_unnumbered;
    bool m_hasUnknown = false;
    bool m_isContradictory = false;
};
