// The input is a name, a line feed and a content: one entry that is put into the sample package, in a sound archive.
#include "ApplyPackage.h"
#include "fixtures/PackageBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kLongestName = 1000;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nameLength = input.find('\n');
    if (nameLength > kLongestName) return 0;

    static const builder::Entries sample = builder::samplePackage();
    builder::Entries entries = sample;
    entries[std::string(input.substr(0, nameLength))] = input.substr(nameLength + 1);
    applyPackage(builder::zip(entries, builder::Compression::kStored));
    return 0;
}
