#include "text/TextWriter.h"

#include <root/HvNumberText.h>

#include <cmath>

namespace Facetry {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr int kDecimals = 6;
constexpr std::int64_t kScale = 1'000'000;

// Below this, every half of a whole number is a double.
constexpr double kLargestScaled = 0x1p51;

}  // namespace

TextWriter::TextWriter(HvStreamBufPtr stream)
    : m_stream(std::move(stream)), m_buffer(kBlockSize, 0), m_at(m_buffer.edit().data()), m_end(m_at + kBlockSize) {}

// Rounding the product cannot carry it across a half, only onto one. So unless it lies on one, it rounds to the same
// whole number as the exact product does, and that is several times faster to write than the double.
TextWriter& TextWriter::operator<<(double value) {
    const double scaled = std::abs(value) * kScale;
    const std::int64_t truncated = scaled < kLargestScaled ? static_cast<std::int64_t>(scaled) : 0;
    const double fraction = scaled - static_cast<double>(truncated);
    if (!(fraction < 1) || fraction == 0.5) return *this << hvDToStr(value, 'f', kDecimals).view();

    const std::int64_t rounded = truncated + (fraction > 0.5);
    if (value < 0 && rounded != 0) *this << '-';
    // The added 1 keeps the leading zeros of the decimals, and the point then takes its place.
    *this << rounded / kScale << static_cast<std::uint32_t>(kScale + rounded % kScale);
    m_at[-kDecimals - 1] = '.';
    return *this;
}

void TextWriter::writeHeading(std::string_view keyword, std::string_view utf8Name) {
    writeLine(keyword, utf8Name);
    *this << kLineEnd;
}

void TextWriter::flush() {
    writeBlock();
    m_stream->flush();
}

void TextWriter::writeBlock() {
    char* start = m_buffer.edit().data();
    m_stream->putBytes({start, std::exchange(m_at, start)});
}

}  // namespace Facetry
