/*
 * Keeps the latest error of each thread as a code and a finished message. A caller sets the name
 * or position to be quoted, then posts the code through fail or CS_postError, which finds the
 * code's row in a table built from Errors.def and puts the argument into its text. The name and
 * position stay until replaced, so they must be set before the code is posted.
 */
#include <terravex/support/Error.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

struct cs_ErrorTextRow_ {
    enum Argument { kNone, kName, kPosition };

    Error code;
    Argument argument;
    const char* message;
};

constexpr cs_ErrorTextRow_ ErrorTextTable[] = {
#define ROW(name, number, argument, message) {Error::name, cs_ErrorTextRow_::argument, message},
#include <terravex/support/Errors.def>
#undef ROW
};
// The table is searched by halving, so its numbers must rise, each once.
static_assert(std::ranges::adjacent_find(ErrorTextTable, std::ranges::greater_equal{}, &cs_ErrorTextRow_::code) ==
              std::end(ErrorTextTable));

// Cuts towards zero, so -0.5 becomes 0 and is shown as 0E or 0N. NaN and values of 1000 or more in
// size, of either sign, become 999, which keeps the cast in range.
std::int32_t wholeDegrees(double degrees) {
    return std::fabs(degrees) < 1000 ? static_cast<std::int32_t>(degrees) : 999;
}

}  // namespace

thread_local constinit Error CS_lastErrorCode = Error::None;
thread_local constinit char CS_lastErrorMessage[256] = {};
thread_local constinit int CS_savedErrno = 0;
thread_local constinit char CS_errorName[kMaxPath] = {};
thread_local constinit std::int32_t CS_errorLongitude = 0;
thread_local constinit std::int32_t CS_errorLatitude = 0;

void CS_errorNameSet(std::string_view name) { setText(CS_errorName, name); }

void CS_errorPositionSet(double longitude, double latitude) {
    CS_errorLongitude = wholeDegrees(longitude);
    CS_errorLatitude = wholeDegrees(latitude);
}

int CS_errorMessageFormat(char* buffer, std::size_t size, Error code) {
    // Taken first, because the calls below may change errno.
    CS_savedErrno = errno;
    CS_lastErrorCode = code;
    char argument[32];
    const auto row = std::ranges::lower_bound(ErrorTextTable, code, {}, &cs_ErrorTextRow_::code);
    // The search yields the first row not below the code, which may be the end or a row of a
    // higher code, so both are tested.
    if (row == std::end(ErrorTextTable) || row->code != code) {
        CS_intToText(argument, sizeof argument, static_cast<std::int32_t>(code));
        CS_strSubstitute(buffer, size, "Error condition #%s encountered; no message in table.", argument);
        return 0;
    }
    const bool isPosition = row->argument == cs_ErrorTextRow_::kPosition;
    if (isPosition) {
        // Longitude -75.9 and latitude 40.2 give "75W:40N".
        std::snprintf(argument, sizeof argument, "%d%c:%d%c", std::abs(CS_errorLongitude),
                      CS_errorLongitude < 0 ? 'W' : 'E', std::abs(CS_errorLatitude), CS_errorLatitude < 0 ? 'S' : 'N');
    }
    CS_strSubstitute(buffer, size, row->message, isPosition ? argument : CS_errorName);
    return 1;
}

int CS_postError(Error code) { return CS_errorMessageFormat(CS_lastErrorMessage, sizeof CS_lastErrorMessage, code); }

void CS_lastErrorText(char* buffer, std::size_t size) {
    std::fill_n(buffer, size, '\0');
    CS_strCopyBounded(buffer, CS_lastErrorMessage, size);
}

Failure fail(Error code) {
    CS_postError(code);
    return {};
}

Failure fail(Error code, std::string_view name) {
    CS_errorNameSet(name);
    return fail(code);
}

// Each post overwrites the message before it, so the text left is that of the last error posted.
void ErrorList::post(std::string_view name, std::size_t most) const {
    for (std::size_t i = 0; i < std::min(most, m_errors.size()); ++i) fail(m_errors[i], name);
}
