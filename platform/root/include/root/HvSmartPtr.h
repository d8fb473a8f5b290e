#pragma once

#include <alloc/HvAlloc.h>

#include <concepts>
#include <memory>
#include <utility>

[[noreturn]] HV_EXPORT void hvThrowNotThatKindOfClass();

// Owns one reference to an HvRxObject.
//
// A pointer to a derived class converts implicitly. A pointer to any other class converts explicitly or by assignment,
// through queryX, and throws HvError_NotThatKindOfClass when the object is no T; T::cast is the form that gives an
// empty pointer instead.
template <class T>
class HvSmartPtr {
public:
    HvSmartPtr() = default;
    HvSmartPtr(std::nullptr_t) {}
    HvSmartPtr(T* object) : m_object(object) {
        if (m_object) m_object->addRef();
    }
    HvSmartPtr(const HvSmartPtr& other) : HvSmartPtr(other.m_object) {}
    HvSmartPtr(HvSmartPtr&& other) noexcept : m_object(other.detach()) {}

    template <class U>
    explicit(!std::is_convertible_v<U*, T*>) HvSmartPtr(const HvSmartPtr<U>& other) {
        if constexpr (std::is_convertible_v<U*, T*>) {
            *this = HvSmartPtr(static_cast<T*>(other.get()));
        } else if (other) {
            *this = query(other.get());
            if (!m_object) hvThrowNotThatKindOfClass();
        }
    }

    ~HvSmartPtr() {
        if (m_object) m_object->release();
    }

    // Two assignments rather than one by value: clang 14 leaks the old value of `pointer = {}` in a template.
    HvSmartPtr& operator=(const HvSmartPtr& other) noexcept { return *this = HvSmartPtr(other); }
    HvSmartPtr& operator=(HvSmartPtr&& other) noexcept {
        HvSmartPtr taken(std::move(other));
        std::swap(m_object, taken.m_object);
        return *this;
    }

    template <class U>
    HvSmartPtr& operator=(const HvSmartPtr<U>& other) {
        return *this = HvSmartPtr(other);
    }

    // Takes over a reference that the caller holds.
    static HvSmartPtr adopt(T* object) {
        HvSmartPtr owner;
        owner.m_object = object;
        return owner;
    }

    // The object's face of class T, or its protocol extension of that class; empty when it has neither.
    template <class Object>
    static HvSmartPtr query(const Object* object) {
        auto* answer = object ? object->queryX(T::desc()) : nullptr;
        T* face = dynamic_cast<T*>(answer);
        if (answer && !face) answer->release();
        return adopt(face);
    }

    // Gives the reference up to the caller.
    T* detach() { return std::exchange(m_object, nullptr); }
    void reset() { *this = HvSmartPtr(); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};

// Shared ownership of what is no HvRxObject.
template <class T>
using HvSharedPtr = std::shared_ptr<T>;
