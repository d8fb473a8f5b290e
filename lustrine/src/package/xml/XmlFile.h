#pragma once

#include <root/HvString.h>
#include <tinyxml.h>

#include <memory>

namespace lustrine {

// A document with a root element; null when the file is missing, malformed or unsafe to parse.
std::unique_ptr<const TiXmlDocument> loadXml(const HvString& path);

// A null text reads as empty.
HvString fromXml(const char* text);

// False for a missing attribute.
bool hasAttribute(const TiXmlElement& element, const char* name, std::string_view value);

}  // namespace lustrine
