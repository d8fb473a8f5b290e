#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

// The allocator of the records that the engine hands out. Exhausted memory gives null.
inline void* CS_memAlloc(std::size_t size) { return std::malloc(size); }
inline void CS_memFree(void* block) { std::free(block); }

struct MemoryReleaser {
    void operator()(void* block) const { CS_memFree(block); }
};

template <class Record>
using Owned = std::unique_ptr<Record, MemoryReleaser>;

// Memory for one record, uninitialised. Throws std::bad_alloc.
template <class Record>
Record* recordMemory() {
    static_assert(std::is_trivially_copyable_v<Record>);
    void* block = CS_memAlloc(sizeof(Record));
    if (!block) throw std::bad_alloc();
    return static_cast<Record*>(block);
}

// A copy of every byte of the record. Throws std::bad_alloc.
template <class Record>
Owned<Record> ownedCopy(const Record& record) {
    return Owned<Record>(std::construct_at(recordMemory<Record>(), record));
}

// Memory for a record that a read fills in whole. Throws std::bad_alloc.
template <class Record>
Owned<Record> ownedBlank() {
    return Owned<Record>(::new (recordMemory<Record>()) Record);
}
