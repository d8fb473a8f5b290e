// Whether a text is XML that a conforming reader takes, before the dictionary reader trusts its tree.
#pragma once

#include <string_view>

namespace Geodexa::xml {

// True when the UTF-8 text is one well-formed XML 1.0 document: one root element, no character that XML forbids (a
// NUL, a control character, or a reference to one or beyond U+10FFFF), no undefined entity, no bare '&'. A document
// type declaration is refused too: a dictionary has no use for one, and its entities would be read otherwise than a
// conforming reader reads them. An encoding declaration is not heeded: the text is UTF-8 whatever it says.
bool isWellFormedXml(std::string_view text);

}  // namespace Geodexa::xml
