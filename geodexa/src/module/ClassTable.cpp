/*
 * Registers the module's public classes with the runtime and takes them out again. Both directions
 * walk one constant table: registerClasses from front to back, unregisterClasses from back to
 * front. A parent is therefore present before its children arrive and until they have gone, which
 * makes the order of the rows part of the behaviour and not just layout.
 */
#include "module/ClassTable.h"

#include <geodexa/HvCategoryDefinition.h>
#include <geodexa/HvCompoundCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvCompoundDatumShift.h>
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvCoordinateReferenceSystemOperation.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvDatumShift.h>
#include <geodexa/HvDefinitionBase.h>
#include <geodexa/HvEllipsoidDefinition.h>
#include <geodexa/HvGeodeticPathDefinition.h>
#include <geodexa/HvGeodeticTransformationAnalytical.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <geodexa/HvGeodeticTransformationInterpolation.h>
#include <geodexa/HvGeodeticTransformationMultipleRegression.h>
#include <geodexa/HvGeodeticTransformationStandalone.h>
#include <geodexa/HvTransformationInfo.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalDatumDefinition.h>

#include <iterator>

namespace Geodexa {
namespace {

// Plain function pointers let classes of different types share one array, which is built at
// compile time.
struct ClassRow {
    void (*rxInit)(HvRxAppNameCallback);
    void (*rxUninit)();
};

// A class that did not declare its own pair could still compile here: the name lookup would find
// its parent's functions, and the row would register the parent a second time.
#define GEODEXA_CLASS(Class) \
    ClassRow { &Class::rxInit, &Class::rxUninit }

// Every public class, parents before their children. A class is added by its one row, in its place.
// clang-format off
constexpr ClassRow kClasses[] = {
    // The dictionary entries.
    GEODEXA_CLASS(HvDefinitionBase),
    GEODEXA_CLASS(HvCategoryDefinition),
    GEODEXA_CLASS(HvCoordinateReferenceSystemDefinition),
    GEODEXA_CLASS(HvVerticalCoordinateReferenceSystemDefinition),
    GEODEXA_CLASS(HvDatumDefinition),
    GEODEXA_CLASS(HvVerticalDatumDefinition),
    GEODEXA_CLASS(HvEllipsoidDefinition),

    // The operations, the transformations and their parameters.
    GEODEXA_CLASS(HvGeodeticPathDefinition),
    GEODEXA_CLASS(HvGeodeticTransformationDefinition),
    GEODEXA_CLASS(HvGeodeticTransformationParameters),
    GEODEXA_CLASS(HvGeodeticTransformationStandalone),
    GEODEXA_CLASS(HvGeodeticTransformationAnalytical),
    GEODEXA_CLASS(HvGeodeticTransformationInterpolation),
    GEODEXA_CLASS(HvGeodeticTransformationMultipleRegression),
    GEODEXA_CLASS(HvCoordinateReferenceSystemOperation),
    GEODEXA_CLASS(HvCoordinateReferenceSystemTransformation),
    GEODEXA_CLASS(HvCompoundCoordinateReferenceSystemTransformation),
    GEODEXA_CLASS(HvGeodeticPathElement),
    GEODEXA_CLASS(HvDatumShift),
    GEODEXA_CLASS(HvCompoundDatumShift),
    GEODEXA_CLASS(HvGridFile),
    GEODEXA_CLASS(HvTransformationInfo),
};
// clang-format on

}  // namespace

void registerClasses() {
    // No class is given an application name callback.
    for (const ClassRow& row : kClasses) row.rxInit(nullptr);
}

void unregisterClasses() {
    // HvTransformationInfo goes first and HvDefinitionBase last, after the definition classes that
    // derive from it. Walking forwards would remove that base while its children were still
    // registered.
    for (auto row = std::rbegin(kClasses); row != std::rend(kClasses); ++row) row->rxUninit();
}

}  // namespace Geodexa
