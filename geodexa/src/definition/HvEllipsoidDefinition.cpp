/*
 * Keeps an ellipsoid record whose two radii are set by callers and whose flattening and
 * eccentricity are derived from them. Each change of a radius recomputes the derived pair, and the
 * great circle calculation then relies on the stored eccentricity. The public class forwards to
 * the implementation through startCall, while its static functions hold the legal ranges and
 * formulas that the implementation itself uses.
 */
#include <terravex/support/Geodesic.h>

#include <cmath>
#include <cstddef>

#include "definition/HvEllipsoidDefinitionImpl.h"

namespace Geodexa {
namespace {

// The group takes six characters, and its terminator the byte behind them.
constexpr std::size_t kGroupArea = sizeof(cs_Eldef_::group) + 1;

}  // namespace

// Serves both radii; the member pointer says which one is written. A radius out of range is
// refused before the record is touched.
HvResult HvEllipsoidDefinitionImpl::setRadius(double cs_Eldef_::*field, double radius) {
    if (!m_record) return eNotInitialized;
    if (!HvEllipsoidDefinition::isLegalRadius(radius))
        return refuse(eInvalidInput, "The radius lies outside the range of an ellipsoid's radii.");
    cs_Eldef_& record = *m_record;
    record.*field = radius;
    // Cleared first, so that values derived from the former radii cannot survive if the new pair
    // turns out not to fit.
    record.flattening = record.eccentricity = 0;
    // Radii arrive one at a time, so the other may still be unset or belong to another ellipsoid.
    // That is no error: the radius is kept and the derived values stay 0 until the pair fits.
    if (HvEllipsoidDefinition::isLegalRadius(record.equatorialRadius) &&
        HvEllipsoidDefinition::isLegalRadius(record.polarRadius)) {
        // For radii 6378137 and 6356752.314, f is about 0.0033528 and the eccentricity about
        // 0.0818192. With 6400000 and 6300000, f is 0.015625, above the limit, so both derived
        // values remain 0.
        const double f = HvEllipsoidDefinition::flatteningRatio(record.equatorialRadius, record.polarRadius);
        if (HvEllipsoidDefinition::isLegalFlatteningRatio(f)) {
            record.flattening = f;
            record.eccentricity = HvEllipsoidDefinition::eccentricity(f);
        }
    }
    return eOk;
}

HvResult HvEllipsoidDefinitionImpl::getGroup(HvString& group) const {
    if (!m_record) return eNotInitialized;
    // Addressed from the start of the record because the area is one byte longer than the group
    // member.
    const char* area = reinterpret_cast<const char*>(m_record.get()) + offsetof(cs_Eldef_, group);
    // strnlen stops after kGroupArea bytes even if no terminator is found.
    group = widened({area, strnlen(area, kGroupArea)});
    return eOk;
}

HvResult HvEllipsoidDefinitionImpl::setGroup(const HvString& group) {
    if (!m_record) return eNotInitialized;
    if (!HvEllipsoidDefinition::isLegalGroup(group)) return refuse(eInvalidInput, kIllegalText);
    const std::string text = narrowed(group);
    char* area = reinterpret_cast<char*>(m_record.get()) + offsetof(cs_Eldef_, group);
    // Clears the whole area, so a shorter group leaves no tail of the former one. It also provides
    // the terminator, since the copy below brings only the characters.
    std::fill(area, area + kGroupArea, '\0');
    std::memcpy(area, text.data(), text.size());
    return eOk;
}

HvResult HvEllipsoidDefinitionImpl::getGreatCircle(double fromLongitude, double fromLatitude, double toLongitude,
                                                   double toLatitude, double& distance, double& azimuth) const {
    if (!m_record) return eNotInitialized;
    // One infinite or NaN coordinate ends the call with distance and azimuth unchanged.
    for (const double value : {fromLongitude, fromLatitude, toLongitude, toLatitude}) {
        if (!std::isfinite(value)) return eNotApplicable;
    }
    // Longitude comes first in both points.
    const double from[2] = {fromLongitude, fromLatitude}, to[2] = {toLongitude, toLatitude};
    const double e = m_record->eccentricity;
    // The function takes the square of the eccentricity, returns the azimuth and delivers the
    // distance through its last argument. If setRadius has left the eccentricity at 0, the square
    // is 0 too, which describes a sphere with the equatorial radius.
    azimuth = CS_geodesicInverse(m_record->equatorialRadius, e * e, from, to, distance);
    return eOk;
}

HVRX_DEFINE_MEMBERS(HvEllipsoidDefinition, HvDefinitionBase, HvEllipsoidDefinition);

HvEllipsoidDefinition::HvEllipsoidDefinition() : HvDefinitionBase(new HvEllipsoidDefinitionImpl(this)) {}

namespace {

HvEllipsoidDefinitionImpl& impl(const HvEllipsoidDefinition* definition) {
    return startCall(HvEllipsoidDefinitionImpl::getImpl(definition));
}

}  // namespace

HvResult HvEllipsoidDefinition::getEquatorialRadius(double& radius) const {
    return impl(this).getEquatorialRadius(radius);
}
HvResult HvEllipsoidDefinition::setEquatorialRadius(double radius) { return impl(this).setEquatorialRadius(radius); }
HvResult HvEllipsoidDefinition::getPolarRadius(double& radius) const { return impl(this).getPolarRadius(radius); }
HvResult HvEllipsoidDefinition::setPolarRadius(double radius) { return impl(this).setPolarRadius(radius); }
// Flattening and eccentricity have no setters; they change only along with a radius.
HvResult HvEllipsoidDefinition::getFlatteningRatio(double& flattening) const {
    return impl(this).getFlatteningRatio(flattening);
}
HvResult HvEllipsoidDefinition::getEccentricity(double& eccentricity) const {
    return impl(this).getEccentricity(eccentricity);
}
HvResult HvEllipsoidDefinition::getGroup(HvString& group) const { return impl(this).getGroup(group); }
HvResult HvEllipsoidDefinition::setGroup(const HvString& group) { return impl(this).setGroup(group); }
HvResult HvEllipsoidDefinition::getEpsgCode(short& code) const { return impl(this).getEpsgCode(code); }
HvResult HvEllipsoidDefinition::setEpsgCode(short code) { return impl(this).setEpsgCode(code); }
HvResult HvEllipsoidDefinition::getGreatCircle(double fromLongitude, double fromLatitude, double toLongitude,
                                               double toLatitude, double& distance, double& azimuth) const {
    return impl(this).getGreatCircle(fromLongitude, fromLatitude, toLongitude, toLatitude, distance, azimuth);
}

// Both ends are included. NaN fails the comparisons and so is not legal.
bool HvEllipsoidDefinition::isLegalRadius(double radius) { return radius >= 6'000'000.0 && radius <= 7'000'000.0; }
// Zero, a sphere, is legal; a polar radius longer than the equatorial one gives a negative ratio
// and is not.
bool HvEllipsoidDefinition::isLegalFlatteningRatio(double flattening) {
    return flattening >= 0.0 && flattening <= 0.004;
}
// An equatorial radius of 0 makes the ratio infinite or NaN, and the range test turns down both.
bool HvEllipsoidDefinition::isLegalFlatteningRatio(double equatorialRadius, double polarRadius) {
    return isLegalFlatteningRatio(flatteningRatio(equatorialRadius, polarRadius));
}
double HvEllipsoidDefinition::flatteningRatio(double equatorialRadius, double polarRadius) {
    return 1.0 - polarRadius / equatorialRadius;
}
// The inverse of eccentricity(): 0.0818192 gives back about 0.0033528. Beyond an eccentricity of 1
// the root is NaN.
double HvEllipsoidDefinition::flatteningRatio(double eccentricity) {
    return 1.0 - std::sqrt(1.0 - eccentricity * eccentricity);
}
// From e² = 2f - f². The root is real for f from 0 to 2, which covers the legal range that
// setRadius checks beforehand.
double HvEllipsoidDefinition::eccentricity(double flattening) {
    return std::sqrt(2.0 * flattening - flattening * flattening);
}

HvResult HvEllipsoidDefinition::load(const HvString& code, HvSmartPtr<HvEllipsoidDefinition>& definition) {
    return HvEllipsoidDefinitionImpl::load(code, definition);
}
HvResult HvEllipsoidDefinition::loadAll(HvArray<HvSmartPtr<HvEllipsoidDefinition>>& definitions) {
    return HvEllipsoidDefinitionImpl::loadAll(definitions);
}

bool HvEllipsoidDefinition::isLegalCode(const HvString& code) { return fitsNonEmpty<kKeySize>(code); }
bool HvEllipsoidDefinition::isLegalDescription(const HvString& text) {
    return fits<sizeof(cs_Eldef_::description)>(text);
}
bool HvEllipsoidDefinition::isLegalSource(const HvString& text) { return fits<sizeof(cs_Eldef_::source)>(text); }
// The size given to fits includes the terminator, so the area of seven bytes admits six
// characters; the size of the member alone would admit only five.
bool HvEllipsoidDefinition::isLegalGroup(const HvString& group) { return fits<kGroupArea>(group); }

}  // namespace Geodexa
