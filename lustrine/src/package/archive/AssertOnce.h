#pragma once

#include <root/HvAssert.h>

#include <atomic>

// Reports the first time that any thread comes by, for what a package can repeat without limit.
#define LUSTRINE_ASSERT_ONCE(text)                                             \
    do {                                                                       \
        static std::atomic_flag reported;                                      \
        if (!reported.test_and_set()) HvAssert(text, __FILE_NAME__, __LINE__); \
    } while (false)
