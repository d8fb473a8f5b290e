#pragma once

#include <gi/HvGiRasterImage.h>
#include <root/HvRxModule.h>
#include <root/HvStreamBuf.h>

// The module that reads and writes image files. Any thread may call it.
class HV_EXPORT HvRxRasterServices : public HvRxModule {
public:
    HVRX_DECLARE_MEMBERS(HvRxRasterServices);

    // What the dynamic linker knows it by.
    static constexpr const wchar_t* kModuleName = L"RxRasterServices";

    // "BMP ", "PNG " and "JPEG", as little-endian numbers.
    enum ImageType : std::uint32_t { kBMP = 0x20504d42, kPNG = 0x20474e50, kJPEG = 0x4745504a };

    // The format is told by the content. A file that is missing, damaged or too large gives an empty pointer.
    virtual HvGiRasterImagePtr loadRasterImage(const HvString& path) = 0;
    virtual HvGiRasterImagePtr loadRasterImage(HvStreamBuf& stream) = 0;

    // Writes a whole file at the stream's position. False for an unknown type, an empty image or a failed write.
    virtual bool encodeRasterImage(const HvGiRasterImage& image, ImageType type, HvStreamBuf& stream) = 0;
};

using HvRxRasterServicesPtr = HvSmartPtr<HvRxRasterServices>;
