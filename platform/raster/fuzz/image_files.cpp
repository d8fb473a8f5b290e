/*
 * Takes a fuzzer's bytes through a round trip of load, encode and load in memory, and aborts when
 * the picture does not survive it.
 */
#include <gi/HvRxRasterServices.h>
#include <root/HvRxDynamicLinker.h>

#include <cstdlib>

// Whatever loads can be written in a lossless format, and loads again at the same size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keeps each run quick: 128 by 128 pixels is the most that gets encoded.
    constexpr std::size_t kMostPixelsWritten = 1 << 14;
    const HvRxRasterServicesPtr services(hvrxDynamicLinker()->loadModule(HvRxRasterServices::kModuleName));
    const HvGiRasterImagePtr image =
        services->loadRasterImage(*HvMemoryStream::createNew({reinterpret_cast<const char*>(data), size}));
    if (!image || std::size_t{image->pixelWidth()} * image->pixelHeight() > kMostPixelsWritten) return 0;

    const auto file = HvMemoryStream::createNew();
    // The parity of the input's size picks the format, so both encoders get exercised.
    if (!services->encodeRasterImage(*image, size % 2 ? HvRxRasterServices::kPNG : HvRxRasterServices::kBMP, *file))
        std::abort();
    // Writing left the position at the end.
    file->seek(0);
    const HvGiRasterImagePtr again = services->loadRasterImage(*file);
    if (!again || again->pixelWidth() != image->pixelWidth() || again->pixelHeight() != image->pixelHeight())
        std::abort();
    return 0;
}
