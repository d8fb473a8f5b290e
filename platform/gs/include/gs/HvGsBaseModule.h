// What a graphics module derives from, and its devices.
#pragma once

#include <gs/HvGsDevice.h>
#include <root/HvRxModule.h>

// Bracket every use of the graphics system; they may nest. The second throws eNotInitialized without its first.
HV_EXPORT void hvgsInitialize();
HV_EXPORT void hvgsUninitialize();

class HvGsBaseModule;

// A device made by a module. It keeps the module loaded.
class HV_EXPORT HvGsBaseVectorizeDevice : public HvGsDevice {
public:
    void update(HvGsDCRect* updated = nullptr) override;

protected:
    HvGsBaseVectorizeDevice();
    ~HvGsBaseVectorizeDevice() override;

private:
    friend class HvGsBaseModule;

    HvGsViewPtr makeDeviceView() final;

    HvSmartPtr<HvGsBaseModule> m_module;
    bool m_isBitmapDevice = false;
};

class HV_EXPORT HvGsBaseModule : public HvRxModule {
public:
    HVRX_DECLARE_MEMBERS(HvGsBaseModule);

    void initApp() override { hvgsInitialize(); }
    void uninitApp() override { hvgsUninitialize(); }

    // A device for a window, and one that draws off screen. Each is empty when the module has no such device.
    HvGsDevicePtr createDevice() { return attach(makeDevice(), false); }
    HvGsDevicePtr createBitmapDevice() { return attach(makeBitmapDevice(), true); }

protected:
    // The devices derive from HvGsBaseVectorizeDevice.
    virtual HvGsDevicePtr makeDevice() = 0;
    virtual HvGsViewPtr makeView() = 0;
    virtual HvGsDevicePtr makeBitmapDevice() = 0;
    virtual HvGsViewPtr makeBitmapView() = 0;

private:
    friend class HvGsBaseVectorizeDevice;

    HvGsDevicePtr attach(HvGsDevicePtr device, bool isBitmapDevice);
};

using HvGsBaseModulePtr = HvSmartPtr<HvGsBaseModule>;
