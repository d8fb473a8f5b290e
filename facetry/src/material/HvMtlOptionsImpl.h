#pragma once

#include <facetry/HvMtlOptions.h>

#include <utility>
#include <vector>

namespace Facetry {

// A switch of an MTL file: anything that does not start with "on" is off.
bool isSwitchedOn(const HvString& word);

class HvMtlOptionsImpl : public HvMtlOptions {
public:
    HVRX_DECLARE_MEMBERS(HvMtlOptionsImpl);

    HvVariant option(HvMtlOptVal number) const override;

    // Converts the token to the type of the option.
    void setOptionFromText(HvMtlOptVal number, const HvString& token);

private:
    // In the order of their numbers; a map has few.
    std::vector<std::pair<HvMtlOptVal, HvVariant>> m_values;
};

}  // namespace Facetry
