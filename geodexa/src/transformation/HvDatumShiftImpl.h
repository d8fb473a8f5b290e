#pragma once

#include <geodexa/HvDatumShift.h>
#include <terravex/datum/DatumConversion.h>

namespace Geodexa {

class HvTransformationInfo;

// Holds one engine datum conversion for life. What a conversion needs is decided when it is set: whether it does
// nothing, and whether it may run without the engine lock.
class HvDatumShiftImpl {
public:
    explicit HvDatumShiftImpl(HvDatumShift* owner) : m_owner(owner) {}
    virtual ~HvDatumShiftImpl();

    HvDatumShift* owner() const { return m_owner; }

    static HvDatumShiftImpl* getImpl(const HvDatumShift* shift) { return shift ? shift->m_impl.get() : nullptr; }

    // Between the datums of two set-ups: the engine's choice without information, else the path or transformation
    // that it names. `shift` is set only on success. Takes the engine lock.
    static HvResult create(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target,
                           const HvTransformationInfo* info, HvSmartPtr<HvDatumShift>& shift);

    static HvResult load(const HvString& sourceDatum, const HvString& targetDatum, HvSmartPtr<HvDatumShift>& shift);

    // A new datum shift that holds the conversion. Takes the engine lock.
    static HvSmartPtr<HvDatumShift> holding(DatumConversionPtr conversion);

    bool isNullTransformation() const { return m_isNull; }

    // In place; the engine's ShiftStatus. A null transformation gives kShifted and leaves the point. Takes the engine
    // lock unless the caller holds it or every step may run without it.
    int shift(double point[3], bool is3D, bool callerHoldsLock) const;

    // The same as a result: kShiftFailed gives eNotApplicable, the two warnings eOutsideDomain.
    HvResult convertPoint(double& longitude, double& latitude, double& height, bool is3D, bool callerHoldsLock) const;

    HvResult getCount(std::uint32_t& count) const;
    HvResult getAt(std::uint32_t index, bool& inversed, HvSmartPtr<HvGeodeticTransformationDefinition>& step) const;
    HvResult getPath(HvSmartPtr<HvGeodeticPathDefinition>& path) const;

    // The stored path that the conversion follows, else each of its transformations in turn, as chosen for the whole
    // area.
    HvResult getUsed(HvArray<HvSmartPtr<HvTransformationInfo>>& used) const;
    // The same for the point, longitude and latitude on the source datum. Takes the engine lock unless the caller
    // holds it or every step may run without it.
    HvResult getUsedAt(const double point[3], HvArray<HvSmartPtr<HvTransformationInfo>>& used,
                       bool callerHoldsLock) const;
    // The transformations that points inside their areas take in the place of those chosen for the whole area.
    HvResult getRegional(HvArray<HvSmartPtr<HvTransformationInfo>>& regional) const;
    // The more accurate transformations that could not be set up, each with the engine's reason.
    HvResult getPassedOver(HvArray<HvSmartPtr<HvTransformationInfo>>& transformations,
                           HvArray<HvString>& reasons) const;

private:
    void setConversion(DatumConversionPtr conversion);
    HvResult buildPath(HvSmartPtr<HvGeodeticPathDefinition>& path) const;

    HvDatumShift* m_owner;
    DatumConversionPtr m_conversion;
    bool m_isNull = true;
    bool m_isReentrant = false;
    mutable HvSmartPtr<HvGeodeticPathDefinition> m_path;
};

}  // namespace Geodexa
