/*
 * Checks the definitions of horizontal and vertical systems, fills in the values derived from them
 * and writes them to the dictionaries. A check gathers its errors in a list instead of stopping at
 * the first, and passesCheck posts them under the definition's key. Only a definition without
 * errors goes on to have its scales or unit factor computed, as these divide by or copy what was
 * checked. The two kinds of system share their names, so each put refuses a name that the other
 * dictionary knows.
 */
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Angles.h>
#include <terravex/support/Units.h>

#include <cmath>

namespace {

bool isGeographic(const cs_Csdef_& definition) { return equalsNoCase(textOf(definition.projection), "LL"); }

// Gives 0 for a unit that is unknown or of the wrong kind, such as a linear unit on an LL system;
// CS_csDefCheck relies on that.
double unitFactorOf(const cs_Csdef_& definition) {
    return CS_unitFactor(isGeographic(definition) ? UnitType::Angular : UnitType::Linear, textOf(definition.unit));
}

// A range that is not set is valid; one that is set must be in order.
bool isRange(const Box& range) { return !range.isSet() || range.isOrdered(); }

// A false origin beyond the reach of the projection parameters puts every grid point where no number of the engine
// can carry it: 1e308 converts to a text of 309 digits.
bool isFalseOrigin(const cs_Csdef_& definition, const cs_ProjectionRow_* row) {
    constexpr double kLargest = 1e11;
    // Without a row there is nothing to judge by, and CS_csDefCheck has already noted the
    // projection as invalid.
    if (!row || (row->flags & kNoFalseOriginFlag)) return true;
    // A NaN fails these comparisons and is refused too.
    return std::fabs(definition.falseEasting) <= kLargest && std::fabs(definition.falseNorthing) <= kLargest;
}

double equatorialRadiusOf(const cs_Csdef_& definition) {
    constexpr double kClarke1866 = 6378206.4;
    // The datum goes first. The ellipsoid is used when no datum is named or when it cannot be set
    // up, and Clarke 1866 when neither gives a radius.
    if (const auto datum = *definition.datum ? CS_datumSetupByName(textOf(definition.datum)) : nullptr)
        return datum->equatorialRadius;
    const auto ellipsoid = *definition.ellipsoid ? CS_elDictGet(textOf(definition.ellipsoid)) : nullptr;
    return ellipsoid ? ellipsoid->equatorialRadius : kClarke1866;
}

bool isNameFree(int knownElsewhere) {
    // A name known elsewhere clears the last error, so the put returns -1 with Error::None; a
    // negative lookup result also refuses the name, but keeps its error.
    if (knownElsewhere > 0) CS_lastErrorCode = Error::None;
    return knownElsewhere == 0;
}

}  // namespace

ErrorList CS_csDefCheck(const cs_Csdef_& definition, int mode) {
    ErrorList errors;
    const cs_ProjectionRow_* row = findProjection(textOf(definition.projection));
    if (errors.require(row && row->family, Error::InvalidProjectionKey)) {
        row->family->check(definition, row->code, errors);
        // The general parameter check runs only when the family's own check has found nothing, so
        // one bad parameter is not reported by both.
        if (errors.empty()) CS_prjParmCheck(definition, row->code, errors);
    }
    // With a datum given, the ellipsoid is not looked at. The mode bits govern only the dictionary
    // lookups: without them a name has to be present, but need not exist.
    if (*definition.datum) {
        if (mode & kCheckDatum)
            errors.require(CS_dtDictGet(textOf(definition.datum)) != nullptr, Error::InvalidDatumName);
    } else if (*definition.ellipsoid) {
        if (mode & kCheckEllipsoid)
            errors.require(CS_elDictGet(textOf(definition.ellipsoid)) != nullptr, Error::InvalidEllipsoidName);
    } else {
        // Only a non-earth projection may do without both.
        errors.require(row && isNonEarthCode(row->code), Error::NoDatumOrEllipsoid);
    }
    errors.require(unitFactorOf(definition) != 0, Error::InvalidUnit);
    // computeScales ignores the map scale of a geographic system, so any value passes there.
    errors.require(isGeographic(definition) || definition.mapScale >= 1, Error::InvalidMapScale);
    // Zero and negative quadrants are valid, from -4 to 4.
    errors.require(std::abs(definition.quadrant) <= 4, Error::InvalidQuadrant);
    errors.require(isRange(definition.geographicRange), Error::InvalidGeographicRange);
    errors.require(isRange(definition.gridRange), Error::InvalidGridRange);
    errors.require(isFalseOrigin(definition, row), Error::InvalidGridRange);
    return errors;
}

