/*
 * Translates between the fixed-size record of a geodetic path and its public object: the step
 * array becomes a list of element objects and back, and the reversible number becomes a bool.
 * Public members fetch the implementation through implOf, which passes it through startCall, and
 * then forward to it. The list methods return eNotInitialized while no record is held, and a list
 * that is refused leaves the record as it was.
 */
#include <algorithm>

#include "definition/HvGeodeticPathDefinitionImpl.h"
#include "parameters/HvGeodeticPathElementImpl.h"

namespace Geodexa {

// The public limit and the one used here are declared apart. If they drifted, callers would be
// promised a length that setPathElements refuses, so the build stops instead.
static_assert(HvGeodeticPathDefinition::kMaxElements == kMaxSteps);

HvResult HvGeodeticPathDefinitionImpl::getIsReversible(bool& reversible) const {
    if (!m_record) return eNotInitialized;
    // Any non-zero value reads as true, although the setter writes only 1 or 0.
    reversible = m_record->reversible != 0;
    return eOk;
}

HvResult HvGeodeticPathDefinitionImpl::setIsReversible(bool reversible) {
    return setValue(&Record::reversible, static_cast<std::int16_t>(reversible ? 1 : 0));
}

HvResult HvGeodeticPathDefinitionImpl::getPathElements(HvArray<HvSmartPtr<HvGeodeticPathElement>>& elements) const {
    if (!m_record) return eNotInitialized;
    // The stored count is not relied on as an array bound. A count of -1 gives an empty list, and
    // a count of 12 with a limit of eight reads eight steps, so the loop stays inside the array.
    const int count = std::clamp<int>(m_record->elementCount, 0, kMaxSteps);
    // Clearing waits until the record is known to exist, so the caller's list is untouched when
    // eNotInitialized is returned.
    elements.clear();
    elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        HvSmartPtr<HvGeodeticPathElement> element = HvGeodeticPathElement::createObject();
        HvGeodeticPathElementImpl::getImpl(element)->loadFromRecord(m_record->elements[i]);
        elements.append(std::move(element));
    }
    return eOk;
}

// The entries behind the new count keep their bytes; nothing reads them while the count excludes them.
HvResult HvGeodeticPathDefinitionImpl::setPathElements(const HvArray<HvSmartPtr<HvGeodeticPathElement>>& elements) {
    if (!m_record) return eNotInitialized;
    // An empty list passes both checks and stores a count of zero. The refusals all come before
    // the first write.
    if (elements.size() > kMaxSteps) return refuse(eInvalidInput, "A path holds more steps than its record takes.");
    // The entire list is searched for null first, because the loop below dereferences each element
    // and a null found halfway would leave a path that is half old and half new.
    if (std::ranges::any_of(elements, [](const auto& element) { return !element; }))
        return refuse(eInvalidInput, "A step of the path is missing.");
    // The size is at most kMaxSteps by now, so it fits the 16-bit count.
    m_record->elementCount = static_cast<std::int16_t>(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        HvGeodeticPathElementImpl::getImpl(elements[i])->storeToRecord(m_record->elements[i]);
    }
    return eOk;
}

HVRX_DEFINE_MEMBERS(HvGeodeticPathDefinition, HvDefinitionBase, HvGeodeticPathDefinition);

// The implementation receives the address of an object still under construction, so its
// constructor may keep the pointer but must not call through it.
HvGeodeticPathDefinition::HvGeodeticPathDefinition() : HvDefinitionBase(new HvGeodeticPathDefinitionImpl(this)) {}

namespace {
// Takes a const pointer but returns a mutable implementation, which lets the const getters and the
// setters share it.
HvGeodeticPathDefinitionImpl& implOf(const HvGeodeticPathDefinition* definition) {
    return startCall(HvGeodeticPathDefinitionImpl::getImpl(definition));
}
}  // namespace

// Loading needs no existing object, so it calls the static functions of the implementation
// directly and does not go through implOf.
HvResult HvGeodeticPathDefinition::load(const HvString& code, HvSmartPtr<HvGeodeticPathDefinition>& out) {
    return HvGeodeticPathDefinitionImpl::load(code, out);
}
HvResult HvGeodeticPathDefinition::loadAll(HvArray<HvSmartPtr<HvGeodeticPathDefinition>>& out) {
    return HvGeodeticPathDefinitionImpl::loadAll(out);
}

// The limits come from the sizes of the record's own fields, so they follow when a field is
// resized. Only the code must also be non-empty, as it is the key.
bool HvGeodeticPathDefinition::isLegalCode(const HvString& code) {
    return fitsNonEmpty<sizeof cs_GeodeticPath_::key>(code);
}
bool HvGeodeticPathDefinition::isLegalDescription(const HvString& description) {
    return fits<sizeof cs_GeodeticPath_::description>(description);
}
bool HvGeodeticPathDefinition::isLegalSource(const HvString& source) {
    return fits<sizeof cs_GeodeticPath_::source>(source);
}
bool HvGeodeticPathDefinition::isLegalGroup(const HvString& group) {
    return fits<sizeof cs_GeodeticPath_::group>(group);
}

// clang-format off
HvResult HvGeodeticPathDefinition::getSourceDatum(HvString& datum) const { return implOf(this).getSourceDatum(datum); }
HvResult HvGeodeticPathDefinition::setSourceDatum(const HvString& datum) { return implOf(this).setSourceDatum(datum); }
HvResult HvGeodeticPathDefinition::getTargetDatum(HvString& datum) const { return implOf(this).getTargetDatum(datum); }
HvResult HvGeodeticPathDefinition::setTargetDatum(const HvString& datum) { return implOf(this).setTargetDatum(datum); }
HvResult HvGeodeticPathDefinition::getIsReversible(bool& reversible) const { return implOf(this).getIsReversible(reversible); }
HvResult HvGeodeticPathDefinition::setIsReversible(bool reversible) { return implOf(this).setIsReversible(reversible); }
HvResult HvGeodeticPathDefinition::getPathElements(HvArray<HvSmartPtr<HvGeodeticPathElement>>& elements) const { return implOf(this).getPathElements(elements); }
HvResult HvGeodeticPathDefinition::setPathElements(const HvArray<HvSmartPtr<HvGeodeticPathElement>>& elements) { return implOf(this).setPathElements(elements); }
HvResult HvGeodeticPathDefinition::getGroup(HvString& group) const { return implOf(this).getGroup(group); }
HvResult HvGeodeticPathDefinition::setGroup(const HvString& group) { return implOf(this).setGroup(group); }
HvResult HvGeodeticPathDefinition::getAccuracy(double& metres) const { return implOf(this).getAccuracy(metres); }
HvResult HvGeodeticPathDefinition::setAccuracy(double metres) { return implOf(this).setAccuracy(metres); }
HvResult HvGeodeticPathDefinition::getEpsgCode(short& code) const { return implOf(this).getEpsgCode(code); }
HvResult HvGeodeticPathDefinition::setEpsgCode(short code) { return implOf(this).setEpsgCode(code); }
HvResult HvGeodeticPathDefinition::getEpsgVariant(short& variant) const { return implOf(this).getEpsgVariant(variant); }
HvResult HvGeodeticPathDefinition::setEpsgVariant(short variant) { return implOf(this).setEpsgVariant(variant); }
// clang-format on

}  // namespace Geodexa
