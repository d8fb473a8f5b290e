#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

namespace lustrine {

using SchemaType = HvMaterial::PredefinedAppearanceAsset;

enum class LetterCase { kIgnored, kExact };

// kNone for a name that is not predefined.
SchemaType schemaTypeNamed(const HvString& name, LetterCase letterCase);

}  // namespace lustrine
