/*
 * Reads an angle or a ratio from text and returns flags that describe both its value and the way
 * it was written, or what was wrong with it. The text is first reduced to digits, marks and single
 * blanks in a short copy; scan() then walks the copy as a small state machine, sorting digits into
 * fields, and magnitude() joins the fields into one number. Sign, hemisphere and errors gather in
 * members along the way, which makes the order of steps in parse() binding and a parser good for a
 * single text.
 */
#include <common/Ascii.h>
#include <terravex/support/AngleText.h>
#include <terravex/support/Error.h>

#include <cmath>

namespace {

constexpr int kMaxDecimals = 14;

struct Digits {
    double value = 0;
    int count = 0;
    bool leadingZero = false;

    void add(int digit, int significant) {
        if (count == 0) leadingZero = digit == 0;
        // Digits past the limit are still counted but no longer change the value.
        if (count++ < significant) value = value * 10 + digit;
    }
};

class AngleParser {
public:
    AngleParser(char decimalChar, char thousandsChar) : m_decimalChar(decimalChar), m_thousandsChar(thousandsChar) {}

    std::uint32_t parse(double& value, std::string_view text, char ratioChar) {
        skipPrefix(text);
        // Tested before normalise(), which would turn the ratio character into a blank.
        const bool isRatio = text.size() >= 2 && text[0] == '1' && text[1] == ratioChar;
        if (isRatio) text.remove_prefix(2);
        normalise(text);
        // Needs the last character noted by normalise() and the sign noted by skipPrefix().
        readHemisphere();
        for (int i = 0; i < m_length; ++i) scan(m_copy[i]);

        value = magnitude();
        // Both branches work on the magnitude; the sign follows on the next line.
        isRatio ? turnIntoRatio(value) : classify(value);
        if (m_negative) value = -value;
        // Comes after the value is stored, so a rejected text still yields a number beside its
        // error flags.
        checkFields();
        return m_flags | static_cast<std::uint32_t>(std::min(m_fields[kFraction].count, kMaxDecimals) + 1);
    }

private:
    // In the order in which blanks step through them.
    enum Field { kDegrees, kMinutes, kSeconds, kFraction, kSurplus, kExponent, kFieldCount };
    // Longer texts are cut off here, and what lies beyond is not read.
    static constexpr int kCopySize = 63;
    static constexpr char kExponentMark = 'E', kNegativeExponentMark = 'e';

    void reject(AngleFlag flag, Error error) {
        m_flags |= flag | kAngleFailed;
        CS_postError(error);
    }

    void skipPrefix(std::string_view& text) {
        for (; !text.empty() && !common::isDigit(text[0]) && text[0] != m_decimalChar; text.remove_prefix(1)) {
            // Every sign before the number is noted, and a single minus among them makes it
            // negative.
            m_signed |= text[0] == '+' || text[0] == '-';
            m_negative |= text[0] == '-';
        }
    }

    // Keeps digits and marks, and reduces every run of other characters to one blank.
    void normalise(std::string_view text) {
        for (std::size_t i = 0; i < text.size() && m_length < kCopySize; ++i) {
            const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : ' ';
            // An E is an exponent only when a sign or a digit follows directly. In "12E5" it is
            // one; in "12 E" it stays a letter and later means east.
            if (common::toUpper(c) == 'E' && (next == '+' || next == '-' || common::isDigit(next))) {
                // A negative exponent is copied as two marks, the first of which carries the sign,
                // hence the second check of the length.
                if (next == '-') m_copy[m_length++] = kNegativeExponentMark;
                if (m_length < kCopySize) m_copy[m_length++] = kExponentMark;
                if (!common::isDigit(next)) ++i;
                // Skips the note of the last character, so that the E of an exponent is not taken
                // for a hemisphere.
                continue;
            }
            if (c != ' ') m_lastCharacter = c;
            if (common::isDigit(c) || c == m_decimalChar || c == m_thousandsChar) {
                // Any run of degree signs, quotes, letters or spaces ends as one blank, which
                // scan() takes as a step to the next field.
                m_copy[m_length++] = c;
            } else if (m_length == 0 || m_copy[m_length - 1] != ' ') {
                m_copy[m_length++] = ' ';
            }
        }
    }

    void readHemisphere() {
        const char letter = common::toUpper(m_lastCharacter);
        const bool eastWest = letter == 'E' || letter == 'W';
        if (!eastWest && letter != 'N' && letter != 'S') return;
        m_flags |= kAngleHemisphere;
        if (eastWest) m_flags |= kAngleEastWest;
        m_negative |= letter == 'W' || letter == 'S';
        // "-12 W" would state the direction twice.
        if (m_signed) reject(kAngleBadSign, Error::SeveralSigns);
    }

