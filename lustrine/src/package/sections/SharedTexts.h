#pragma once

#include <root/HvString.h>

#include <map>
#include <string>
#include <string_view>

namespace lustrine {

// Texts that repeat from record to record: each is converted from UTF-8 once, and the records share it.
class SharedTexts {
public:
    const HvString& of(std::string_view bytes) {
        auto known = m_texts.find(bytes);
        if (known == m_texts.end()) known = m_texts.emplace(std::string(bytes), HvString::fromUtf8(bytes)).first;
        return known->second;
    }

private:
    std::map<std::string, HvString, std::less<>> m_texts;
};

}  // namespace lustrine
