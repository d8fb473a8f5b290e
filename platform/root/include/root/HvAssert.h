#pragma once

#include <alloc/HvAlloc.h>

// Reports a broken expectation and returns, in every build: the content of a file can reach it.
HV_EXPORT void HvAssert(const char* expression, const char* file, int line);

#define HV_ASSERT(condition) ((condition) ? void() : HvAssert(#condition, __FILE_NAME__, __LINE__))

// Sends the reports to `handler`, or with null to standard error again. Returns the handler that it replaces.
using HvAssertHandler = void (*)(const char* expression, const char* file, int line);
HV_EXPORT HvAssertHandler hvSetAssertHandler(HvAssertHandler handler);
