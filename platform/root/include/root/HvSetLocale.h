#pragma once

#include <alloc/HvAlloc.h>
#include <locale.h>

// Gives the calling thread the "C" locale until the end of the scope, for libraries that print and scan numbers through
// the C runtime. It nests, and other threads keep their locale.
class HV_EXPORT HvSetLocale {
public:
    HvSetLocale();
    ~HvSetLocale();
    HvSetLocale(const HvSetLocale&) = delete;
    HvSetLocale& operator=(const HvSetLocale&) = delete;

private:
    locale_t m_previous;
};
