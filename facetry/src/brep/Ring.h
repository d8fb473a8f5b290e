#pragma once

namespace Facetry {

// Entities in a closed list, linked through their member `successor`.
template <class Element>
class Ring {
public:
    Element* first() const { return m_last ? m_last->successor : nullptr; }

    void append(Element& element) {
        element.successor = m_last ? first() : &element;
        if (m_last) m_last->successor = &element;
        m_last = &element;
    }

    // One step of a walk, as br/HvIBrEntity.h describes it. An entity of another maker starts the walk anew.
    template <class Interface>
    Interface* next(const Interface* current, Interface*& out) const {
        const auto* from = dynamic_cast<const Element*>(current && out ? out : current);
        return out = from ? from->successor : first();
    }

private:
    Element* m_last = nullptr;
};

}  // namespace Facetry
