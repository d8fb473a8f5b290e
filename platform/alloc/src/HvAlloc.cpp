/*
 * Both allocating calls go through std::realloc, which allocates afresh for a null block.
 */
#include <alloc/HvAlloc.h>

#include <cstdlib>
#include <new>

void* hvrxAlloc(std::size_t size) { return hvrxRealloc(nullptr, size); }

void* hvrxRealloc(void* block, std::size_t size) {
    // realloc may return null for 0 without having failed, so a size of 0 asks for 1 byte.
    void* moved = std::realloc(block, size ? size : 1);
    if (!moved) throw std::bad_alloc();
    return moved;
}

void hvrxFree(void* block) noexcept { std::free(block); }
