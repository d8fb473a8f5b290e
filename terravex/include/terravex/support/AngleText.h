// Angles and plain numbers as people write them: "45 30 15.25N", "-45.5", "1,234.5", "1.5E3", "1:24000".
#pragma once

#include <cstdint>
#include <string_view>

// The form of a text, as the parser reports it and the formatter is asked for it.
enum AngleFlag : std::uint32_t {
    kAngleDecimalsMask = 0x1f,  // the count of decimals plus 1; 0 lets the formatter choose
    kAngleLongitude = 0x20,     // at most 180, without N or S
    kAngleLatitude = 0x40,      // at most 90, without E or W
    kAngleSeconds = 0x80,       // degrees, minutes and seconds
    kAngleMinutes = 0x100,      // degrees and minutes
    kAngleFraction = 0x200,     // decimal degrees
    kAngleExponent = 0x400,
    kAngleOverflow = 0x800,  // stars in place of a value that does not fit
    kAngleThousands = 0x1000,
    kAngleHemisphere = 0x2000,  // a letter in place of a sign
    kAngleEastWest = 0x4000,    // that letter is E or W
    kAngleZeroFilledMinutes = 0x8000,
    kAngleZeroFilledDegrees = 0x10000,
    kAngleEmpty = 0x20000,  // no text for 0
    kAngleWideDegrees = 0x40000,
    kAngleRatio = 0x80000,  // 1:n stands for 1 - 1/n
    kAngleBadSeconds = 0x100000,
    kAngleBadMinutes = 0x200000,
    kAngleBadDecimalPoint = 0x400000,
    kAngleBadSign = 0x800000,
    kAngleBadThousands = 0x1000000,
    kAngleBadDigits = 0x2000000,
    kAngleBadRatio = 0x4000000,
    kAngleFullCircle = 0x20000000,  // from 0 to 360, not from -180 to 180
    kAngleFailed = 0x80000000,
};

// Stores a value in every case. Each error is posted, and sets its flag and kAngleFailed.
std::uint32_t CS_angleTextParse(double* value, std::string_view text, char decimalChar, char thousandsChar,
                                char ratioChar);

// With '.', ',' and ':'.
std::uint32_t CS_angleTextParseDefault(double* value, std::string_view text);

// Writes at most `size` bytes, terminator included, and gives the form that it wrote: a small buffer costs first
// separators and decimals, then the plain notation, and at last the value. kAngleFailed when size < 1.
std::uint32_t CS_angleTextFormat(char* buffer, int size, double value, std::uint32_t format);
