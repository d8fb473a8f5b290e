/*
 * Checks which property codes a new material accepts as a number, and that a refused halo does not
 * show in the getters.
 */
#include "Toolkit.h"
#include "material/HvMtlImpl.h"

namespace Facetry {
namespace {

TEST(MtlMaterial, StoresItsScalarPropertiesButNotTheHaloOfTheDissolve) {
    toolkit();
    const HvMtlImplPtr material = HvMtlImpl::createObject();
    const std::pair<HvMtlTokens, bool> cases[] = {
        {kMtlDissolveHalo, false}, {kMtlDissolve, true},    {kMtlAntiAliasing, true},
        {kMtlDiffuse, false},      {kMtlDiffuseMap, false}, {kMtlUnknown, false},
    };
    for (const auto& [code, isStored] : cases) EXPECT_EQ(material->setProperty(code, 1), isStored) << code;
    // The dissolve is stored after the halo is refused, so it must not set the halo either.
    EXPECT_FALSE(material->hasDissolveHalo() || material->dissolveHalo());
    EXPECT_TRUE(material->hasDissolve() && material->antiAliasing());
}

}  // namespace
}  // namespace Facetry
