// One grid file of a grid-interpolation transformation: its path, its format and the direction in which it is used.
// A detached value object: it changes a transformation only when a list of them is stored with setGridFiles.
#pragma once

#include <geodexa/Export.h>
#include <root/HvResult.h>
#include <root/HvRxObject.h>

#include <memory>

namespace Geodexa {

class HvGridFileImpl;

class GEODEXA_EXPORT HvGridFile : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGridFile);
    ~HvGridFile() override;

    void getFileName(HvString& path) const;

    // 5 for an empty path, or one of more than 237 bytes in UTF-8. A path that begins with "./" or ".\" is found in
    // the dictionary directory.
    HvResult setFileName(const HvString& path);

    // 1 NTv1, 2 NTv2, 3 NADCON, 4 French, 5 Japanese, 6 ATS77, 7 OSTN97, 8 OSTN02, 9 OSTN15, 10 GEOCON; not tested.
    unsigned char getFileFormat() const;
    void setFileFormat(unsigned char format);

    // A new grid file runs forward; so does any direction but 'I' and 'i'.
    bool isInverseDirection() const;
    void setInverseDirection(bool inverse);

protected:
    HvGridFile();

private:
    friend class HvGridFileImpl;
    std::unique_ptr<HvGridFileImpl> m_impl;
};

using HvGridFilePtr = HvSmartPtr<HvGridFile>;

}  // namespace Geodexa
