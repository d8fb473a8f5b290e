// The input is a whole package.
#include "ApplyPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    applyPackage({reinterpret_cast<const char*>(data), size});
    return 0;
}
