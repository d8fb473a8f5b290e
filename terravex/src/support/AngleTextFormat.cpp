/*
 * Writes an angle or a ratio as text into a buffer of fixed size and returns the format that was
 * really used. The constructor of the formatter settles sign, magnitude and number of decimals;
 * write() then tries the plain form, the exponential form and finally a filler of asterisks, until
 * one fits. Both steps alter the same m_format, so form() tells the truth only after write(). The
 * decimals field of the format holds the number of decimals plus one, and 0 there leaves the
 * choice to the formatter.
 */
#include <common/Format.h>
#include <common/NumberText.h>
#include <terravex/support/AngleText.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxDecimals = 14;
constexpr int kCrampedDecimals = 6;
constexpr std::uint32_t kSexagesimal = kAngleMinutes | kAngleSeconds;

class AngleFormatter {
public:
    AngleFormatter(double value, std::uint32_t format) : m_format(format) {
        // Has to precede the sign: with this flag -90 becomes 270 and is no longer negative.
        if (has(kAngleFullCircle) && value >= -180 && value < 0) value += 360;
        m_negative = value < 0;
        m_value = std::abs(value);
        // Replaces the whole format, so infinity and NaN skip the digit count below and end as
        // asterisks.
        if (!std::isfinite(value)) m_format = kAngleOverflow;
        if (has(kAngleRatio)) chooseRatio();
        if (has(kAngleOverflow)) return;

        // 359.5 has a logarithm of 2.56 and so 3 digits; below 1 the count is 0, as log10 would
        // turn negative.
        m_integerDigits = m_value >= 1 ? static_cast<int>(std::log10(m_value)) + 1 : 0;
        // Four or more integer digits are no longer treated as an angle, and minutes and seconds
        // are dropped.
        if (m_integerDigits > 3) m_format &= ~(kAngleLongitude | kAngleLatitude | kSexagesimal);
        const int asked = static_cast<int>(m_format & kAngleDecimalsMask);
        // Without minutes or seconds, integer digits and decimals add up to 11: 123.4 may get 8
        // decimals.
        const int usual = has(kAngleSeconds) ? 2 : has(kAngleMinutes) ? 4 : 11 - m_integerDigits;
        m_automatic = asked == 0;
        m_decimals = std::clamp(m_automatic ? usual : asked - 1, 0, kMaxDecimals);
    }

    // The text, shorter than `size`.
    std::string write(int size) {
        const std::uint32_t ratio = m_format & kAngleRatio;
        const std::string prefix = ratio && size > 2 ? "1:" : "";
        const int room = size - static_cast<int>(prefix.size());
        if (!has(kAngleExponent | kAngleOverflow)) {
            // The estimate does not know of padding and carries, so the text itself has the last word.
            const std::string text = fit(size) ? plainText() : "";
            // The comparison is strict to leave room for the terminator.
            if (!text.empty() && std::ssize(text) < room) return prefix + text;
            m_format = ratio | kAngleExponent;
        }
        if (!has(kAngleOverflow)) {
            const std::string text = exponentialText(room);
            if (!text.empty()) return prefix + text;
            m_format = ratio | kAngleOverflow;
        }
        // Keeps the tail of the filler that fits: all of it with room for 4, ".*" with room for 3,
        // nothing with room for 1.
        return prefix + std::string("*.*").substr(static_cast<std::size_t>(std::max(4 - room, 0)));
    }

    std::uint32_t form() const { return m_format; }

private:
    bool has(std::uint32_t flags) const { return m_format & flags; }

    void chooseRatio() {
        // Outside this range no ratio is written. The assignment drops every flag and leaves a
        // plain number with at least five decimals.
        if (m_value <= 0.5 || m_value >= 0.99999999) {
            m_format = std::max<std::uint32_t>(m_format & kAngleDecimalsMask, 6);
        } else {
            // 0.96 becomes 1 / 0.04 = 25 and is written "1:25".
            m_value = 1 / (1 - m_value);
            m_format &= ~(kAngleHemisphere | kSexagesimal);
        }
    }

    int estimatedWidth() const {
        const int marks = has(kAngleRatio) ? 2 : m_negative || has(kAngleHemisphere) ? 1 : 0;
        const int fields = has(kAngleSeconds) ? 6 : has(kAngleMinutes) ? 3 : 0;
        const int separators = has(kAngleThousands) ? m_integerDigits / 3 : 0;
        return std::max(m_integerDigits, 1) + m_decimals + (m_decimals > 0 ? 1 : 0) + marks + fields + separators;
    }

