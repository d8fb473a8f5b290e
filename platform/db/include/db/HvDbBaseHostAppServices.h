#pragma once

#include <root/HvRxObject.h>

// What the host program does for the modules. A host uses it as it is, or overrides the two operations.
class HV_EXPORT HvDbBaseHostAppServices {
public:
    enum FindFileHint : std::int32_t { kAnyFile = 0, kTextureFile = 10 };

    HvDbBaseHostAppServices() = default;
    explicit HvDbBaseHostAppServices(HvArray<HvString> searchFolders) : m_searchFolders(std::move(searchFolders)) {}
    virtual ~HvDbBaseHostAppServices() = default;

    // The absolute path of a regular file that can be read, or an empty text. The name may use '\'. It is tried as it
    // is, and then, unless it is absolute, below each search folder. The last two arguments are for overriders.
    virtual HvString findFile(const HvString& name, HvRxObject* database = nullptr, FindFileHint hint = kAnyFile) const;

    // The system's folder for temporary files. It ends in '/'.
    virtual HvString getTemporaryPath() const;

    void addSearchFolder(const HvString& folder) { m_searchFolders.append(folder); }
    const HvArray<HvString>& searchFolders() const { return m_searchFolders; }

private:
    HvArray<HvString> m_searchFolders;
};
