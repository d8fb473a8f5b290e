// The main program of a fuzz target that is built without libFuzzer: runs every file of a folder, or one file, once.
#include <testing/Files.h>

#include <cstdint>
#include <iostream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<std::filesystem::path> seeds;
    if (std::filesystem::is_directory(argv[1])) {
        seeds.assign(std::filesystem::directory_iterator(argv[1]), {});
    } else {
        seeds.emplace_back(argv[1]);
    }
    for (const auto& seed : seeds) {
        std::cout << seed.filename().string() << std::endl;
        const std::string text = test::readFile(seed);
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());  // no terminator to hide an overrun
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    return seeds.empty() ? 1 : 0;
}
