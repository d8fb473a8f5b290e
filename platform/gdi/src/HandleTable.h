#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

// The live objects of one kind. A handle is a serial number, never used twice, so a stale one finds nothing.
template <class Handle, class Object>
class HandleTable {
public:
    Handle add(std::shared_ptr<Object> object) {
        const std::scoped_lock lock(m_mutex);
        const auto handle = reinterpret_cast<Handle>(++m_serial);
        m_objects.emplace(handle, std::move(object));
        return handle;
    }

    std::shared_ptr<Object> find(Handle handle) {
        const std::scoped_lock lock(m_mutex);
        const auto entry = m_objects.find(handle);
        return entry == m_objects.end() ? nullptr : entry->second;
    }

    bool remove(Handle handle) {
        const std::scoped_lock lock(m_mutex);
        return m_objects.erase(handle) != 0;
    }

private:
    std::mutex m_mutex;
    std::uintptr_t m_serial = std::uintptr_t{1} << 32;  // a handle cut to 32 bits must not work by luck
    std::unordered_map<Handle, std::shared_ptr<Object>> m_objects;
};
