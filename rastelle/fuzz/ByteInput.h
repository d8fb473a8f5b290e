// Reads a fuzzer's bytes as values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

// Gives zeros once it is used up. Take several values within braces only: their order is defined there.
class ByteInput {
public:
    explicit ByteInput(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool isUsedUp() const { return m_bytes.empty(); }

    template <class T>
    T take() {
        T value{};
        const std::size_t count = std::min(sizeof value, m_bytes.size());
        std::copy_n(m_bytes.begin(), count, reinterpret_cast<std::uint8_t*>(&value));
        m_bytes = m_bytes.subspan(count);
        return value;
    }

    int below(int count) { return take<std::uint8_t>() % count; }

private:
    std::span<const std::uint8_t> m_bytes;
};
