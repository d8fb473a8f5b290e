// Any bytes as MGRS text and as angle text, and what they give written back.
#include <terravex/projection/Mgrs.h>
#include <terravex/support/AngleText.h>

#include <cstring>

namespace {

// Puts one input through the MGRS reader under two contexts and three positions, writing back what
// parses, then through the angle reader and writer. The contexts are built once and shared by
// every run.
const MgrsContextPtr kContexts[] = {CS_mgrsCreate(6378137, 0.0066943799901413165, false),
                                    CS_mgrsCreate(6378206.4, 0.006768658, true)};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The writers are told a size from 0 to 63, whatever the input's length: 70 bytes give 6.
    char text[64];
    for (const MgrsContextPtr& context : kContexts) {
        for (int position = 0; position <= 10; position += 5) {
            double ll[2] = {};
            if (CS_mgrsParse(*context, ll, bytes, position) >= 0)
                CS_mgrsFromGeographic(*context, text, static_cast<int>(size % sizeof text), ll, position);
        }
    }
    double value = 0;
    const std::uint32_t form = CS_angleTextParseDefault(&value, bytes);
    std::uint32_t format = 0;
    // An input under four bytes leaves the rest of the format zero.
    std::memcpy(&format, data, std::min(size, sizeof format));
    for (const std::uint32_t asked : {form, format})
        CS_angleTextFormat(text, static_cast<int>(size % sizeof text), value, asked);
    return 0;
}
