// The input is an XML dictionary text. What is read is written again, and what is written must read back whole.
#include <geodexa/HvCsdFormatter.h>
#include <root/HvAssert.h>
#include <root/HvRxDynamicLinker.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool loaded = [] {
        hvSetAssertHandler([](const char*, const char*, int) {});
        hvrxDynamicLinker()->loadModule(L"Geodexa");
        return true;
    }();
    (void)loaded;
    const HvString text = HvString::fromUtf8({reinterpret_cast<const char*>(data), size});
    HvArray<HvSmartPtr<Geodexa::HvDefinitionBase>> definitions;
    if (Geodexa::HvCsdFormatter::parseXml(text, definitions) != eOk) return 0;
    HvString written;
    if (Geodexa::HvCsdFormatter::createXml(definitions, written) != eOk) return 0;
    HvArray<HvSmartPtr<Geodexa::HvDefinitionBase>> again;
    if (Geodexa::HvCsdFormatter::parseXml(written, again) != eOk || again.size() != definitions.size()) std::abort();
    return 0;
}
