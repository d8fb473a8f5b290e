#include <root/HvError.h>
#include <root/HvRxObject.h>

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::recursive_mutex mutex;
    std::map<HvString, HvRxClass> classes;
};

// Never destroyed: clients may release their objects while the process exits.
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

}  // namespace

HvRxClass::HvRxClass(HvString name, HvRxClassGetter parent, HvRxConstructor constructor, HvRxAppNameCallback callback)
    : m_name(std::move(name)), m_parent(parent), m_constructor(constructor), m_appNameCallback(callback) {}

HvRxClass::~HvRxClass() = default;

bool HvRxClass::isDerivedFrom(const HvRxClass* ancestor) const {
    return this == ancestor || (myParent() && myParent()->isDerivedFrom(ancestor));
}

HvRxObjectPtr HvRxClass::create() const { return m_constructor ? m_constructor() : HvRxObjectPtr(); }

void HvRxClass::addX(const HvRxClass* protocol, HvRxObject* extension) {
    HvRxObjectPtr held = extension;
    removeX(protocol);
    m_extensions.emplace_back(protocol, std::move(held));
}

void HvRxClass::removeX(const HvRxClass* protocol) {
    std::erase_if(m_extensions, [&](const auto& entry) { return entry.first == protocol; });
}

HvRxObject* HvRxClass::getX(const HvRxClass* protocol) const {
    for (const auto& [key, extension] : m_extensions) {
        if (key == protocol) return extension;
    }
    return nullptr;
}

HvRxClass* newHvRxClass(const HvString& name, HvRxClassGetter parent, HvRxConstructor constructor,
                        HvRxAppNameCallback callback) {
    const std::scoped_lock lock(registry().mutex);
    const auto [entry, isNew] = registry().classes.try_emplace(name, name, parent, constructor, callback);
    if (!isNew) throw HvError(HvString::format(L"Another class is registered as \"%ls\".", name.c_str()));
    return &entry->second;
}

void deleteHvRxClass(HvRxClass* type) {
    const std::scoped_lock lock(registry().mutex);
    registry().classes.erase(HvString(type->name()));
}

HvRxClass* hvrxFindClass(const HvString& name) {
    const std::scoped_lock lock(registry().mutex);
    const auto entry = registry().classes.find(name);
    return entry == registry().classes.end() ? nullptr : &entry->second;
}
