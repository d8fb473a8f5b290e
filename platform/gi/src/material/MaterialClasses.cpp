/*
 * Defines the class members of HvGiMaterialTraits and HvGiAsset, and names both in one static
 * object.
 */
#include <gi/HvGiAsset.h>

HVRX_DEFINE_MEMBERS(HvGiMaterialTraits, HvRxObject, HvGiMaterialTraits);
HVRX_DEFINE_MEMBERS(HvGiAsset, HvRxObject, void);

const HvString HvGiAsset::m_serviceDictionary = L"HvGiAsset";

namespace {
const HvRxPermanentClasses<HvGiMaterialTraits, HvGiAsset> kClasses;
}
