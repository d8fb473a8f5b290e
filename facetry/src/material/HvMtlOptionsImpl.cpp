#include "material/HvMtlOptionsImpl.h"

#include <common/NumberText.h>
#include <root/HvNumberText.h>

#include <algorithm>

#include "text/FilePath.h"

namespace Facetry {
namespace {

HvVariant valueOf(HvMtlOptVal number, const HvString& token) {
    switch (number) {
        case kOptClamp:
        case kOptBlendU:
        case kOptBlendV:
        case kOptColorCorrection: return isSwitchedOn(token);
        case kOptChannel: return token.left(1);
        case kOptResolution:
        case kOptType: return common::int32Prefix(token.utf8()).value;
        case kOptFileName: return FilePath(token).full();
        default: return hvStrToD(token.utf8());
    }
}

}  // namespace

HVRX_DEFINE_MEMBERS(HvMtlOptions, HvRxObject, HvMtlOptionsImpl);
HVRX_DEFINE_MEMBERS(HvMtlOptionsImpl, HvMtlOptions, HvMtlOptionsImpl);

bool isSwitchedOn(const HvString& word) { return word.left(2).equalsNoCase(L"on"); }

HvVariant HvMtlOptionsImpl::option(HvMtlOptVal number) const {
    const auto found = std::ranges::find(m_values, number, &decltype(m_values)::value_type::first);
    return found == m_values.end() ? HvVariant() : found->second;
}

void HvMtlOptionsImpl::setOptionFromText(HvMtlOptVal number, const HvString& token) {
    HvVariant value = valueOf(number, token);
    const auto at = std::ranges::lower_bound(m_values, number, {}, &decltype(m_values)::value_type::first);
    if (at != m_values.end() && at->first == number) {
        at->second = std::move(value);
        return;
    }
    // Grown by one at a time, as a map has few options and there may be millions of maps.
    const auto index = at - m_values.begin();
    m_values.reserve(m_values.size() + 1);
    m_values.emplace(m_values.begin() + index, number, std::move(value));
}

}  // namespace Facetry
