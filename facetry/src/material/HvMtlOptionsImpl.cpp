#include "material/HvMtlOptionsImpl.h"

#include <common/NumberText.h>
#include <root/HvNumberText.h>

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
    const auto found = m_values.find(number);
    return found == m_values.end() ? HvVariant() : found->second;
}

void HvMtlOptionsImpl::setOptionFromText(HvMtlOptVal number, const HvString& token) {
    m_values[number] = valueOf(number, token);
}

}  // namespace Facetry
