#pragma once

#include <terravex/datum/GeodeticTransformation.h>

// What is wrong with a stored path; `mode` is made of DatumCheckMode. With kCheckPathChain its transformations must
// exist and lead from its source datum to its target datum.
ErrorList CS_gpDefCheck(const cs_GeodeticPath_& path, int mode);
