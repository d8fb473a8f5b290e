#pragma once

#include <lustrine/Export.h>
#include <lustrine/asset/HvWeakAsset.h>
#include <lustrine/asset/UnitEnum.h>
#include <root/HvVariant.h>

#include <vector>

// One named value of an asset: a colour, a number, a flag, a file name or a reference.
//
// A property may be connected to other assets, such as the texture that stands in for a colour. Their names come from
// the package, and the objects are set once the whole library is read; nothing keeps the two in step. The objects are
// counted references, so assets that are connected in a cycle are freed only after clearConnected; the library's reader
// links the assets of a cycle weakly in one place, and such a link reaches nothing once its asset is gone.
class LUSTRINE_EXPORT HvAProperty : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvAProperty);

    // The first value; a void variant when there is none.
    virtual const HvVariant& getValue() const = 0;
    virtual const HvArray<HvVariant>& getValues() const = 0;
    virtual const HvString& getName() const = 0;
    virtual const HvArray<HvString>& getConnectedAssets() const = 0;
    virtual UnitEnum getUnitType() const = 0;
    virtual HvArray<HvRxObjectPtr> getAConnected() const = 0;

    virtual void setName(const HvString& name) = 0;
    virtual void setValue(const HvArray<HvVariant>& values) = 0;
    virtual void setValue(const HvVariant& value) = 0;
    virtual void setUnits(UnitEnum unit) = 0;
    virtual void setConnectedAssetsNames(const HvArray<HvString>& names) = 0;
    virtual void setConnectedAssets(const HvRxObjectPtr& asset) = 0;
    virtual void setConnectedAssets(const HvArray<HvRxObjectPtr>& assets) = 0;
    virtual void appendConnectedAssets(const HvRxObjectPtr& asset) = 0;

    // Drops the values, the unit and the connected names; the name and the connected objects stay.
    virtual void clear() = 0;

    // Drops the connected objects; their names stay.
    virtual void clearConnected() = 0;
};

using HvAPropertyPtr = HvSmartPtr<HvAProperty>;

class LUSTRINE_EXPORT HvAPropertyImpl : public HvAProperty {
public:
    HVRX_DECLARE_MEMBERS(HvAPropertyImpl);

    ~HvAPropertyImpl() override;
    void copyFrom(const HvRxObject* source) override;

    const HvVariant& getValue() const override;
    const HvArray<HvVariant>& getValues() const override { return m_values; }
    const HvString& getName() const override { return m_name; }
    const HvArray<HvString>& getConnectedAssets() const override { return m_connectedNames; }
    UnitEnum getUnitType() const override { return m_unit; }
    HvArray<HvRxObjectPtr> getAConnected() const override;

    void setName(const HvString& name) override { m_name = name; }
    void setValue(const HvArray<HvVariant>& values) override { m_values = values; }
    void setValue(const HvVariant& value) override { m_values = HvArray<HvVariant>(1, value); }
    void setUnits(UnitEnum unit) override { m_unit = unit; }
    void setConnectedAssetsNames(const HvArray<HvString>& names) override { m_connectedNames = names; }
    void setConnectedAssets(const HvRxObjectPtr& asset) override {
        setConnectedAssets(HvArray<HvRxObjectPtr>(1, asset));
    }
    void setConnectedAssets(const HvArray<HvRxObjectPtr>& assets) override {
        m_connected = assets;
        m_weak.clear();
    }
    void appendConnectedAssets(const HvRxObjectPtr& asset) override { m_connected.append(asset); }

    void clear() override;
    void clearConnected() override {
        m_connected = {};
        m_weak.clear();
    }

    // As setConnectedAssets, but the assets whose flag is set are linked weakly.
    void setConnectedAssets(const HvArray<HvRxObjectPtr>& assets, const std::vector<bool>& weakly);

private:
    HvArray<HvVariant> m_values;
    HvArray<HvString> m_connectedNames;
    UnitEnum m_unit = UnitEnum::eNone;
    HvString m_name;
    HvArray<HvRxObjectPtr> m_connected;
    std::vector<std::pair<std::size_t, HvWeakAsset>> m_weak;  // each with its place among all connected assets
};
