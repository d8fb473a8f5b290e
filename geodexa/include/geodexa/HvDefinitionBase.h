// The base of every dictionary entry: coordinate systems, datums, ellipsoids, geodetic paths and transformations,
// vertical systems and datums, and categories.
//
// An object holds a copy of one entry of the engine's dictionaries, or none (then every member that needs it gives
// eNotInitialized, 255). Setters change only that copy; update writes it to the user dictionary and remove deletes the
// entry of its code, each as one step under the engine lock. An object is not synchronised: one thread at a time.
#pragma once

#include <geodexa/Export.h>
#include <root/HvArray.h>
#include <root/HvError.h>
#include <root/HvRxObject.h>

#include <memory>

namespace Geodexa {

// The kind of entry, a fixed number per class.
enum DefinitionType : std::int32_t {
    kEllipsoidDefinition = 1,
    kDatumDefinition = 2,
    kCoordinateReferenceSystemDefinition = 3,
    kGeodeticTransformationDefinition = 4,
    kGeodeticPathDefinition = 5,
    kCategoryDefinition = 6,
    kVerticalCoordinateReferenceSystemDefinition = 7,
    kVerticalDatumDefinition = 8,
};

class HvDefinitionBaseImpl;

class GEODEXA_EXPORT HvDefinitionBase : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvDefinitionBase);
    ~HvDefinitionBase() override;

    // Makes an empty entry (all zeros) when there is none; with `reset`, empties the one held and drops what is
    // attached to it. Without `reset` a held entry stays as it is.
    void initialize(bool reset = false);

    // Stores the entry: eOk, or the engine's refusal (eProtected 99, eInvalidInput 5 for a bad key, eNotApplicable 4
    // for a definition that fails its check or a dictionary that cannot be written). On failure nothing changes.
    HvResult update();

    // Deletes the dictionary entry of this code. The object keeps its copy.
    HvResult remove();

    DefinitionType getDefinitionType() const;

    // eNotApplicable when the code is empty. setCode gives eInvalidInput unless the code is legal for the class.
    HvResult getCode(HvString& code) const;
    HvResult setCode(const HvString& code);

    // Texts may be empty. A class without them gives eNotApplicable.
    HvResult getDescription(HvString& description) const;
    HvResult setDescription(const HvString& description);
    HvResult getSource(HvString& source) const;
    HvResult setSource(const HvString& source);

    // A distribution entry (stamp 1) is protected; entries that the engine stamped with a day number are not.
    HvResult isProtected(bool& isProtected) const;
    HvResult setProtected(bool isProtected);

    // Copies another object of the same class: its entry, and clones of what is attached to it. Throws HvError
    // eNotApplicable for an object of another class.
    void copyFrom(const HvRxObject* other) override;

protected:
    // Takes the implementation, which is deleted with the object.
    explicit HvDefinitionBase(HvDefinitionBaseImpl* impl);

private:
    friend class HvDefinitionBaseImpl;
    std::unique_ptr<HvDefinitionBaseImpl> m_impl;
};

}  // namespace Geodexa
