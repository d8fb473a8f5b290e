#include <root/HvRxDispatchImpl.h>

#include <vector>

namespace {

const HvRxPermanentClasses<HvRxDictionary, HvRxPropDesc> kClasses;

// Dictionaries hold a handful of services or properties, so a search is linear.
class Dictionary : public HvRxDictionary {
public:
    std::uint32_t numEntries() const override { return static_cast<std::uint32_t>(m_entries.size()); }

    std::uint32_t idAt(const HvString& key) const override {
        const auto entry = std::ranges::find(m_entries, key, &Entry::key);
        return entry == m_entries.end() ? kNoEntry : static_cast<std::uint32_t>(entry - m_entries.begin());
    }

    HvString keyAt(std::uint32_t id) const override { return id < numEntries() ? m_entries[id].key : HvString(); }

    HvRxObjectPtr getAt(std::uint32_t id) const override {
        return id < numEntries() ? m_entries[id].object : HvRxObjectPtr();
    }

    HvRxObjectPtr putAt(std::uint32_t id, HvRxObject* object) override {
        if (id >= numEntries()) throw HvError(eInvalidInput);
        HvRxObjectPtr held = object;
        return std::exchange(m_entries[id].object, std::move(held));
    }

    HvRxObjectPtr putAt(const HvString& key, HvRxObject* object, std::uint32_t* id) override {
        if (!has(key)) m_entries.push_back({key, nullptr});
        if (id) *id = idAt(key);
        return putAt(idAt(key), object);
    }

    HvRxObjectPtr remove(const HvString& key) override {
        const std::uint32_t id = idAt(key);
        HvRxObjectPtr removed = getAt(id);
        if (id != kNoEntry) m_entries.erase(m_entries.begin() + id);
        return removed;
    }

private:
    struct Entry {
        HvString key;
        HvRxObjectPtr object;
    };

    std::vector<Entry> m_entries;
};

}  // namespace

HVRX_DEFINE_MEMBERS(HvRxDictionary, HvRxObject, Dictionary);
HVRX_DEFINE_MEMBERS(HvRxPropDesc, HvRxObject, void);

HvRxDictionaryPtr hvrxCreateRxDictionary() { return HvRxObjectImpl<Dictionary>::createObject(); }

HvRxDictionary* hvrxServiceDictionary() {
    static HvRxDictionary* const services = hvrxCreateRxDictionary().detach();
    return services;
}
