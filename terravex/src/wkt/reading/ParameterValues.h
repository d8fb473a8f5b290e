#pragma once

#include <terravex/naming/NameMapper.h>
#include <terravex/wkt/WktElement.h>

#include <algorithm>
#include <map>

// The values of an element's PARAMETER children, as written, by the engine's numbers. Of a repeated one the first
// counts.
class ParameterValues {
public:
    ParameterValues(const TrcWktElement& owner, WktFlavor flavour) {
        for (const TrcWktElement& child : owner.children()) {
            if (child.getKind() != WktElementKind::Parameter) continue;
            const std::uint32_t number = child.parameterNumber(flavour);
            if (number != kNumberNotFound) {
                m_values.emplace(number, child.fieldDouble(0));
            } else if (child.fieldDouble(0) != 0) {
                m_hasUnknown = true;
            }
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

    // Whether a value other than 0 stands under a name that the flavour does not know.
    bool hasUnknown() const { return m_hasUnknown; }

private:
    std::map<std::uint32_t, double> m_values;
    bool m_hasUnknown = false;
};
