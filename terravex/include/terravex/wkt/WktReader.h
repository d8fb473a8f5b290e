// Reading Well-Known Text into definitions.
//
// A text's names become the key names of the dictionaries where the name mapper, its EPSG codes or the dictionaries
// themselves allow; what is left gets a key made from its name, which need not be a valid one. The flavour None asks
// for detection, and any other is tried first. A reader returns 0, or -1 with an error posted, after which its records
// must not be used. Callers take turns.
//
// Every number is a whole field, and every ellipsoid one that the dictionary would take. A unit stands for one of the
// units table only when their sizes agree to 1e-12; any other joins this process's table under a name made from its
// size, such as "1.00005 m", while the table has room. A text longer than 1 MiB, or nested deeper than 64 brackets,
// is refused before it is parsed; the last text read keeps its tree for the next flavour that is tried on it.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/naming/Flavours.h>

// Reads a GEOGCS, PROJCS or LOCAL_CS. With `nameSearch`, a system whose name is unknown is looked for among those of
// the dictionary, by its numbers. A text that describes what the engine would convert differently is refused, as a rule
// with Error::WktParameters.
int wktToCsDefinitions(cs_Csdef_* cs, cs_Dtdef_* dt, cs_Eldef_* el, WktFlavor flavour, std::string_view wkt,
                       bool nameSearch);

// The same, and puts the ellipsoid, the datum and the system into the dictionaries under these keys, until one is
// refused.
int wktStoreDefinitions(std::string_view csKey, std::string_view datumKey, std::string_view ellipsoidKey,
                        WktFlavor flavour, std::string_view wkt);

// What a VERT_CS holds: a vertical datum, or for ellipsoidal heights a datum and its ellipsoid. The rest is all zeros.
struct WktVerticalSystem {
    cs_Vcsdef_ system;
    cs_Vdtdef_ verticalDatum;
    cs_Dtdef_ datum;
    cs_Eldef_ ellipsoid;
};

// The keys are made from the text's names and EPSG codes alone.
int wktToVcsDefinitions(WktVerticalSystem& vertical, WktFlavor flavour, std::string_view wkt);

// Reads a COMPD_CS, or a horizontal system with a vertical one behind it. Ellipsoidal heights must be on the datum of
// the horizontal system.
int wktToCompoundDefinitions(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el, WktVerticalSystem& vertical,
                             WktFlavor flavour, std::string_view wkt);

// Reads a GEOGTRAN to WGS 84, in the ESRI spelling, as its source datum with that shift.
int wktGeogtranToDatum(cs_Dtdef_& dt, cs_Eldef_& el, std::string_view wkt);

enum class WktContent { Unknown, Geographic, Projected, Local, Vertical, Compound, Transformation };

// What a text holds, by its outermost elements alone.
WktContent wktClassify(std::string_view wkt);

// Whether every bracket outside quotes is closed by its partner, and every quote is closed.
bool wktBracketsBalance(std::string_view wkt);
