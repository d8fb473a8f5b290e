/*
 * Registers the classes of the library, counts its users and ties devices to a module. attach()
 * has to come before createView() on a vectorize device, because makeDeviceView() asks that module
 * for the view and throws without one.
 */
#include <gs/HvGiSelfGdiDrawable.h>
#include <gs/HvGsBaseModule.h>
#include <root/HvError.h>

HVRX_DEFINE_MEMBERS(HvGsBaseModule, HvRxModule, void);
HVRX_DEFINE_MEMBERS(HvGsDevice, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvGsView, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvGiSelfGdiDrawable, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvGiSelfGiDrawablePE, HvRxObject, void);

namespace {

const HvRxPermanentClasses<HvGsBaseModule, HvGsDevice, HvGsView, HvGiSelfGdiDrawable, HvGiSelfGiDrawablePE> kClasses;

// The classes are permanent and nothing else is shared, so all there is to keep is the balance.
std::atomic<int> g_users = 0;

}  // namespace

void hvgsInitialize() { ++g_users; }

void hvgsUninitialize() {
    int users = g_users;
    do {
        // A failed exchange reloads `users`, so zero is tested on every turn: when two calls
        // compete for a count of 1, one leaves 0 and the other throws.
        if (users == 0) throw HvError(eNotInitialized);
    } while (!g_users.compare_exchange_weak(users, users - 1));
}

HvGsBaseVectorizeDevice::HvGsBaseVectorizeDevice() = default;
HvGsBaseVectorizeDevice::~HvGsBaseVectorizeDevice() = default;

void HvGsBaseVectorizeDevice::update(HvGsDCRect* updated) {
    // Settled before drawing, since drawViews() makes the device valid. A device that was valid
    // already reports an all-zero rectangle.
    if (updated) *updated = isValid() ? HvGsDCRect() : outputRect();
    if (!isValid()) drawViews();
}

HvGsViewPtr HvGsBaseVectorizeDevice::makeDeviceView() {
    if (!m_module) throw HvError(eNotInitialized);
    return m_isBitmapDevice ? m_module->makeBitmapView() : m_module->makeView();
}

HvGsDevicePtr HvGsBaseModule::attach(HvGsDevicePtr device, bool isBitmapDevice) {
    // Null, or a device of another class, passes through unchanged.
    if (auto* own = dynamic_cast<HvGsBaseVectorizeDevice*>(device.get())) {
        own->m_module = this;
        own->m_isBitmapDevice = isBitmapDevice;
    }
    return device;
}
