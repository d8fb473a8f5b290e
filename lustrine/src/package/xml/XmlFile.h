#pragma once

#include <root/HvString.h>
#include <tinyxml.h>

#include <memory>

namespace lustrine {

// Real manifests and schemas are far smaller.
constexpr std::uint64_t kMaxXmlBytes = std::uint64_t{16} << 20;
constexpr std::size_t kMaxXmlElements = 200'000;

// A document with a root element; null when the file is missing, malformed or unsafe to parse. Throws HvError for a
// file beyond the limits, or when the read of its package may hold no more.
std::unique_ptr<const TiXmlDocument> loadXml(const HvString& path);

// A null text reads as empty.
HvString fromXml(const char* text);

// False for a missing attribute.
bool hasAttribute(const TiXmlElement& element, const char* name, std::string_view value);

}  // namespace lustrine
