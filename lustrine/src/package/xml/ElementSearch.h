// How elements are found in a manifest. Every function takes null for "no element".
#pragma once

#include <root/HvString.h>
#include <tinyxml.h>

#include <vector>

namespace lustrine {

using Element = const TiXmlElement*;

// The first child with the tag; failing that, `start` itself or its first later sibling with the tag.
Element find(Element start, const char* tag);

// Repeats find from the next sibling of what it found, until that has the attribute "name". A null name takes any.
Element findNamed(Element start, const char* tag, const char* name);

// findNamed from each element of a run of siblings that ends with the last, in linear time for them all.
std::vector<Element> findNamedFromEach(const std::vector<Element>& siblings, const char* tag, const char* name);

// The value of the first child node.
HvString textOf(Element element);

}  // namespace lustrine
