// The one conversion between 8-bit and wide text. Neither direction fails, and neither asks the locale.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Decodes UTF-8. A text that is not valid UTF-8 reads, as a whole, as Latin-1.
std::wstring widen(std::string_view bytes);

// Whether widen reads the bytes as UTF-8.
bool isUtf8(std::string_view bytes);

// What narrow(widen(bytes)) gives, without the wide text between: the bytes themselves, or their Latin-1 in UTF-8.
std::string recodedAsUtf8(std::string_view bytes);

// Encodes as UTF-8. A unit that is no Unicode scalar value becomes U+FFFD.
std::string narrow(std::wstring_view text);

}  // namespace common
