// The second stage of reading: the dictionaries' key names in the place of those made from a text's names.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/wkt/WktElement.h>

// Chooses the flavour and runs both stages; 0, or -1 with an error posted.
int wktMapToDictionaryNames(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root,
                            bool nameSearch);

// Whether the dictionary's ellipsoid of that key has the same radii, to half a centimetre.
bool wktEllipsoidsMatch(std::string_view key, const cs_Eldef_& el);
