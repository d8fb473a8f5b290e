#pragma once

#include <root/HvRxClass.h>

#include <vector>

namespace hvrx {

// Deletes the class in the slot, if there is one, as unregistering does.
void emptySlot(HvRxClass*& slot);

}  // namespace hvrx

// Notes the classes that this thread registers, so that those of a module which fails to start can be taken back.
class RegistrationScope {
public:
    RegistrationScope() : m_outer(std::exchange(t_current, this)) {}
    ~RegistrationScope() { t_current = m_outer; }
    RegistrationScope(const RegistrationScope&) = delete;
    RegistrationScope& operator=(const RegistrationScope&) = delete;

    static void note(HvRxClass*& slot) {
        if (t_current) t_current->m_slots.push_back(&slot);
    }

    void takeBack() {
        for (HvRxClass** slot : m_slots) hvrx::emptySlot(*slot);
    }

private:
    static inline thread_local RegistrationScope* t_current = nullptr;
    RegistrationScope* m_outer;
    std::vector<HvRxClass**> m_slots;
};