ErrorList CS_vcsDefCheck(const cs_Vcsdef_& definition, int mode) {
    ErrorList errors;
    const std::string_view datum = textOf(definition.datum);
    // An empty name is reported once and not looked up. With an unknown datum type neither lookup
    // below runs, and the type is reported at the end.
    if (errors.require(!datum.empty(), Error::VcsNoDatum) && (mode & kCheckDatum)) {
        if (definition.datumType == kEllipsoidal) errors.require(CS_dtDictGet(datum) != nullptr, Error::VcsDatumName);
        if (definition.datumType == kGravityRelated)
            errors.require(CS_vdtDictGet(datum) != nullptr, Error::VcsDatumName);
    }
    errors.require(CS_linearUnitFactor(textOf(definition.unit)) != 0, Error::VcsUnit);
    errors.require(isRange(definition.range()), Error::VcsRange);
    errors.require(definition.axisDirection >= kAxisUnset && definition.axisDirection <= kAxisDown, Error::VcsAxis);
    errors.require(definition.datumType == kEllipsoidal || definition.datumType == kGravityRelated,
                   Error::VcsDatumType);
    return errors;
}

bool passesCheck(const cs_Csdef_& definition, int mode) {
    const ErrorList errors = CS_csDefCheck(definition, mode);
    errors.post(textOf(definition.key), 4);
    return errors.empty();
}

bool passesCheck(const cs_Vcsdef_& definition, int mode) {
    const ErrorList errors = CS_vcsDefCheck(definition, mode);
    errors.post(textOf(definition.key));
    return errors.empty();
}

// The unit must have passed the check, or its factor of 0 would be a divisor. For a geographic
// system unitScale is the length of one unit along the equator: radius 6378137 and factor 1 give
// about 111319.49. For a grid in meters at map scale 1000, unitScale is 1 and scale is 0.001.
void computeScales(cs_Csdef_& definition, double equatorialRadius) {
    const double factor = unitFactorOf(definition);
    definition.unitScale = isGeographic(definition) ? equatorialRadius * kTwoPi / 360 * factor : factor;
    definition.scale = 1 / (isGeographic(definition) ? factor : factor * definition.mapScale);
}

bool CS_csDefPrepare(cs_Csdef_& definition) {
    if (!passesCheck(definition, kCheckDatum | kCheckEllipsoid)) return false;
    computeScales(definition, equatorialRadiusOf(definition));
    return true;
}

int CS_csDictPut(cs_Csdef_& definition) {
    // The scales are already filled in when the name is tested, so the caller's record can be
    // changed even when the put is refused.
    if (!CS_csDefPrepare(definition) || !isNameFree(CS_vcsNameKnown(textOf(definition.key)))) return -1;
    return Dictionary<cs_Csdef_>::update(definition);
}

int CS_vcsDictPut(cs_Vcsdef_& definition) {
    if (!passesCheck(definition, kCheckDatum) || !isNameFree(CS_csNameKnown(textOf(definition.key)))) return -1;
    // Whatever factor the caller had set is replaced, so that it agrees with the unit's name.
    definition.unitFactor = CS_linearUnitFactor(textOf(definition.unit));
    return Dictionary<cs_Vcsdef_>::update(definition);
}
