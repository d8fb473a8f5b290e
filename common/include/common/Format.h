// printf into a string of any length, whatever the host's locale.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace common {

// Knows the conversions d, i, u, x, X, c, s, f, e, E, g and G, the flags "-+ 0", width, precision, '*' and the sizes
// h, l, ll and z. "%ls", "%S" and "%lc" take wide text and write UTF-8; a null text is empty. Anything else, "%n"
// included, is copied as it stands.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);
std::string formatList(std::string_view pattern, std::va_list arguments);

}  // namespace common
