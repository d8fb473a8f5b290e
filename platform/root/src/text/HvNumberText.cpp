#include <common/NumberText.h>
#include <root/HvNumberText.h>

HvAnsiString hvDToStr(double value, char notation, int precision) {
    std::string text;
    if (notation == 'f') {
        common::appendFixed(text, value, precision);
    } else {
        common::appendDouble(text, value, notation, precision);
    }
    return text;
}

double hvStrToD(std::string_view text) { return common::doublePrefix(text).value; }
