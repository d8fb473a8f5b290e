// The conversion of a position and its height together, from one horizontal and vertical datum to another.
#pragma once

#include <terravex/datum/DatumConversion.h>
#include <terravex/vertical/VerticalChain.h>

struct CompoundStep {
    enum Kind { kGeodetic3D, kGeodetic2D, kVertical };

    Kind kind;
    DatumConversionPtr conversion;  // of the geodetic kinds
    VerticalChainPtr chain;         // of the vertical kind
    int lastStatus = kShifted;      // its ShiftStatus in the most recent run that reached it
};

struct cs_CompoundDatumConversion_ {
    std::string sourceDatum, sourceVerticalDatum, targetDatum, targetVerticalDatum;  // empty where there is none
    std::vector<CompoundStep> steps;
    Error status = Error::None;  // Error::NoVerticalSystem when a side has none, so that heights stay as they are
};
using CompoundConversionPtr = std::unique_ptr<cs_CompoundDatumConversion_>;

// Whether the two may form a pair: ellipsoidal heights must be on the horizontal system's datum. A mismatch is posted.
bool CS_hvPairCheck(const cs_Csdef_& horizontal, const cs_Vcsdef_& vertical);

// The vertical systems may be null. Null, with an error posted, on failure.
CompoundConversionPtr CS_hvDatumShiftSetUp(const cs_CoordsysSetup_& source, const cs_VcsSetUp_* sourceVertical,
                                           const cs_CoordsysSetup_& target, const cs_VcsSetUp_* targetVertical,
                                           ErrorMode mode);

// Degrees, and metres upwards. 0; 1 when a step gave a warning, which its last status tells; or -1, with an error
// posted and `out` equal to `in`. The two may be one array. Threads must take turns.
int CS_hvDatumShift(cs_CompoundDatumConversion_& compound, const double in[3], double out[3]);

// The same, but it keeps nothing in the conversion, so that threads may share one: after a warning, `warning` is
// kNotShifted when a step gave that, else kShiftedByFallback.
int CS_hvDatumShiftShared(const cs_CompoundDatumConversion_& compound, const double in[3], double out[3], int& warning);

// 1 when every step may run without the engine lock, 0 when not, -1 on failure.
int CS_hvDatumShiftIsReentrant(const cs_CompoundDatumConversion_& compound);

inline void CS_hvDatumShiftRelease(CompoundConversionPtr& compound) { compound.reset(); }
