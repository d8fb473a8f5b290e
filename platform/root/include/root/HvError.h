#pragma once

#include <root/HvResult.h>
#include <root/HvString.h>

#include <exception>
#include <memory>

// The platform's exception: a result or a text, and perhaps the error that led to it.
class HV_EXPORT HvError : public std::exception {
public:
    explicit HvError(HvResult code);

    // The code of an error made from a text is eGeneralFailure.
    explicit HvError(const HvString& text);
    HvError(const HvString& text, const HvError& previous);

    HvResult code() const { return m_code; }
    HvString description() const { return HvString::fromUtf8(m_text); }
    const HvError* previousError() const { return m_previous.get(); }
    const char* what() const noexcept override;

private:
    HvResult m_code;
    HvAnsiString m_text;
    std::shared_ptr<const HvError> m_previous;
};

class HV_EXPORT HvError_InvalidIndex : public HvError {
public:
    HvError_InvalidIndex() : HvError(eInvalidIndex) {}
};

class HV_EXPORT HvError_NotThatKindOfClass : public HvError {
public:
    HvError_NotThatKindOfClass() : HvError(eWrongClass) {}
};
