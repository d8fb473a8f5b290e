// A definition's engine record, held whole or packed until it is first asked for.
//
// Most of a record is zeros: the unused tails of its names and of its parameter blocks (a geodetic transformation is
// 12,720 bytes, of which a seven-parameter one uses some hundreds). A reader that makes many definitions at once
// hands them packed records; each one is unpacked, once, when its definition first reaches into it, which may happen
// from several threads at a time.
#pragma once

#include <terravex/support/Memory.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

namespace Geodexa {

// The bytes of a record without its runs of zeros: pieces of a count of zeros, then a count of bytes and those bytes.
class PackedBytes {
public:
    PackedBytes() = default;

    static PackedBytes pack(std::span<const std::byte> bytes);

    // Fills `bytes`, which must be as long as what was packed.
    void unpack(std::span<std::byte> bytes) const;

    bool empty() const { return !m_bytes; }
    std::size_t size() const { return m_size; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
};

template <class Record>
PackedBytes packRecord(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return PackedBytes::pack(std::as_bytes(std::span(&record, 1)));
}

template <class Record>
void unpackRecord(const PackedBytes& packed, Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    packed.unpack(std::as_writable_bytes(std::span(&record, 1)));
}

// Owns a record as Owned<Record> would, and may instead hold it packed. Reading through get(), * or -> unpacks it;
// concurrent readers of one object see one record. Assigning and resetting are not safe against concurrent readers,
// as with any object that is changed.
template <class Record>
class PackedRecord {
public:
    static_assert(std::is_trivially_copyable_v<Record>);

    PackedRecord() = default;
    PackedRecord(const PackedRecord&) = delete;
    PackedRecord& operator=(const PackedRecord&) = delete;
    ~PackedRecord() { reset(); }

    PackedRecord& operator=(Owned<Record> record) {
        reset();
        m_whole = record.release();
        return *this;
    }

    PackedRecord& operator=(PackedBytes packed) {
        reset();
        m_packed = std::move(packed);
        return *this;
    }

    void reset() {
        CS_memFree(m_whole);
        m_whole = nullptr;
        m_packed = PackedBytes();
    }

    explicit operator bool() const { return !m_packed.empty() || whole().load(std::memory_order_acquire) != nullptr; }

    // The whole record, unpacked on the first call; null when none is held. Throws std::bad_alloc.
    Record* get() const {
        Record* held = whole().load(std::memory_order_acquire);
        if (held || m_packed.empty()) return held;
        Owned<Record> unpacked = ownedCopy(Record{});
        unpackRecord(m_packed, *unpacked);
        if (whole().compare_exchange_strong(held, unpacked.get(), std::memory_order_acq_rel)) return unpacked.release();
        return held;
    }

    Record& operator*() const { return *get(); }
    Record* operator->() const { return get(); }

private:
    // Readers reach the pointer atomically; a change, which no reader may overlap, reaches it plainly.
    std::atomic_ref<Record*> whole() const { return std::atomic_ref<Record*>(m_whole); }

    mutable Record* m_whole = nullptr;
    PackedBytes m_packed;
};

}  // namespace Geodexa
