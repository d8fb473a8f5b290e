// What every definition class implements; its public class only forwards to it.
#pragma once

#include <geodexa/HvDefinitionBase.h>

namespace Geodexa {

class HvDefinitionBaseImpl {
public:
    explicit HvDefinitionBaseImpl(HvDefinitionBase* owner) : m_owner(owner) {}
    virtual ~HvDefinitionBaseImpl() = default;
    HvDefinitionBaseImpl(const HvDefinitionBaseImpl&) = delete;
    HvDefinitionBaseImpl& operator=(const HvDefinitionBaseImpl&) = delete;

    virtual void initialize(bool reset) = 0;
    virtual HvResult update() = 0;
    virtual HvResult remove() = 0;
    virtual DefinitionType getDefinitionType() const = 0;
    virtual HvResult getCode(HvString& code) const = 0;
    virtual HvResult setCode(const HvString& code) = 0;
    virtual HvResult getDescription(HvString& description) const = 0;
    virtual HvResult setDescription(const HvString& description) = 0;
    virtual HvResult getSource(HvString& source) const = 0;
    virtual HvResult setSource(const HvString& source) = 0;
    virtual HvResult isProtected(bool& isProtected) const = 0;
    virtual HvResult setProtected(bool isProtected) = 0;
    virtual void copyFrom(const HvRxObject* other) = 0;

    // The implementation of a public object; null for null.
    static HvDefinitionBaseImpl* getImpl(const HvDefinitionBase* definition) {
        return definition ? definition->m_impl.get() : nullptr;
    }

    // The public object that holds this one.
    HvDefinitionBase* owner() const { return m_owner; }

private:
    HvDefinitionBase* m_owner;
};

}  // namespace Geodexa
