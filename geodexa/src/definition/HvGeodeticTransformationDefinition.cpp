/*
 * Translates between an engine transformation record and the public parameter objects, with the
 * record's method number as the key. familyOf maps that number to a family,
 * getTransformationDefType reports the family's type, and getParameters uses the type to choose
 * which parameter class to build. setParameters runs the other way: the concrete class it is given
 * decides what is written to the method block and which method is set. Beside this stand an
 * explanation for EPSG names that were not found, and public members that reach the held record
 * through implOf.
 */
#include <common/Ascii.h>
#include <common/NumberText.h>
#include <root/HvAssert.h>
#include <terravex/dictionary/EpsgNumbers.h>

#include <algorithm>

#include "definition/HvGeodeticTransformationDefinitionImpl.h"
#include "parameters/HvGeodeticTransformationParametersImpl.h"

namespace Geodexa {

namespace {

// An inclusive range of method numbers that share one definition type. Ranges must not overlap,
// since the search takes the first row that matches.
struct MethodFamily {
    GxMethod first, last;
    TransformationDefType type;
    bool expected;  // the others are grid methods of the engine that no definition should carry
};

// The engine's grid methods beside its one grid interpolation, which it reserves for itself; 0x3003 is none.
constexpr GxMethod gridMethod(std::uint16_t code) { return static_cast<GxMethod>(code); }

// Membership goes by numeric value, so an enumerator added between the first and last of a row
// joins that family without a change here, while one outside all rows gets no type. For example,
// 0x3005 falls in the row from 0x3004 to 0x3008 and counts as interpolation, but is marked as not
// expected.
constexpr MethodFamily kFamilies[] = {
    {GxMethod::Null, GxMethod::Wgs72, kStandaloneTransformation, true},
    {GxMethod::ThreeParameter, GxMethod::MolodenskyBadekas, kAnalyticalTransformation, true},
    {GxMethod::GridInterpolation, GxMethod::GridInterpolation, kInterpolationTransformation, true},
    {gridMethod(0x3001), gridMethod(0x3002), kInterpolationTransformation, false},
    {gridMethod(0x3004), gridMethod(0x3008), kInterpolationTransformation, false},
    {GxMethod::MultipleRegression, GxMethod::Polynomial, kMultipleRegressionTransformation, true},
};

// Returns a pointer into the static table, which the caller does not own and which stays valid
// while the program runs. Null means that the method belongs to no family.
const MethodFamily* familyOf(GxMethod method) {
    const auto* family =
        std::ranges::find_if(kFamilies, [&](const MethodFamily& f) { return method >= f.first && method <= f.last; });
    return family == std::end(kFamilies) ? nullptr : family;
}

// Creates a parameter object of the concrete class, fills it through its implementation and
// returns it as the common base type. The arguments go on to loadFromRecord unchanged, so each
// family can take just what it needs: the method, the block or both.
template <class Parameters, class Impl, class... Arguments>
HvSmartPtr<HvGeodeticTransformationParameters> filled(Arguments&&... arguments) {
    HvSmartPtr<Parameters> parameters = Parameters::createObject();
    Impl::getImpl(parameters)->loadFromRecord(std::forward<Arguments>(arguments)...);
    return parameters;
}

}  // namespace

// Only the whole form "EPSG:n" is the registry's number: digits alone, or "EPSG:1066.5", are keys like any other.
std::optional<std::string> GeodeticTransformationTraits::whyNotFound(std::string_view name) {
    constexpr std::string_view kPrefix = "EPSG:";
    // Nine digits reach 999999999 at most, below the 2147483647 that a signed 32-bit number holds,
    // so the conversion further down cannot overflow.
    constexpr std::size_t kMostDigits = 9;
    // The size test turns away a bare "EPSG:", which would otherwise pass the digit test with no
    // digits at all. Case is ignored, so "epsg:1066" goes on: its nine characters exceed the five
    // of the prefix and leave "1066".
    if (name.size() <= kPrefix.size() || !common::equalsNoCase(name.substr(0, kPrefix.size()), kPrefix)) return {};
    const std::string_view digits = name.substr(kPrefix.size());
    // A sign or a space fails the digit test too, so the value is never negative and the cast to
    // unsigned keeps it.
    if (digits.size() > kMostDigits || !std::ranges::all_of(digits, [](char c) { return common::isDigit(c); }))
        return {};
    // EPSG numbers are unique only within one kind of object, so the search is limited to
    // transformations; the same number may belong to something else.
    return CS_leftOutOfDictionaries(static_cast<std::uint32_t>(common::int32Prefix(digits).value), {"transformation"});
}

HvResult HvGeodeticTransformationDefinitionImpl::getInverseSupported(bool& supported) const {
    if (!m_record) return eNotInitialized;
    supported = m_record->inverseSupported != 0;
    return eOk;
}

HvResult HvGeodeticTransformationDefinitionImpl::setInverseSupported(bool supported) {
    // The record keeps the flag as 1 or 0, while the getter accepts any non-zero value as true.
    return setValue(&Record::inverseSupported, static_cast<std::int16_t>(supported ? 1 : 0));
}

HvResult HvGeodeticTransformationDefinitionImpl::getTransformationDefType(TransformationDefType& type) const {
    if (!m_record) return eNotInitialized;
    const MethodFamily* family = familyOf(m_record->method);
    // The type is assigned before the failure is returned, so a caller that reads it after
    // eNotApplicable finds kNoTransformationDefType and not an old value.
    type = family ? family->type : kNoTransformationDefType;
    if (!family) return eNotApplicable;
#ifdef GEODEXA_DEBUG_ASSERTIONS
    // This check exists only when GEODEXA_DEBUG_ASSERTIONS is defined. Without it, a method marked
    // as not expected passes as interpolation and the call returns eOk.
    if (!family->expected) {
        HvAssert(
            "HvGeodeticTransformationDefinition: not expected entry, mapped to the interpolation transformation type",
            __FILE_NAME__, __LINE__);
    }
#endif
    return eOk;
}

HvResult HvGeodeticTransformationDefinitionImpl::getParameters(
    HvSmartPtr<HvGeodeticTransformationParameters>& parameters) const {
    TransformationDefType type;
    // This call also tests for a held record, which is what makes the dereference below valid. A
    // method without a family ends here too, and the caller's pointer is then left as it was.
    if (const HvResult result = getTransformationDefType(type); result != eOk) return result;
    const Record& record = *m_record;
    switch (type) {
        // Nothing is read from the block for this family; the method number is all that the object
        // receives.
        case kStandaloneTransformation:
            parameters =
                filled<HvGeodeticTransformationStandalone, HvGeodeticTransformationStandaloneImpl>(record.method);
            break;
        case kAnalyticalTransformation:
            parameters = filled<HvGeodeticTransformationAnalytical, HvGeodeticTransformationAnalyticalImpl>(
                record.block, record.method);
            break;
        // The method is not handed over, so a record with 0x3001 or 0x3004 yields the same kind of
        // object as one with GridInterpolation. Storing that object again through setParameters
        // changes the method to GridInterpolation.
        case kInterpolationTransformation:
            parameters =
                filled<HvGeodeticTransformationInterpolation, HvGeodeticTransformationInterpolationImpl>(record.block);
            break;
        // Only multiple regression can arrive here, because kFamilies uses four types and the
        // other three have cases above. A fifth type in that table would need its own case, or it
        // would be read as a regression.
        default:
            parameters =
                filled<HvGeodeticTransformationMultipleRegression, HvGeodeticTransformationMultipleRegressionImpl>(
                    record.block, record.method);
            break;
    }
    return eOk;
}

// Finds the concrete class by trying one cast after another, then writes that class's values into
// the held record. The method is replaced in each accepted case, so the definition's type may
// change with the call.
HvResult HvGeodeticTransformationDefinitionImpl::setParameters(const HvGeodeticTransformationParameters* parameters) {
    if (!m_record) return eNotInitialized;
    if (!parameters) return refuse(eInvalidInput, "No parameters were given.");
    Record& record = *m_record;
    // Only the method changes here. The block keeps the values of the earlier method, and
    // getParameters does not read them while the method is a standalone one.
    if (const auto standalone = HvGeodeticTransformationStandalone::cast(parameters)) {
        record.method = static_cast<GxMethod>(standalone->getMethodCode());
    } else if (const auto analytical = HvGeodeticTransformationAnalytical::cast(parameters)) {
        const auto* impl = HvGeodeticTransformationAnalyticalImpl::getImpl(analytical);
        // Block and method must be stored as a pair: getParameters decides from the method alone
        // how the block is to be read, so new values under an old method would be misread.
        impl->storeToRecord(record.block);
        record.method = static_cast<GxMethod>(impl->m_method);
    } else if (const auto interpolation = HvGeodeticTransformationInterpolation::cast(parameters)) {
        HvGeodeticTransformationInterpolationImpl::getImpl(interpolation)->storeToRecord(record.block);
        // Interpolation objects are stored under this single method, whichever grid method the
        // record had before.
        record.method = GxMethod::GridInterpolation;
    } else if (const auto regression = HvGeodeticTransformationMultipleRegression::cast(parameters)) {
        const auto* impl = HvGeodeticTransformationMultipleRegressionImpl::getImpl(regression);
        impl->storeToRecord(record.block);
        record.method = static_cast<GxMethod>(impl->m_method);
    } else {
        // An object of none of the four classes gets here with the record still unchanged.
        return eInvalidInput;
    }
    return eOk;
}

HVRX_DEFINE_MEMBERS(HvGeodeticTransformationDefinition, HvDefinitionBase, HvGeodeticTransformationDefinition);

HvGeodeticTransformationDefinition::HvGeodeticTransformationDefinition()
    : HvDefinitionBase(new HvGeodeticTransformationDefinitionImpl(this)) {}

namespace {
// The forwarding members below obtain their implementation here, so startCall is applied to it
// before the call does its work.
HvGeodeticTransformationDefinitionImpl& implOf(const HvGeodeticTransformationDefinition* definition) {
    return startCall(HvGeodeticTransformationDefinitionImpl::getImpl(definition));
}
}  // namespace

// load and loadAll work without an existing definition, so they use the implementation's static
// functions and no held record.
HvResult HvGeodeticTransformationDefinition::load(const HvString& code,
                                                  HvSmartPtr<HvGeodeticTransformationDefinition>& out) {
    return HvGeodeticTransformationDefinitionImpl::load(code, out);
}
HvResult HvGeodeticTransformationDefinition::loadAll(HvArray<HvSmartPtr<HvGeodeticTransformationDefinition>>& out) {
    return HvGeodeticTransformationDefinitionImpl::loadAll(out);
}

// The code has the stricter check because it is the dictionary key; description, source and group
// may be empty and are bounded only by the size of their record fields.
bool HvGeodeticTransformationDefinition::isLegalCode(const HvString& code) {
    return fitsNonEmpty<sizeof cs_GeodeticTransform_::key>(code);
}
bool HvGeodeticTransformationDefinition::isLegalDescription(const HvString& description) {
    return fits<sizeof cs_GeodeticTransform_::description>(description);
}
bool HvGeodeticTransformationDefinition::isLegalSource(const HvString& source) {
    return fits<sizeof cs_GeodeticTransform_::source>(source);
}
bool HvGeodeticTransformationDefinition::isLegalGroup(const HvString& group) {
    return fits<sizeof cs_GeodeticTransform_::group>(group);
}

// clang-format off
HvResult HvGeodeticTransformationDefinition::getSourceDatum(HvString& datum) const { return implOf(this).getSourceDatum(datum); }
HvResult HvGeodeticTransformationDefinition::setSourceDatum(const HvString& datum) { return implOf(this).setSourceDatum(datum); }
HvResult HvGeodeticTransformationDefinition::getTargetDatum(HvString& datum) const { return implOf(this).getTargetDatum(datum); }
HvResult HvGeodeticTransformationDefinition::setTargetDatum(const HvString& datum) { return implOf(this).setTargetDatum(datum); }
HvResult HvGeodeticTransformationDefinition::getGroup(HvString& group) const { return implOf(this).getGroup(group); }
HvResult HvGeodeticTransformationDefinition::setGroup(const HvString& group) { return implOf(this).setGroup(group); }
HvResult HvGeodeticTransformationDefinition::getEpsgCode(short& code) const { return implOf(this).getEpsgCode(code); }
HvResult HvGeodeticTransformationDefinition::setEpsgCode(short code) { return implOf(this).setEpsgCode(code); }
HvResult HvGeodeticTransformationDefinition::getEpsgVariation(short& variation) const { return implOf(this).getEpsgVariation(variation); }
HvResult HvGeodeticTransformationDefinition::setEpsgVariation(short variation) { return implOf(this).setEpsgVariation(variation); }
HvResult HvGeodeticTransformationDefinition::getInverseSupported(bool& supported) const { return implOf(this).getInverseSupported(supported); }
HvResult HvGeodeticTransformationDefinition::setInverseSupported(bool supported) { return implOf(this).setInverseSupported(supported); }
HvResult HvGeodeticTransformationDefinition::getMaxIterations(short& count) const { return implOf(this).getMaxIterations(count); }
HvResult HvGeodeticTransformationDefinition::setMaxIterations(short count) { return implOf(this).setMaxIterations(count); }
HvResult HvGeodeticTransformationDefinition::getConvergenceValue(double& degrees) const { return implOf(this).getConvergenceValue(degrees); }
HvResult HvGeodeticTransformationDefinition::setConvergenceValue(double degrees) { return implOf(this).setConvergenceValue(degrees); }
HvResult HvGeodeticTransformationDefinition::getErrorValue(double& degrees) const { return implOf(this).getErrorValue(degrees); }
HvResult HvGeodeticTransformationDefinition::setErrorValue(double degrees) { return implOf(this).setErrorValue(degrees); }
HvResult HvGeodeticTransformationDefinition::getAccuracy(double& metres) const { return implOf(this).getAccuracy(metres); }
HvResult HvGeodeticTransformationDefinition::setAccuracy(double metres) { return implOf(this).setAccuracy(metres); }
HvResult HvGeodeticTransformationDefinition::getRangeMinLongitude(double& degrees) const { return implOf(this).getRangeMinLongitude(degrees); }
HvResult HvGeodeticTransformationDefinition::setRangeMinLongitude(double degrees) { return implOf(this).setRangeMinLongitude(degrees); }
HvResult HvGeodeticTransformationDefinition::getRangeMaxLongitude(double& degrees) const { return implOf(this).getRangeMaxLongitude(degrees); }
HvResult HvGeodeticTransformationDefinition::setRangeMaxLongitude(double degrees) { return implOf(this).setRangeMaxLongitude(degrees); }
HvResult HvGeodeticTransformationDefinition::getRangeMinLatitude(double& degrees) const { return implOf(this).getRangeMinLatitude(degrees); }
HvResult HvGeodeticTransformationDefinition::setRangeMinLatitude(double degrees) { return implOf(this).setRangeMinLatitude(degrees); }
HvResult HvGeodeticTransformationDefinition::getRangeMaxLatitude(double& degrees) const { return implOf(this).getRangeMaxLatitude(degrees); }
HvResult HvGeodeticTransformationDefinition::setRangeMaxLatitude(double degrees) { return implOf(this).setRangeMaxLatitude(degrees); }
HvResult HvGeodeticTransformationDefinition::getTransformationDefType(TransformationDefType& type) const { return implOf(this).getTransformationDefType(type); }
// The object comes back as the common base type. getTransformationDefType tells the caller which
// concrete class to cast it to.
HvResult HvGeodeticTransformationDefinition::getParameters(HvSmartPtr<HvGeodeticTransformationParameters>& parameters) const { return implOf(this).getParameters(parameters); }
HvResult HvGeodeticTransformationDefinition::setParameters(const HvGeodeticTransformationParameters* parameters) { return implOf(this).setParameters(parameters); }
// clang-format on

}  // namespace Geodexa
