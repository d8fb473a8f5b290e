/*
 * Loads and encodes raster images by handing them to a codec, chosen by the first bytes when
 * loading and by the image type when encoding. Both loading calls meet in load, which works on a
 * stream. Failures inside travel as exceptions as far as orNothing, which turns them into a null
 * image or false.
 */
#include <root/HvRxSystemServices.h>

#include <algorithm>

#include "Codec.h"

namespace raster {

namespace {

constexpr const Codec* kCodecs[] = {&kBmp, &kJpeg, &kPng};
// Four bytes are read before a codec is chosen, so a codec with a longer signature would never
// match.
constexpr std::size_t kLongestSignature = 4;

template <class Predicate>
const Codec& findCodec(Predicate matches) {
    const auto found = std::ranges::find_if(kCodecs, [&](const Codec* codec) { return matches(*codec); });
    requireValid(found != std::end(kCodecs));
    return **found;
}

// From the stream's position on. No more than the signature is read of what is no image.
HvGiRasterImagePtr load(HvStreamBuf& stream, const HvString& fileName) {
    const std::uint64_t size = stream.length() - stream.tell();
    requireValid(size >= kLongestSignature && size <= HvGiMemoryImage::kMaxBytes);
    std::string file(kLongestSignature, 0);
    stream.getBytes(file.data(), file.size());
    const Codec& format = findCodec([&](const Codec& codec) { return file.starts_with(codec.signature); });

    // The first four bytes stay in place and the rest is read in behind them, so the codec gets
    // the whole file.
    file.resize(size);
    stream.getBytes(file.data() + kLongestSignature, size - kLongestSignature);
    const auto source = fileName.empty() ? HvGiRasterImage::kFromMemory : HvGiRasterImage::kFromFile;
    return format.decode(file, {.imageSource = source, .sourceFileName = fileName});
}

// What `work` returns; or an empty result when it fails.
template <class Work>
auto orNothing(Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const HvError&) {
        // Null for an image pointer, false for a bool. Other kinds of exception pass through to
        // the caller.
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

class RasterServicesModule : public HvRxRasterServices {
public:
    // It has no classes of its own: its images are the platform's, and may outlive it.
    void initApp() override {}
    void uninitApp() override {}

    HvGiRasterImagePtr loadRasterImage(const HvString& path) override {
        return orNothing([&] {
            const HvStreamBufPtr stream = hvrxSystemServices()->openFile(path);
            return stream ? load(*stream, path) : nullptr;
        });
    }

    HvGiRasterImagePtr loadRasterImage(HvStreamBuf& stream) override {
        return orNothing([&] { return load(stream, stream.fileName()); });
    }

    bool encodeRasterImage(const HvGiRasterImage& image, ImageType type, HvStreamBuf& stream) override {
        return image.pixelWidth() > 0 && image.pixelHeight() > 0 && orNothing([&] {
                   // The codec finishes encoding before the first byte is put, so its failure
                   // leaves the stream as it was.
                   stream.putBytes(findCodec([&](const Codec& codec) { return codec.type == type; }).encode(image));
                   stream.flush();
                   return true;
               });
    }
};

}  // namespace

}  // namespace raster

HVRX_DEFINE_MODULE(raster::RasterServicesModule)
