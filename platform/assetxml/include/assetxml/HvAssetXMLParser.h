#pragma once

#include <assetxml/HvAssetAccessor.h>
#include <gi/HvCmEntityColor.h>

// The values of an asset as its implementation file presents them. This layer reads nothing from that file: every
// name is the asset's own. A read that gives false leaves its output unchanged.
class HV_EXPORT HvAssetXMLParser {
public:
    HvAssetXMLParser(HvString path, HvSharedPtr<HvAssetAccessor> accessor)
        : m_path(std::move(path)), m_accessor(std::move(accessor)) {}

    const HvString& path() const { return m_path; }

    bool getValueFor(const HvString& name, bool& value) const;
    bool getValueFor(const HvString& name, double& value) const;

    // Each component is rounded, and held within 0 to 255.
    bool getValueFor(const HvString& name, HvCmEntityColor& value) const;

    // An object that the file connects to the name: here there never is one.
    bool getValueFor(const HvString& name, HvRxObjectPtr& value) const;

private:
    HvString m_path;
    HvSharedPtr<HvAssetAccessor> m_accessor;
};
