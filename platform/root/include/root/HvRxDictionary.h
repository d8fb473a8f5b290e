#pragma once

#include <root/HvRxObject.h>

#include <cstdint>

// Objects by name. Names are case-sensitive; entries are numbered from 0 in the order of their insertion.
class HV_EXPORT HvRxDictionary : public virtual HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvRxDictionary);

    static constexpr std::uint32_t kNoEntry = UINT32_MAX;

    virtual std::uint32_t numEntries() const = 0;

    // kNoEntry for an unknown name.
    virtual std::uint32_t idAt(const HvString& key) const = 0;
    bool has(const HvString& key) const { return idAt(key) != kNoEntry; }

    // Both are empty when there is no such entry.
    virtual HvString keyAt(std::uint32_t id) const = 0;
    virtual HvRxObjectPtr getAt(std::uint32_t id) const = 0;
    HvRxObjectPtr getAt(const HvString& key) const { return getAt(idAt(key)); }

    // Each returns the object that was there before. A number without an entry throws eInvalidInput.
    virtual HvRxObjectPtr putAt(std::uint32_t id, HvRxObject* object) = 0;
    virtual HvRxObjectPtr putAt(const HvString& key, HvRxObject* object, std::uint32_t* id = nullptr) = 0;
    virtual HvRxObjectPtr remove(const HvString& key) = 0;
};

using HvRxDictionaryPtr = HvSmartPtr<HvRxDictionary>;

// A new, empty dictionary. It has no lock: threads may share it for reading only.
HV_EXPORT HvRxDictionaryPtr hvrxCreateRxDictionary();

// The process's services, which modules publish when they start.
HV_EXPORT HvRxDictionary* hvrxServiceDictionary();
