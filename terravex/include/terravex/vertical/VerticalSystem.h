// A vertical coordinate system, set up for conversion.
#pragma once

#include <terravex/projection/CoordsysSetup.h>
#include <terravex/support/Text.h>

#include <memory>
#include <string_view>

struct cs_VcsSetUp_ {
    cs_Vcsdef_ definition;         // with its unit factor computed
    cs_Vdtdef_ verticalDatum;      // for gravity-related heights, else all zero
    cs_DatumSetup_ geodeticDatum;  // for ellipsoidal heights, else all zero

    bool isEllipsoidal() const { return definition.datumType == kEllipsoidal; }
    std::string_view datumKey() const { return textOf(isEllipsoidal() ? geodeticDatum.key : verticalDatum.key); }
};
using VcsSetUpPtr = std::unique_ptr<cs_VcsSetUp_>;

// Null, with an error posted, on failure.
VcsSetUpPtr CS_vcsSetUp(const cs_Vcsdef_& definition);
VcsSetUpPtr CS_vcsSetUpByName(std::string_view name);

// Between the system's unit and direction, and metres upwards.
inline void CS_vcsHeightToMeters(const cs_VcsSetUp_& system, double& height) {
    height = (system.definition.axisDirection == kAxisDown ? -height : height) * system.definition.unitFactor;
}
inline void CS_vcsHeightFromMeters(const cs_VcsSetUp_& system, double& height) {
    height = (system.definition.axisDirection == kAxisDown ? -height : height) / system.definition.unitFactor;
}
