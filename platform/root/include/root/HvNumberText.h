// Numbers as text, whatever the locale.
#pragma once

#include <root/HvString.h>

// As printf's "%.<precision><notation>", except that 'f' never writes a negative zero.
HV_EXPORT HvAnsiString hvDToStr(double value, char notation, int precision);

// The number at the start of the text, or 0.
HV_EXPORT double hvStrToD(std::string_view text);
