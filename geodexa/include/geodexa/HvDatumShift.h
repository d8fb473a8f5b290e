// The conversion of geographic coordinates from one geodetic datum to another: a chain of at most eight stored
// geodetic transformations, each run forward or inversely.
//
// Points are longitude and latitude in degrees and an ellipsoidal height in metres, on the source datum before and on
// the target datum after a conversion. A loaded datum shift is never changed, so threads may convert through one at
// the same time; getPath fills a cache, and must not run on two threads for one object at once. One from createObject
// holds no conversion: it converts nothing, with eOk, and getCount, getAt and getPath give eNotInitialized.
#pragma once

#include <geodexa/HvGeodeticPathDefinition.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>

#include <cstdint>

namespace Geodexa {

class HvDatumDefinition;
class HvDatumShiftImpl;

class GEODEXA_EXPORT HvDatumShift : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvDatumShift);
    ~HvDatumShift() override;

    // Between two datums of the dictionaries, as the engine chooses: a stored path, a transformation, a way through
    // WGS84. eNotApplicable for an empty code, a null definition or datums that cannot be joined; eKeyNotFound for an
    // unknown target, or a code too long for a key. Both datums are read before either is tested, and the target's
    // read is the one that reports: an unknown source beside a known target gives eNotApplicable, and getEngineMessage
    // the source's reason.
    static HvResult load(const HvString& sourceDatum, const HvString& targetDatum, HvSmartPtr<HvDatumShift>& shift);
    static HvResult load(const HvDatumDefinition* source, const HvDatumDefinition* target,
                         HvSmartPtr<HvDatumShift>& shift);

    // Of one transformation as the dictionaries store it, forward or inversely. eInvalidInput for null,
    // eNotInitialized for a definition without an entry, eNotApplicable for an inverse that it does not support,
    // eKeyNotFound for one that was never stored.
    static HvResult getDatumShift(const HvGeodeticTransformationDefinition* transformation, bool inverse,
                                  HvSmartPtr<HvDatumShift>& shift);

    // In place. eOk; eOutsideDomain when a grid does not cover the point, which then comes back from the fallback or
    // unchanged; eNotApplicable when a step fails, the point unchanged; eInvalidInput for input that is not finite,
    // which changes nothing. A datum shift that converts nothing returns eOk and the point as it is.
    HvResult convert(double& longitude, double& latitude) const;
    HvResult convert3D(double& longitude, double& latitude, double& height) const;

    // Converting changes nothing: there is no step, or only one of the null method.
    bool isNullTransformation() const;

    // The number of steps, 0 to 8.
    HvResult getCount(std::uint32_t& count) const;

    // A step's transformation, as a detached copy, and whether it runs inversely. eInvalidIndex from getCount on.
    HvResult getAt(std::uint32_t index, bool& inversed, HvSmartPtr<HvGeodeticTransformationDefinition>& step) const;

    // The stored path that the shift follows; else a new one made of its steps, described as "Auto-generated geodetic
    // path", which runs from the first step's source datum to the last one's target. A clone each time. Fails with the
    // load of the path, or of a step's transformation, which a datum's own legacy shift does not have.
    HvResult getPath(HvSmartPtr<HvGeodeticPathDefinition>& path) const;

protected:
    HvDatumShift();

private:
    friend class HvDatumShiftImpl;
    std::unique_ptr<HvDatumShiftImpl> m_impl;
};

using HvDatumShiftPtr = HvSmartPtr<HvDatumShift>;

}  // namespace Geodexa
