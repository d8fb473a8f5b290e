/*
 * Finds elements by tag and name attribute, looking first among the children of the start, then at
 * the start itself, then at its later siblings.
 */
#include "package/xml/ElementSearch.h"

#include "package/xml/XmlFile.h"

namespace lustrine {
namespace {

bool isNamed(Element element, const char* name) { return !name || hasAttribute(*element, "name", name); }

}  // namespace

Element find(Element start, const char* tag) {
    if (!start) return nullptr;
    if (const Element child = start->FirstChildElement(tag)) return child;
    return start->ValueStr() == tag ? start : start->NextSiblingElement(tag);
}

Element findNamed(Element start, const char* tag, const char* name) {
    Element found = find(start, tag);
    while (found && !isNamed(found, name)) found = find(found->NextSiblingElement(), tag);
    return found;
}

// Gives what findNamed would for each element, but walks backwards to reuse the results of later
// siblings. The elements must be consecutive siblings up to the last one.
std::vector<Element> findNamedFromEach(const std::vector<Element>& siblings, const char* tag, const char* name) {
    // The extra null slot stands for the end, so found[i + 1] exists for the last sibling too.
    std::vector<Element> found(siblings.size() + 1);
    Element amongSiblings = nullptr;
    for (std::size_t i = siblings.size(); i-- > 0;) {
        const Element start = siblings[i];
        if (start->ValueStr() == tag) amongSiblings = isNamed(start, name) ? start : found[i + 1];
        found[i] = start->FirstChildElement(tag) ? findNamed(start, tag, name) : amongSiblings;
    }
    found.pop_back();
    return found;
}

HvString textOf(Element element) {
    return element && element->FirstChild() ? fromXml(element->FirstChild()->Value()) : HvString();
}

}  // namespace lustrine
