#pragma once

#include <cstdint>
#include <string_view>

// The CRC-16 with the CCITT polynomial, most significant bit first, continued from `crc` and not inverted at the end.
constexpr std::uint16_t CS_crc16(std::uint16_t crc, std::string_view bytes) {
    constexpr int kPolynomial = 0x1021, kTopBit = 0x8000;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc << 1 ^ (crc & kTopBit ? kPolynomial : 0));
    }
    return crc;
}
