// Converts points from one coordinate reference system to another: through the source system's inverse projection to
// longitude and latitude, through the datum shift between the two datums, and through the target system's forward
// projection.
//
// A point is x then y in the units and axis order of its system (for a geographic system, longitude then latitude in
// its angular unit), and z a height in the system's linear unit (a geographic system's heights are in metres). The
// measure m of transformM is a length in the source system's unit; it comes back in the target system's unit.
//
// A loaded transformation is never changed: any number of threads may transform through one at the same time.
//
// Results of the transforms:
//   eOk             converted;
//   eOutsideDomain  converted, but a projection reported the point outside its useful range or its domain, or no grid
//                   of the datum shift covered it (a grid's fallback still gives eOk);
//   eNotApplicable  a step of the datum shift failed;
//   eInvalidInput   x, y, z or m is not finite: nothing changes;
//   eNotInitialized the object was not loaded, or a unit scale cannot convert m.
// On eOutsideDomain and eNotApplicable the point holds what the steps produced.
#pragma once

#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvDatumShift.h>
#include <geodexa/HvTransformationInfo.h>

namespace Geodexa {

class HvCoordinateReferenceSystemTransformationImpl;

class GEODEXA_EXPORT HvCoordinateReferenceSystemTransformation : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvCoordinateReferenceSystemTransformation);
    ~HvCoordinateReferenceSystemTransformation() override;

    // Between two systems of the dictionaries, or two definitions (which are copied). Without information the engine
    // chooses the datum shift; with it, the path or transformation that it names is used. `transformation` stays empty
    // on failure: eNotInitialized for a definition without an entry; eNotApplicable for a code that does not load, a
    // null definition, a system that cannot be set up, or datums that cannot be joined; eKeyNotFound for a named path
    // or transformation that does not exist.
    static HvResult load(const HvString& sourceCode, const HvString& targetCode,
                         HvSmartPtr<HvCoordinateReferenceSystemTransformation>& transformation,
                         const HvTransformationInfo* info = nullptr);
    static HvResult load(const HvCoordinateReferenceSystemDefinition* source,
                         const HvCoordinateReferenceSystemDefinition* target,
                         HvSmartPtr<HvCoordinateReferenceSystemTransformation>& transformation,
                         const HvTransformationInfo* info = nullptr);

    // In place. The two-dimensional forms leave heights alone; the three-dimensional ones carry the ellipsoidal height
    // through the datum shift.
    HvResult transform(double& x, double& y) const;
    HvResult transform(double& x, double& y, double& z) const;
    HvResult transformM(double& x, double& y, double& m) const;
    HvResult transformM(double& x, double& y, double& z, double& m) const;

    // Copies: editing them changes nothing here.
    HvResult getSource(HvSmartPtr<HvCoordinateReferenceSystemDefinition>& source) const;
    HvResult getTarget(HvSmartPtr<HvCoordinateReferenceSystemDefinition>& target) const;

    // A new datum shift between the two datums, as the engine chooses it, also for a transformation that was loaded
    // with information.
    HvResult getDatumShift(HvSmartPtr<HvDatumShift>& shift) const;

    // What the transformation's own datum shift follows: the stored path, else each geodetic transformation in turn;
    // nothing when the two datums are one. A transformation that a datum's own parameters make is named after its two
    // datums and is in no dictionary. Each transformation named is the one chosen for the whole area where the two
    // systems are used: a point inside the area of a more accurate one between the same datums takes that one, which
    // getRegionalTransformationInfo names.
    HvResult getTransformationInfo(HvArray<HvSmartPtr<HvTransformationInfo>>& used) const;

    // The same for the point x, y of the source system: the transformations that it takes.
    HvResult getTransformationInfo(double x, double y, HvArray<HvSmartPtr<HvTransformationInfo>>& used) const;

    // The more accurate transformations that a point inside their areas takes in the place of one that
    // getTransformationInfo names, the most accurate first. Empty when every point takes those.
    HvResult getRegionalTransformationInfo(HvArray<HvSmartPtr<HvTransformationInfo>>& regional) const;

    // The transformations that the engine would have taken before the one used but could not set up, and for each the
    // reason, which names the grid file that was not found. Empty when its first choice was used.
    HvResult getPassedOver(HvArray<HvSmartPtr<HvTransformationInfo>>& transformations,
                           HvArray<HvString>& reasons) const;

protected:
    HvCoordinateReferenceSystemTransformation();

private:
    friend class HvCoordinateReferenceSystemTransformationImpl;
    std::unique_ptr<HvCoordinateReferenceSystemTransformationImpl> m_impl;
};

using HvCoordinateReferenceSystemTransformationPtr = HvSmartPtr<HvCoordinateReferenceSystemTransformation>;

}  // namespace Geodexa
