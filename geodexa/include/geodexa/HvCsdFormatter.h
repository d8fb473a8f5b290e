// Dictionaries of definitions as XML text, and back: coordinate systems, datums, ellipsoids, geodetic transformations
// and paths, vertical coordinate systems and vertical datums. Categories and vertical transformations have no place in
// the format.
//
// Writing copies the records out of the definitions and never changes them. Reading creates new definitions only after
// the whole text was read, so a refused text leaves the caller's objects as they were; the new definitions are stored
// in no dictionary, and link nothing: to use them, update ellipsoids first, then datums and vertical datums, then the
// systems, transformations and paths.
//
// Results: eOk; eNotApplicable (4) for a refused text, a definition of no exportable kind, or a single-definition read
// that finds none of its kind; eInvalidInput (5) for a coordinate system whose projection is unknown; eKeyNotFound (26)
// for an element that the format does not know; eNullObject (420) when there is nothing to write. The text is UTF-8
// inside, whatever its declaration says; numbers carry a decimal point in every locale.
#pragma once

#include <geodexa/Export.h>
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>

namespace Geodexa::HvCsdFormatter {

// The definitions, grouped by kind: coordinate systems, datums, ellipsoids, transformations, paths, vertical systems,
// vertical datums, each kind in the order of the array. The array must hold no null pointer.
GEODEXA_EXPORT HvResult createXml(const HvArray<HvSmartPtr<HvDefinitionBase>>& definitions, HvString& text);

// A system with what it needs: its datum and ellipsoid and the steps (and path) of the datum shift from it to "LL84",
// as far as they can be looked up; and a vertical system with its vertical datum. Either may be null, not both.
GEODEXA_EXPORT HvResult createXml(const HvCoordinateReferenceSystemDefinition* system,
                                  const HvVerticalCoordinateReferenceSystemDefinition* verticalSystem, HvString& text);

// Appends the text's definitions, in the order of the kinds above, to the array.
GEODEXA_EXPORT HvResult parseXml(const HvString& text, HvArray<HvSmartPtr<HvDefinitionBase>>& definitions);

// The first coordinate system (or vertical system) of the text; the pair form finds the vertical one when there is
// one. Other definitions are dropped. eNotApplicable and null when the text holds none; a refused text changes nothing.
GEODEXA_EXPORT HvResult parseXml(const HvString& text, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& system);
GEODEXA_EXPORT HvResult parseXml(const HvString& text,
                                 HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& verticalSystem);
GEODEXA_EXPORT HvResult parseXml(const HvString& text, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& system,
                                 HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& verticalSystem);

}  // namespace Geodexa::HvCsdFormatter
