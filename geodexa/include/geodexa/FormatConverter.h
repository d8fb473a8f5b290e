// Between the three ways of naming a horizontal coordinate system: its key name in the dictionaries, its EPSG number,
// and Well-Known Text. Each function gives eNotApplicable when the conversion cannot be made, and sets its out
// argument only on success (definitionToWkt empties it first). WKT is read and written with the "C" numeric locale.
#pragma once

#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>

namespace Geodexa {

// Whose names and habits a WKT text follows. Reading with kWktDetect (or kWktUndetermined) detects the flavour;
// writing with it gives the ESRI flavour. kWktNative is the engine's own names.
enum WktFlavor : std::int32_t {
    kWktDetect = 0,
    kWktOgc = 1,
    kWktGeoTiff = 2,
    kWktEsri = 3,
    kWktOracle = 4,
    kWktGeoTools = 5,
    kWktEpsg = 6,
    kWktOracle9 = 7,
    kWktNative = 8,
    kWktUndetermined = 9,
};

// A key name, or an EPSG number: digits, perhaps after "EPSG:" (read in any case); it is written as digits alone.
enum CodeFormatType : std::int32_t { kKeyName = 0, kEpsgCode = 1 };

}  // namespace Geodexa

namespace Geodexa::FormatConverter {

// Reads a GEOGCS, PROJCS or local system. A local (non-earth) system is the dictionary's "XY-" system of its unit:
// eNotApplicable without a unit, eInvalidInput for a unit that has none. Other texts are read in the flavour given,
// or with kWktDetect in the detected one and then in the others. A text whose names and numbers are those of a
// dictionary system gives that system; otherwise a new definition, stored nowhere, holds the text's system with its
// datum and ellipsoid. Takes the engine lock.
GEODEXA_EXPORT HvResult wktToDefinition(WktFlavor flavour, const HvString& wkt,
                                        HvSmartPtr<HvCoordinateReferenceSystemDefinition>& definition);

// eInvalidInput for null; eNotApplicable for a system without a known projection, or one that the flavour cannot
// express.
GEODEXA_EXPORT HvResult definitionToWkt(const HvCoordinateReferenceSystemDefinition* definition, WktFlavor flavour,
                                        HvString& wkt);

// Converts an identifier of a dictionary system into the other form, or into the same one. A key name must name a
// system that the dictionaries hold, and so must an EPSG number that is converted to a key name; an EPSG number
// asked for in its own form is only checked to be one, and comes back as it was given. A number of the registry that
// the distribution's dictionaries leave out is refused with eKeyNotFound, and getEngineMessage names the object and
// the reason.
GEODEXA_EXPORT HvResult idToId(CodeFormatType from, const HvString& id, CodeFormatType to, HvString& out);

// The WKT of a dictionary system named either way; kWktDetect is refused here.
GEODEXA_EXPORT HvResult idToWkt(CodeFormatType from, const HvString& id, WktFlavor flavour, HvString& wkt);

// The identifier of the dictionary system that the text describes; eNotApplicable when it describes none, even under
// a dictionary system's name.
GEODEXA_EXPORT HvResult wktToId(WktFlavor flavour, const HvString& wkt, CodeFormatType to, HvString& id);

// A key name, "EPSG:n" or WKT, tried in that order. An EPSG number that the dictionaries leave out is refused there,
// as idToId refuses it. A text that holds no bracket, and so no WKT, is refused with the reason of its look-up as a
// key.
GEODEXA_EXPORT HvResult getCoordinateReferenceSystemDefinition(
    const HvString& text, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& definition);

// A key name or "EPSG:n" of a vertical system; no WKT. An EPSG number that the dictionaries leave out is refused as
// idToId refuses one.
GEODEXA_EXPORT HvResult getVerticalCoordinateReferenceSystemDefinition(
    const HvString& text, HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& definition);

}  // namespace Geodexa::FormatConverter
