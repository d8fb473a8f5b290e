// The module that the platform loads by name: its factories make each device and view afresh, for the caller alone.
#include "device/ExBitmap2ScreenDevice.h"
#include "device/ExBitmapDevice.h"
#include "view/ExGsBitmapVectorizeView.h"

namespace {

class BitmapModule : public HvGsBaseModule {
public:
    void initApp() override { HvGsBaseModule::initApp(); }
    void uninitApp() override { HvGsBaseModule::uninitApp(); }

protected:
    HvGsDevicePtr makeDevice() override { return HvRxObjectImpl<ExBitmap2ScreenDevice>::createObject(); }
    HvGsViewPtr makeView() override { return HvRxObjectImpl<ExGsBitmapVectorizeView>::createObject(); }
    HvGsDevicePtr makeBitmapDevice() override { return HvRxObjectImpl<ExBitmapDevice>::createObject(); }
    HvGsViewPtr makeBitmapView() override { return HvRxObjectImpl<ExGsBitmapVectorizeView>::createObject(); }
};

}  // namespace

HVRX_DEFINE_MODULE(BitmapModule)