    void scan(char c) {
        if (common::isDigit(c)) {
            // Counts only once a separator has been seen, so the first group may have any length.
            if (m_groupLength >= 0) ++m_groupLength;
            // Degrees and fraction may use every digit the copy can hold; the other fields stop at
            // nine.
            m_fields[m_field].add(c - '0', m_field == kDegrees || m_field == kFraction ? kCopySize : 9);
        } else if (c == kExponentMark || c == kNegativeExponentMark) {
            m_negativeExponent |= c == kNegativeExponentMark;
            m_field = kExponent;
        } else if (c == m_thousandsChar) {
            // A separator belongs to the degrees alone, and between two of them there must be
            // exactly three digits.
            if (m_field != kDegrees || (m_groupLength >= 0 && m_groupLength != 3)) rejectThousands();
            m_flags |= kAngleThousands;
            m_groupLength = 0;
        } else if (c == m_decimalChar) {
            // The last group is checked when the point arrives: "1,234.5" passes and "1,23.5" does
            // not.
            if (m_groupLength > 0 && m_groupLength != 3) rejectThousands();
            if (m_field == kFraction) reject(kAngleBadDecimalPoint, Error::SeveralPoints);
            m_field = kFraction;
        } else {
            // After a fraction or an exponent a blank leads to the surplus field, where it stays.
            // A trailing blank as in "12.5 N" does no harm, since only digits there are an error.
            m_field = std::min(static_cast<Field>(m_field + 1), kSurplus);
        }
    }

    void rejectThousands() { reject(kAngleBadThousands, Error::ThousandsSeparator); }

    double magnitude() {
        const auto& [degrees, minutes, seconds, fractionDigits, surplus, exponent] = m_fields;
        double unit = 1;
        // The power follows the number of digits, so ".05" is 5 / 100 and its leading zero counts.
        for (int i = 0; i < fractionDigits.count; ++i) unit *= 10;
        const double fraction = fractionDigits.value / unit;

        double value = degrees.value;
        // The fraction belongs to the last field given: "12 30 36.5" has fractions of a second,
        // "12 30.5" of a minute.
        if (seconds.count) {
            value = value + minutes.value * (1.0 / 60) + (seconds.value + fraction) * (1.0 / 3600);
            m_flags |= kAngleSeconds;
        } else if (minutes.count) {
            value += (minutes.value + fraction) * (1.0 / 60);
            m_flags |= kAngleMinutes;
        } else if (fractionDigits.count) {
            value += fraction;
            m_flags |= kAngleFraction;
        }
        if (degrees.leadingZero) m_flags |= kAngleZeroFilledDegrees;
        if (minutes.leadingZero || seconds.leadingZero) m_flags |= kAngleZeroFilledMinutes;
        if (degrees.count >= 3 && (minutes.count || seconds.count)) m_flags |= kAngleWideDegrees;
        if (!exponent.count) return value;
        m_flags |= kAngleExponent;
        return value * std::pow(10.0, m_negativeExponent ? -exponent.value : exponent.value);
    }

    void turnIntoRatio(double& value) {
        m_flags |= kAngleRatio;
        // Guards the division below; a value this small is rejected and gives 0.
        const bool isZero = value < 1e-12;
        if (isZero || m_negative || (m_flags & (kAngleHemisphere | kAngleMinutes | kAngleSeconds))) {
            reject(kAngleBadRatio, Error::RatioFormat);
        }
        // Undoes the formatter's step: "1:25" becomes 1 - 1/25 = 0.96.
        value = isZero ? 0 : 1 - 1 / value;
    }

    void classify(double value) {
        const bool eastWest = m_flags & kAngleEastWest, northSouth = !eastWest && (m_flags & kAngleHemisphere);
        // Without a hemisphere a value may be both: 45 gets longitude and latitude, 120 longitude
        // only, and 270 just the full circle.
        if (value <= 180 && !northSouth) m_flags |= kAngleLongitude;
        if (value <= 90 && !eastWest) m_flags |= kAngleLatitude;
        if (value > 180 && value <= 360) m_flags |= kAngleFullCircle;
    }

    void checkFields() {
        if (m_fields[kSeconds].value >= 60) reject(kAngleBadSeconds, Error::SecondsRange);
        if (m_fields[kMinutes].value >= 60) reject(kAngleBadMinutes, Error::MinutesRange);
        // Either degrees or a fraction is enough, so ".5" is a number, while text without digits
        // is not.
        if (m_fields[kSurplus].count || (!m_fields[kDegrees].count && !m_fields[kFraction].count)) {
            reject(kAngleBadDigits, Error::NumberFormat);
        }
    }

    const char m_decimalChar, m_thousandsChar;
    char m_copy[kCopySize];
    int m_length = 0;
    char m_lastCharacter = ' ';
    bool m_signed = false, m_negative = false, m_negativeExponent = false;
    Field m_field = kDegrees;
    Digits m_fields[kFieldCount];
    int m_groupLength = -1;  // digits since the last thousands separator; negative before the first
    std::uint32_t m_flags = 0;
};

}  // namespace

std::uint32_t CS_angleTextParse(double* value, std::string_view text, char decimalChar, char thousandsChar,
                                char ratioChar) {
    *value = 0;
    if (text.empty()) return kAngleEmpty;
    // A new parser for each text, since its members are not reset.
    return AngleParser(decimalChar, thousandsChar).parse(*value, text, ratioChar);
}

std::uint32_t CS_angleTextParseDefault(double* value, std::string_view text) {
    return CS_angleTextParse(value, text, '.', ',', ':');
}
