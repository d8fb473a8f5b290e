#pragma once

#include <root/HvSmartPtr.h>
#include <root/HvString.h>

#include <vector>

class HvRxClass;
class HvRxObject;
using HvRxObjectPtr = HvSmartPtr<HvRxObject>;

using HvRxClassGetter = HvRxClass* (*)();
using HvRxConstructor = HvRxObjectPtr (*)();
using HvRxAppNameCallback = void (*)(const HvRxClass* type, HvString& appName, int version);

// The run-time description of a registered class. Classes and extensions are added and removed while their module
// starts and stops; in between, any thread may read them.
class HV_EXPORT HvRxClass {
public:
    // The parent is named by its desc(), so that parents and children may come and go in any order.
    HvRxClass(HvString name, HvRxClassGetter parent, HvRxConstructor constructor, HvRxAppNameCallback callback);
    ~HvRxClass();

    const HvString& name() const { return m_name; }
    HvRxClass* myParent() const { return m_parent ? m_parent() : nullptr; }
    HvRxAppNameCallback appNameCallback() const { return m_appNameCallback; }

    // True for the class itself too.
    bool isDerivedFrom(const HvRxClass* ancestor) const;

    // Empty for a class without a constructor.
    HvRxObjectPtr create() const;
    HvRxConstructor constructorFunction() const { return m_constructor; }

    // Protocol extensions: objects that answer queryX(protocol) for every object of this class.
    void addX(const HvRxClass* protocol, HvRxObject* extension);
    void removeX(const HvRxClass* protocol);
    HvRxObject* getX(const HvRxClass* protocol) const;

private:
    HvString m_name;
    HvRxClassGetter m_parent;
    HvRxConstructor m_constructor;
    HvRxAppNameCallback m_appNameCallback;
    std::vector<std::pair<const HvRxClass*, HvRxObjectPtr>> m_extensions;
};

// Enters a class in the registry, which owns it. Throws eGeneralFailure when the name is taken.
HV_EXPORT HvRxClass* newHvRxClass(const HvString& name, HvRxClassGetter parent, HvRxConstructor constructor,
                                  HvRxAppNameCallback callback = nullptr);
HV_EXPORT void deleteHvRxClass(HvRxClass* type);

// Null when no class of that name is registered.
HV_EXPORT HvRxClass* hvrxFindClass(const HvString& name);
