#pragma once

#include <db/HvDbBaseHostAppServices.h>

class HvGiContext;
class HvGsDevice;

// What every kind of drawing database offers, as a protocol extension of its class:
// HvDbBaseDatabasePEPtr(HvRxObjectPtr(database)) finds it, or throws HvError_NotThatKindOfClass.
class HV_EXPORT HvDbBaseDatabasePE : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvDbBaseDatabasePE);

    // They live at least as long as the database.
    virtual HvDbBaseHostAppServices* appServices(HvRxObject* database) const = 0;

    // The context keeps the database alive.
    virtual HvSmartPtr<HvGiContext> createGiContext(HvRxObject* database) const = 0;

    // Hands the device the context, and adds a view for each saved view of the context's database. Returns the device
    // to use from then on.
    virtual HvSmartPtr<HvGsDevice> setupViews(HvGsDevice* device, HvGiContext* context) const = 0;
};

using HvDbBaseDatabasePEPtr = HvSmartPtr<HvDbBaseDatabasePE>;
