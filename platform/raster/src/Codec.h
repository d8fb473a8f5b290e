// The image file formats. Decoding and encoding keep no state, and throw HvError for what they cannot do.
#pragma once

#include <gi/HvGiMemoryImage.h>
#include <gi/HvRxRasterServices.h>
#include <root/HvError.h>

#include <csetjmp>
#include <string>
#include <string_view>

namespace raster {

struct Codec {
    HvRxRasterServices::ImageType type;
    std::string_view signature;

    // `source` says where the image is from, and the decoder adds the rest.
    HvGiRasterImagePtr (*decode)(std::string_view file, HvGiRasterImageDesc source);
    std::string (*encode)(const HvGiRasterImage& image);
};

extern const Codec kBmp, kJpeg, kPng;

inline void requireValid(bool condition) {
    if (!condition) throw HvError(eInvalidInput);
}

// Refuses an empty image and one of more than 16384 by 16384 pixels. Decoders first make sure that their file is long
// enough to hold it, so that a few bytes cannot claim a gigabyte.
HvSmartPtr<HvGiMemoryImage> createImage(HvGiRasterImageDesc description);

// From black to white.
HvArray<HvColorRef> greyPalette(std::uint32_t levels);

bool hasTransparency(const HvGiRasterImage& image);

// The image in that format; with an alpha channel it keeps its transparency.
HvGiRasterImagePtr inFormat(const HvGiRasterImage& image, HvGiPixelFormat format);

// Runs calls of a library that reports failure by jumping to `target`. They must hold nothing that has a destructor.
template <class Calls>
void runOrThrow(std::jmp_buf& target, Calls calls) {
    if (setjmp(target)) throw HvError(eInvalidInput);
    calls();
}

}  // namespace raster
