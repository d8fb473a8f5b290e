#pragma once

#include <terravex/datum/GeodeticTransformation.h>

// What is wrong with a stored path; `mode` is made of DatumCheckMode. With kCheckPathChain its transformations must
// exist and lead from its source datum to its target datum.
ErrorList CS_gpDefCheck(const cs_GeodeticPath_& path, int mode);

// Whether a stored path may be used as it stands: every check above passes. Otherwise its first error is posted, and a
// conversion must fail rather than take the path or another chain in its place.
bool CS_gpIsUsable(const cs_GeodeticPath_& path);
