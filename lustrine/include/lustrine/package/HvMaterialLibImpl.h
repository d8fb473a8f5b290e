#pragma once

#include <lustrine/package/HvMaterialAssetsImpl.h>
#include <lustrine/package/LibraryPackage.h>

#include <set>

struct MaterialName {
    HvString code;
    HvString name;  // of the material's last appearance that is not hidden

    auto operator<=>(const MaterialName&) const = default;
};

// A material library: the raw assets of one package, grouped by material code, and the files of the package that
// reading unpacked, which stay on disk until the library and its copies are cleared or destroyed.
class LUSTRINE_EXPORT HvMaterialLibImpl {
public:
    // Extracts the package below `tempFolder` and reads it; see readLibraryPackage for `extraHead`. Gives eAlreadyOpen
    // until a filled library is cleared, eNoContent for a package without sections, eInvalidInput for one without
    // materials. A damaged package, or a file that cannot be opened, throws HvError ("Unzip error" with eInvalidInput
    // for the latter), or std::out_of_range when its table of contents names a section that is not there; also when the
    // package would take more disk or memory than its size allows. After any failure the library can read again.
    HvResult read(const HvString& path, const HvString& tempFolder, bool extraHead);
    HvResult read(const HvStreamBufPtr& package, const HvString& tempFolder, bool extraHead);
    void clear();

    // The first asset of each material, newly built, with its properties connected to the others.
    HvAssetMap getAssets() const;

    // The material of that code, else the first of that name; empty when there is none.
    HvSharedPtr<HvMaterialAssetsImpl> getAssetImpl(const HvString& name) const;

    // The materials that have an appearance which is not hidden.
    HvArray<HvSharedPtr<HvMaterialAssetsImpl>> materialAppearances() const;

    // Both add to `names`; an empty library gives eNotOpen.
    HvResult getMaterialsCodeName(std::set<MaterialName>& names) const;
    HvResult getMaterialsCodeName(HvArray<MaterialName>& names) const;

    // Where a file of the package that reading unpacked lies; empty when there is none.
    HvString formatFullPath(const HvString& fileName) const { return m_folder.findSchemeFile(fileName); }

protected:
    // Takes the values out of `instances` and `definitions`.
    void readInternal(const RemoverTempFolder& folder, InstanceSections& instances, DefinitionSections& definitions);

private:
    std::map<HvString, RawAssets> m_materials;
    RemoverTempFolder m_folder;
};
