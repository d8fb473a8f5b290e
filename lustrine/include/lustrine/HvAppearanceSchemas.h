// The helpers of all material schemas.
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaHelper.h>
#include <lustrine/appearance/HvCeramicAppearanceSchema.h>
#include <lustrine/appearance/HvConcreteAppearanceSchema.h>
#include <lustrine/appearance/HvGenericAppearanceSchema.h>
#include <lustrine/appearance/HvGlassAppearanceSchemas.h>
#include <lustrine/appearance/HvHardwoodAppearanceSchema.h>
#include <lustrine/appearance/HvMasonryAppearanceSchema.h>
#include <lustrine/appearance/HvMetalAppearanceSchema.h>
#include <lustrine/appearance/HvMetallicPaintAppearanceSchema.h>
#include <lustrine/appearance/HvMirrorAppearanceSchema.h>
#include <lustrine/appearance/HvPlasticAppearanceSchema.h>
#include <lustrine/appearance/HvStoneAppearanceSchema.h>
#include <lustrine/appearance/HvWallPaintAppearanceSchema.h>
#include <lustrine/appearance/HvWaterAppearanceSchema.h>
