// The allocator behind the platform's objects and containers. A block may be freed by another module than its maker.
#pragma once

#include <cstddef>

// Marks what a platform library exports.
#define HV_EXPORT __attribute__((visibility("default")))

// Both throw std::bad_alloc and never return null. A failed hvrxRealloc leaves the block as it was.
HV_EXPORT void* hvrxAlloc(std::size_t size);
HV_EXPORT void* hvrxRealloc(void* block, std::size_t size);

HV_EXPORT void hvrxFree(void* block) noexcept;
