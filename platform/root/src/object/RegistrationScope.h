#pragma once

#include <root/HvRxClass.h>

#include <atomic>
#include <vector>

// Notes the classes that this thread registers, so that those of a module which fails to start can be taken back.
class RegistrationScope {
public:
    RegistrationScope() : m_outer(std::exchange(t_current, this)) {}
    ~RegistrationScope() { t_current = m_outer; }
    RegistrationScope(const RegistrationScope&) = delete;
    RegistrationScope& operator=(const RegistrationScope&) = delete;

    static void note(std::atomic<HvRxClass*>& slot) {
        if (t_current) t_current->m_slots.push_back(&slot);
    }

    void takeBack() {
        for (std::atomic<HvRxClass*>* slot : m_slots) {
            if (HvRxClass* type = slot->exchange(nullptr)) deleteHvRxClass(type);
        }
    }

private:
    static inline thread_local RegistrationScope* t_current = nullptr;
    RegistrationScope* m_outer;
    std::vector<std::atomic<HvRxClass*>*> m_slots;
};
