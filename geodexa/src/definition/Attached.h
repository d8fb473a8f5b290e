// A definition that another one refers to by code, such as a system's datum: loaded on first use and kept until the
// code changes. What it hands out is always a clone, so the cache never changes behind its owner's back.
#pragma once

#include <root/HvSmartPtr.h>
#include <root/HvString.h>

#include "module/EngineLock.h"

namespace Geodexa {

template <class Definition>
class Attached {
public:
    // Loads the definition of the code that `readCode` gives, unless one is attached. The failure of either is the
    // result, and leaves nothing attached.
    template <class ReadCode>
    HvResult resolve(ReadCode readCode) {
        if (m_definition) return eOk;
        HvString code;
        if (const HvResult result = readCode(code); result != eOk) return result;
        return Definition::load(code, m_definition);
    }

    // A clone of the resolved definition; `out` is left as it is on failure.
    template <class ReadCode>
    HvResult getClone(HvSmartPtr<Definition>& out, ReadCode readCode) {
        if (const HvResult result = resolve(readCode); result != eOk) return result;
        out = cloneOf(*m_definition);
        return eOk;
    }

    // Null unless resolved or set.
    const Definition* get() const { return m_definition.get(); }

    // Gives the definition's code to `setCode` and, when that takes it, attaches a clone. eInvalidInput for null; the
    // failure of getCode or of `setCode` otherwise, with nothing attached.
    template <class SetCode>
    HvResult attach(const Definition* definition, SetCode setCode) {
        if (!definition) return refuse(eInvalidInput, kNoDefinition);
        HvString code;
        if (const HvResult result = definition->getCode(code); result != eOk) return result;
        if (const HvResult result = setCode(code); result != eOk) return result;
        set(*definition);
        return eOk;
    }

    void set(const Definition& definition) { m_definition = cloneOf(definition); }
    void drop() { m_definition.reset(); }
    void copyFrom(const Attached& other) {
        m_definition = other.m_definition ? cloneOf(*other.m_definition) : HvSmartPtr<Definition>();
    }

    static HvSmartPtr<Definition> cloneOf(const Definition& definition) {
        return HvSmartPtr<Definition>(definition.clone());
    }

private:
    HvSmartPtr<Definition> m_definition;
};

}  // namespace Geodexa
