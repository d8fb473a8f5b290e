#pragma once

#include "projection/cylindrical/TransverseMercator.h"

// The British shift grid of the key "OSTN97" or "OSTN02", from the dictionary directory. One that cannot be read posts
// its error and covers no point.
std::shared_ptr<const GridCorrection> ostnCorrection(ProjectionCode code);

// Whether the dictionary directory holds that grid, as text or as its cache.
bool hasOstnFile(ProjectionCode code);
