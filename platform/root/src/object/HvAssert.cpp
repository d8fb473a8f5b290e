#include <root/HvAssert.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<HvAssertHandler> g_handler = nullptr;

}  // namespace

void HvAssert(const char* expression, const char* file, int line) {
    if (const HvAssertHandler handler = g_handler) return handler(expression, file, line);
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expression);
}

HvAssertHandler hvSetAssertHandler(HvAssertHandler handler) { return g_handler.exchange(handler); }
