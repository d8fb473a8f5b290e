// The entries of the table of geodetic methods. A set-up takes a definition that has passed its check.
#pragma once

#include <terravex/datum/GeodeticTransformation.h>

#include <cmath>

#include "grid/GridFile.h"

using GxSlotsPtr = std::unique_ptr<const GxSlots>;

GxSlotsPtr setUpNull(const cs_GeodeticTransformObject_& object);
GxSlotsPtr setUpWgs72(const cs_GeodeticTransformObject_& object);
GxSlotsPtr setUpMolodensky(const cs_GeodeticTransformObject_& object);
GxSlotsPtr setUpHelmert(const cs_GeodeticTransformObject_& object);
GxSlotsPtr setUpRegression(const cs_GeodeticTransformObject_& object);
GxSlotsPtr setUpPolynomial(const cs_GeodeticTransformObject_& object);
GxSlotsPtr CS_gxGridInterpSetUp(const cs_GeodeticTransformObject_& object);

void checkWgs72(const cs_GeodeticTransform_& definition, ErrorList& errors);
void checkTranslation(const cs_GeodeticTransform_& definition, ErrorList& errors);
void checkHelmert(const cs_GeodeticTransform_& definition, ErrorList& errors);
void checkPolynomial(const cs_GeodeticTransform_& definition, ErrorList& errors);
void CS_gxGridInterpCheck(const cs_GeodeticTransform_& definition, ErrorList& errors);
// The same check, giving the file whose check made the list's first error, if one did.
void CS_gxGridInterpCheckNaming(const cs_GeodeticTransform_& definition, ErrorList& errors, std::string* firstFile);
void checkIterationLimits(const cs_GeodeticTransform_& definition, ErrorList& errors);

// From one datum to another, by the difference of their own shifts to WGS84.
GxSlotsPtr CS_molodenskyBlockFromDatums(const cs_DatumSetup_& source, const cs_DatumSetup_& target);
GxSlotsPtr CS_sevenParamBlockFromDatums(const cs_DatumSetup_& source, const cs_DatumSetup_& target);

// For shifts that no definition describes.
constexpr IterationLimits kUsualLimits = {1e-6, 1e-9, 8};

inline IterationLimits limitsOf(const cs_GeodeticTransform_& definition) {
    return {definition.errorValue, definition.convergence, definition.maxIterations};
}

inline bool isAccuracy(double metres) { return metres >= 0 && metres < 1000; }
inline bool isNegligible(double metres) { return std::fabs(metres) < 0.001; }
