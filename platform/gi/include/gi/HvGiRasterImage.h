#pragma once

#include <gi/HvColorRef.h>
#include <root/HvRxObject.h>

// Where the channels lie in a pixel of 16 bits or more, read as a little-endian number.
struct HvGiPixelFormat {
    struct Channel {
        std::uint8_t offset = 0;
        std::uint8_t bits = 0;

        bool operator==(const Channel&) const = default;
    };

    Channel red, green, blue, alpha;
    std::uint8_t bitsPerPixel = 0;

    // Named after the order of their channels from the lowest bit, which in the first four is that of their bytes.
    static constexpr HvGiPixelFormat bgr() { return {{16, 8}, {8, 8}, {0, 8}, {0, 0}, 24}; }
    static constexpr HvGiPixelFormat rgb() { return {{0, 8}, {8, 8}, {16, 8}, {0, 0}, 24}; }
    static constexpr HvGiPixelFormat bgra() { return {{16, 8}, {8, 8}, {0, 8}, {24, 8}, 32}; }
    static constexpr HvGiPixelFormat rgba() { return {{0, 8}, {8, 8}, {16, 8}, {24, 8}, 32}; }
    static constexpr HvGiPixelFormat bgr555() { return {{10, 5}, {5, 5}, {0, 5}, {0, 0}, 16}; }

    // Red is the first byte of a pixel, not blue.
    bool isRgbOrder() const { return *this == rgb() || *this == rgba(); }

    bool operator==(const HvGiPixelFormat&) const = default;
};

// How an image is to be shown. The three numbers run from 0 to 100, and change nothing as they are at first.
struct HvGiImageStyle {
    bool transparency = false;  // honour the image's transparent colour or its alpha
    double brightness = 50;
    double contrast = 50;
    double fade = 0;  // towards the background

    HV_EXPORT bool changesColors() const;
};

class HvGiRasterImage;
struct HvGiRasterImageDesc;
using HvGiRasterImagePtr = HvSmartPtr<HvGiRasterImage>;

// A picture of 1, 4, 8, 16, 24 or 32 bits a pixel. Row 0 is the bottom. Up to 8 bits a pixel is an index into the
// palette, and the leftmost pixel lies in the highest bits of a byte.
class HV_EXPORT HvGiRasterImage : public virtual HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGiRasterImage);

    enum Units { kNoUnits = 0 };
    enum ImageSource { kFromFile = 0, kFromOwnerDraw = 1, kFromRender = 2, kFromMemory = 3 };

    // What the alpha of 32-bit pixels means: nothing, "shown" only at 255, or a degree of opacity.
    enum TransparencyMode { kTransparencyOff = 0, kTransparency1Bit = 1, kTransparency8Bit = 2 };

    static constexpr int kNoTransparentColor = -1;

    virtual std::uint32_t pixelWidth() const = 0;
    virtual std::uint32_t pixelHeight() const = 0;

    // The size of a pixel, whatever pixelFormat says of it.
    virtual std::uint32_t colorDepth() const = 0;
    virtual HvGiPixelFormat pixelFormat() const = 0;

    // In bytes. A row is padded to a multiple of the alignment.
    virtual std::uint32_t scanLinesAlignment() const { return 4; }
    virtual std::size_t scanLineSize() const;

    // All the rows; or null, from an image that overrides the copying form instead. A class that overrides only one of
    // the two needs `using HvGiRasterImage::scanLines`.
    virtual const std::uint8_t* scanLines() const = 0;
    virtual void scanLines(std::uint8_t* bytes, std::uint32_t firstRow, std::uint32_t rowCount = 1) const;

    // The palette; none unless the first two are overridden. Its data are red, green, blue and alpha for each entry.
    virtual std::uint32_t numColors() const { return 0; }
    virtual HvColorRef color(std::uint32_t /*index*/) const { return 0; }
    virtual std::size_t paletteDataSize() const { return numColors() * sizeof(HvColorRef); }
    virtual void paletteData(std::uint8_t* bytes) const;

    // The index of the pixels that are not shown.
    virtual int transparentColor() const { return kNoTransparentColor; }
    virtual TransparencyMode transparencyMode() const { return kTransparencyOff; }

    // Pixels for each unit; with kNoUnits the two are left as they are.
    virtual Units defaultResolution(double& /*x*/, double& /*y*/) const { return kNoUnits; }

    virtual ImageSource imageSource() const { return kFromMemory; }
    virtual HvString sourceFileName() const { return {}; }

    HvGiRasterImageDesc description() const;

    // A copy in memory, as are the results of the three below.
    HvRxObjectPtr clone() const override;

    // Whatever of the rectangle lies within the image; y counts stored rows.
    HvGiRasterImagePtr crop(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) const;

    HvGiRasterImagePtr changeImageSource(ImageSource source, const HvString& fileName = {}) const;

    // The same picture with the depth, format, palette, alignment and source of `form`, whose size and transparency are
    // not read. The depth is rounded up to one of the six; a format that does not fit it gives way to the usual one,
    // and so does an empty palette. Each pixel takes the nearest entry of a palette.
    //
    // With the style's transparency, a result of 32 bits keeps it as kTransparency8Bit and any other shows the
    // background through it. Without, every pixel is opaque.
    HvGiRasterImagePtr convert(const HvGiRasterImageDesc& form, const HvGiImageStyle& style = {},
                               HvColorRef background = 0) const;
};

// All that there is to say about an image, but for its pixels.
struct HvGiRasterImageDesc {
    std::uint32_t pixelWidth = 0;
    std::uint32_t pixelHeight = 0;
    std::uint32_t colorDepth = 24;
    HvGiPixelFormat pixelFormat = HvGiPixelFormat::bgr();
    HvArray<HvColorRef> palette{};
    std::uint32_t scanLinesAlignment = 4;
    int transparentColor = HvGiRasterImage::kNoTransparentColor;
    HvGiRasterImage::TransparencyMode transparencyMode = HvGiRasterImage::kTransparencyOff;
    HvGiRasterImage::ImageSource imageSource = HvGiRasterImage::kFromMemory;
    HvString sourceFileName{};
};