    // Gives up what matters least until the plain form fits; false when it never does.
    bool fit(int size) {
        // Counts the characters too many, with one added for the terminator; it is evaluated anew
        // after every concession.
        const auto excess = [&] { return estimatedWidth() - size + 1; };
        if (excess() > 0) m_format &= ~kAngleThousands;
        if (excess() > 0 && has(kAngleSeconds)) {
            m_format &= ~kSexagesimal;
            // A second is 1/3600 of a degree, so decimal degrees need more decimals to keep the
            // precision the seconds had.
            m_decimals = m_decimals == 0 ? kCrampedDecimals : m_decimals + 5;
        }
        // Automatic decimals give up just what is missing, and only if at least one is left.
        if (excess() > 0 && m_automatic && m_decimals > excess()) m_decimals -= excess();
        if (excess() > 0) m_decimals = std::min(m_decimals, kCrampedDecimals);
        // Stores the decimals actually used, for the caller to read back.
        m_format = (m_format & ~kAngleDecimalsMask) | static_cast<std::uint32_t>(m_decimals + 1);
        return excess() <= 0;
    }

    // Empty when not even one digit fits.
    std::string exponentialText(int size) const {
        constexpr int kMarks = 6;  // the point, "E+00" and the terminator
        // An exponent of three digits takes one character more than kMarks allows for, so the loop
        // tries again with a digit less. With size 12 and a positive value it starts at 6 digits,
        // as in "1.23457E+05", 11 characters.
        for (int count = size - kMarks - (m_negative ? 1 : 0); count > 0; --count) {
            const DecimalDigits number = CS_digitsAndExponent(m_value, count);
            std::string text = number.digits;
            text.insert(1, ".").insert(0, m_negative ? "-" : "");
            text += common::format("E%+03d", m_value == 0 ? 0 : number.exponent - 1);
            if (std::ssize(text) < size) return text;
        }
        return {};
    }

    std::string plainText() const {
        std::string text = m_negative && !has(kAngleHemisphere) ? "-" : "";
        text += has(kSexagesimal) ? sexagesimalText() : decimalText(m_value);
        if (has(kAngleHemisphere)) text += (has(kAngleEastWest) ? "EW" : "NS")[m_negative ? 1 : 0];
        return text;
    }

    std::string sexagesimalText() const {
        int degrees = static_cast<int>(m_value), minutes = 0;
        double last = (m_value - degrees) * 60;
        if (has(kAngleSeconds)) {
            minutes = static_cast<int>(last);
            last = (last - minutes) * 60;
        }
        // Catches a last field that would be rounded to 60 when printed. With two decimals, 10 59
        // 59.996 has to become 11 0 0.00, the carry running through the minutes into the degrees.
        if (last + 0.5 * std::pow(10.0, -m_decimals) >= 60) {
            last = 0;
            minutes = has(kAngleSeconds) ? (minutes + 1) % 60 : 0;
            if (minutes == 0) ++degrees;
        }
        const char fill = has(kAngleZeroFilledMinutes) ? '0' : ' ';
        std::string text =
            padded(std::to_string(degrees), has(kAngleWideDegrees) ? 3 : 2, has(kAngleZeroFilledDegrees) ? '0' : ' ');
        if (has(kAngleSeconds)) text.append(" ").append(padded(std::to_string(minutes), 2, fill));
        return text.append(" ").append(padded(decimalText(last), 2, fill));
    }

    std::string decimalText(double value) const {
        std::string text;
        common::appendFixed(text, value, m_decimals);
        // Without decimals there is no point to stop at, and the zeros of "100" would be erased.
        if (m_automatic && m_decimals > 0) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
        if (has(kAngleThousands)) {
            // Goes from right to left so that a comma does not shift the places still to come:
            // 1234567, 1234,567, 1,234,567.
            for (std::size_t end = integerLength(text); end > 3; end -= 3) text.insert(end - 3, 1, ',');
        }
        return text;
    }

    // Without a point find() returns npos, and the minimum makes that the whole length.
    static std::size_t integerLength(const std::string& number) { return std::min(number.find('.'), number.size()); }

    static std::string padded(const std::string& number, std::size_t width, char fill) {
        // Only the integer part counts towards the width, and the inner minimum keeps the unsigned
        // subtraction from wrapping.
        return std::string(width - std::min(integerLength(number), width), fill) + number;
    }

    std::uint32_t m_format;
    double m_value;
    bool m_negative;
    bool m_automatic = false;
    int m_integerDigits = 0;
    int m_decimals = 0;
};

}  // namespace

std::uint32_t CS_angleTextFormat(char* buffer, int size, double value, std::uint32_t format) {
    if (size < 1) return kAngleFailed;
    // Done before any other return, so the caller has a terminated string from here on.
    buffer[0] = '\0';
    if ((format & kAngleEmpty) && value == 0) return kAngleEmpty;
    AngleFormatter formatter(value, format);
    const std::string text = formatter.write(size);
    std::copy_n(text.c_str(), text.size() + 1, buffer);
    return formatter.form();
}
