#include <root/HvError.h>
#include <root/HvSmartPtr.h>

const char* hvResultText(HvResult result) {
    switch (result) {
#define HV_CASE(name, number, text) \
    case name: return text;
        HV_RESULTS(HV_CASE)
#undef HV_CASE
    }
    return "an unknown result";
}

HvError::HvError(HvResult code) : m_code(code), m_text(hvResultText(code)) {}

HvError::HvError(const HvString& text) : m_code(eGeneralFailure), m_text(text.utf8()) {}

HvError::HvError(const HvString& text, const HvError& previous) : HvError(text) {
    m_previous = std::make_shared<HvError>(previous);
}

const char* HvError::what() const noexcept { return m_text.c_str(); }

void hvThrowInvalidIndex() { throw HvError_InvalidIndex(); }

void hvThrowNotThatKindOfClass() { throw HvError_NotThatKindOfClass(); }
