/*
 * Supplies the base asset, whose getters throw eNotImplemented until a subclass overrides them,
 * and derives a schema's name from the path of its UI definition.
 */
#include <lustrine/asset/HvAsset.h>

#include <root/HvError.h>

HVRX_DEFINE_MEMBERS(HvAsset, HvRxObject, void);
HVRX_DEFINE_MEMBERS(AssetsCache, HvRxObject, AssetsCache);

HvString HvAsset::getLibrary() const { throw HvError(eNotImplemented); }
HvString HvAsset::getScene() const { throw HvError(eNotImplemented); }
HvRxObjectPtr HvAsset::getImage() const { throw HvError(eNotImplemented); }
std::int32_t HvAsset::getAssetType() const { throw HvError(eNotImplemented); }

HvString getAssetSchemaName(const HvAssetPtr& asset) {
    HvString definition;
    if (!asset || asset->getProperties()->getString(L"UIDefinition", definition) != eOk) return {};
    // For "Mats/Generic/GenericUI.xml" start is 13 and end is 20, which gives "Generic".
    const std::size_t lastSlash = definition.view().find_last_of(L"/\\");
    const std::size_t start = lastSlash == HvString::npos ? 0 : lastSlash + 1;
    const std::size_t end = definition.find(L"UI.xml");
    // The suffix may be absent or may first occur in a folder name, before start; both give an
    // empty name.
    return end == HvString::npos || end < start ? HvString() : definition.mid(start, end - start);
}
