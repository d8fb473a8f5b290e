#pragma once

#include "wkt/writing/Elements.h"

// The GEOGCS or PROJCS of csToWkt, when it may not change the flavour.
WktText systemElement(const WktStyle& style, const cs_Csdef_& cs, const cs_Dtdef_* dt, const cs_Eldef_* el);
