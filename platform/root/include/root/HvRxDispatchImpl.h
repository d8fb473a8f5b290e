#pragma once

#include <root/HvError.h>
#include <root/HvRxDictionary.h>

// Reads and writes one property of any object of a class.
class HV_EXPORT HvRxPropDesc : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvRxPropDesc);

    virtual HvString propertyName() const = 0;
    virtual HvRxObjectPtr getValue(const HvRxObject* object) const = 0;
    virtual void setValue(HvRxObject* object, HvRxObject* value) const = 0;
};

// An object that shows its properties as a dictionary. The set is fixed: an unknown name or number throws
// eInvalidInput, and remove throws eNotApplicable.
template <class Dictionary = HvRxDictionary>
class HvRxDispatchImpl : public Dictionary {
public:
    // The HvRxPropDesc of each property, under its name.
    virtual HvRxDictionaryPtr propertyMap() const = 0;

    std::uint32_t numEntries() const override { return propertyMap()->numEntries(); }
    std::uint32_t idAt(const HvString& key) const override { return propertyMap()->idAt(key); }
    HvString keyAt(std::uint32_t id) const override { return propertyMap()->keyAt(id); }

    using Dictionary::getAt;
    HvRxObjectPtr getAt(std::uint32_t id) const override { return descriptor(id)->getValue(this); }

    HvRxObjectPtr putAt(std::uint32_t id, HvRxObject* value) override {
        const HvSmartPtr<HvRxPropDesc> property = descriptor(id);
        HvRxObjectPtr previous = property->getValue(this);
        property->setValue(this, value);
        return previous;
    }

    HvRxObjectPtr putAt(const HvString& key, HvRxObject* value, std::uint32_t* id = nullptr) override {
        if (id) *id = idAt(key);
        return putAt(idAt(key), value);
    }

    HvRxObjectPtr remove(const HvString&) override { throw HvError(eNotApplicable); }

private:
    HvSmartPtr<HvRxPropDesc> descriptor(std::uint32_t id) const {
        const HvRxObjectPtr property = propertyMap()->getAt(id);
        if (!property) throw HvError(eInvalidInput);
        return HvSmartPtr<HvRxPropDesc>(property);
    }
};
