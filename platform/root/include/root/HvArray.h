#pragma once

#include <alloc/HvAlloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

[[noreturn]] HV_EXPORT void hvThrowInvalidIndex();

// A dynamic array whose copies share their elements until one of them is changed.
//
// Reading never copies: operator[], begin() and data() are read-only. To change elements in place ask for edit(), whose
// answer holds until the array is next copied or resized. An index out of range throws HvError_InvalidIndex. An empty
// array allocates nothing, and appending takes amortised constant time. Different copies may be used on different
// threads.
template <class T>
class HvArray {
public:
    using value_type = T;
    using const_iterator = const T*;
    using iterator = const T*;

    HvArray() = default;
    HvArray(std::initializer_list<T> items) : HvArray(items.begin(), items.end()) {}
    HvArray(const T* first, const T* last) : HvArray() { appendAll({first, last}); }
    HvArray(std::size_t count, const T& value) : HvArray() { resize(count, value); }
    HvArray(const HvArray& other) noexcept : m_block(other.m_block) {
        if (m_block) references().fetch_add(1, std::memory_order_relaxed);
    }
    HvArray(HvArray&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    // Two assignments rather than one by value: clang 14 leaks the old value of `array = {}` in a template.
    HvArray& operator=(const HvArray& other) noexcept { return *this = HvArray(other); }
    HvArray& operator=(HvArray&& other) noexcept {
        HvArray taken(std::move(other));
        std::swap(m_block, taken.m_block);
        return *this;
    }
    ~HvArray() {
        if (m_block && references().fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
    }

    std::size_t size() const { return m_block ? m_block->size : 0; }
    std::size_t capacity() const { return m_block ? m_block->capacity : 0; }
    bool empty() const { return size() == 0; }

    const T* data() const { return items(); }
    const T* begin() const { return items(); }
    const T* end() const { return items() + size(); }
    const T& operator[](std::size_t index) const { return items()[checked(index)]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }
    bool contains(const T& value) const { return std::find(begin(), end(), value) != end(); }

    std::span<T> edit() {
        reserve(size());
        return {items(), size()};
    }
    T& edit(std::size_t index) { return edit()[checked(index)]; }

    // Makes the elements this array's own, with room for `count`. Growth is geometric, so it may be called in a loop.
    void reserve(std::size_t count) {
        if (count > capacity()) {
            reallocate(std::max(count, 2 * capacity()));
        } else if (isShared()) {
            reallocate(std::max(count, size()));
        }
    }

    void append(T value) {
        reserve(size() + 1);
        std::construct_at(items() + m_block->size, std::move(value));
        ++m_block->size;
    }

    // `more` may be a part of this array.
    void appendAll(std::span<const T> more) {
        if (more.empty()) return;
        // NOLINTBEGIN(bugprone-sizeof-expression): an array of pointers sizes its items by the pointer
        const bool isOwn = reinterpret_cast<std::uintptr_t>(more.data()) - reinterpret_cast<std::uintptr_t>(data()) <
                           size() * sizeof(T);
        // NOLINTEND(bugprone-sizeof-expression)
        const std::ptrdiff_t offset = isOwn ? more.data() - data() : 0;
        reserve(size() + more.size());
        std::uninitialized_copy_n(isOwn ? data() + offset : more.data(), more.size(), items() + m_block->size);
        m_block->size += more.size();
    }

    void insertAt(std::size_t index, T value) {
        if (index > size()) hvThrowInvalidIndex();
        append(std::move(value));
        std::rotate(items() + index, items() + size() - 1, items() + size());
    }

    void removeAt(std::size_t index) {
        const std::span<T> tail = edit().subspan(checked(index));
        std::move(tail.begin() + 1, tail.end(), tail.begin());
        truncate(size() - 1);
    }

    void resize(std::size_t count, T value = T()) {
        if (count <= size()) return truncate(count);
        reserve(count);
        std::uninitialized_fill(items() + m_block->size, items() + count, value);
        m_block->size = count;
    }

    // Keeps the capacity, unless the elements are shared.
    void clear() { truncate(0); }

    friend bool operator==(const HvArray& a, const HvArray& b) { return std::ranges::equal(a, b); }

private:
    // The elements follow it in the same allocation.
    struct alignas(std::max_align_t) Block {
        std::size_t references;
        std::size_t size;
        std::size_t capacity;
    };

    std::atomic_ref<std::size_t> references() const { return std::atomic_ref(m_block->references); }
    bool isShared() const { return m_block && references().load(std::memory_order_acquire) > 1; }
    T* items() const { return m_block ? reinterpret_cast<T*>(m_block + 1) : nullptr; }

    std::size_t checked(std::size_t index) const {
        if (index >= size()) hvThrowInvalidIndex();
        return index;
    }

    void truncate(std::size_t count) {
        if (count == size()) return;
        if (isShared()) {
            *this = HvArray(begin(), begin() + count);
        } else {
            std::destroy(items() + count, items() + size());
            m_block->size = count;
        }
    }

    [[gnu::noinline]] void destroy() {
        std::destroy_n(items(), size());
        hvrxFree(m_block);
    }

    [[gnu::noinline]] void reallocate(std::size_t count) {
        // NOLINTBEGIN(bugprone-sizeof-expression): an array of pointers sizes its items by the pointer
        if (count > PTRDIFF_MAX / 2 / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = sizeof(Block) + count * sizeof(T);
        // NOLINTEND(bugprone-sizeof-expression)
        if (std::is_trivially_copyable_v<T> && m_block && !isShared()) {
            m_block = static_cast<Block*>(hvrxRealloc(m_block, bytes));
            m_block->capacity = count;
            return;
        }
        HvArray grown;
        grown.m_block = std::construct_at(static_cast<Block*>(hvrxAlloc(bytes)), Block{1, 0, count});
        if (isShared()) {
            std::uninitialized_copy_n(items(), size(), grown.items());
        } else {
            std::uninitialized_move_n(items(), size(), grown.items());
        }
        grown.m_block->size = size();
        *this = std::move(grown);
    }

    Block* m_block = nullptr;
};
