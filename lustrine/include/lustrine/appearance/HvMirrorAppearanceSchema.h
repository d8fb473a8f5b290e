// The properties of an appearance of the schema "Mirror".
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

class LUSTRINE_EXPORT HvMirrorAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_tintcolor");
};
