/*
 * Reads and writes the properties of one appearance asset by name, converting colours, switches
 * and connected textures on the way. The schema's own properties are reached through a suffix that
 * nameWith turns into a full name, while the common tint has fixed names. The read overloads
 * reduce failures to eNotApplicable, whereas the tint getters pass on the code of the property
 * list. The write overloads return nothing, so a caller that must know whether a value was stored
 * has to look first.
 */
#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

#include <root/HvError.h>

#include "appearance/SchemaNames.h"
#include "asset/ColorValue.h"

namespace {

constexpr wchar_t kCommonTintColor[] = L"common_Tint_color";
constexpr wchar_t kCommonTintToggle[] = L"common_Tint_toggle";
constexpr wchar_t kTintColor[] = L"_tint_color";
constexpr wchar_t kTintEnabled[] = L"_tint_enabled";

// Missing property, wrong kind and unreadable value all become eNotApplicable here, so the caller
// cannot tell them apart.
HvResult okOrNotApplicable(HvResult result) { return result == eOk ? eOk : eNotApplicable; }

HvResult getRoundedColor(const HvAProperties& properties, const HvString& name, HvCmEntityColor& color) {
    double fractions[4];
    const HvResult result = properties.getDouble4(name, fractions);
    // Must not be called before the result is known to be eOk, since fractions is uninitialized
    // until then.
    const auto component = [&](int i) { return lustrine::roundedToByte(fractions[i] * lustrine::kFullIntensity); };
    if (result == eOk) color.setRGB(component(0), component(1), component(2));
    return result;
}

// The switch is stored as a number: 1 and above mean on, 0 and below mean off. On failure isOn is
// not touched.
HvResult getSwitch(const HvAProperties& properties, const HvString& name, bool& isOn) {
    std::int32_t number = 0;
    const HvResult result = properties.getInteger(name, number);
    if (result == eOk) isOn = number >= 1;
    return result;
}

// Takes the first connection and ignores later ones. A missing property and one with nothing
// connected give the same eNotApplicable, and texture then stays as it was.
HvResult getConnectedAsset(const HvAssetPtr& asset, const HvString& name, HvAssetPtr& texture) {
    HvAPropertyPtr property;
    if (!asset->getProperties()->findProperty(name, property) || property->getAConnected().empty())
        return eNotApplicable;
    texture = property->getAConnected().front();
    return eOk;
}

void setConnectedAsset(const HvAssetPtr& asset, const HvString& name, const HvAssetPtr& texture) {
    HvAPropertyPtr property;
    // A null texture is ignored, so this cannot be used to disconnect. A missing property is
    // neither created nor reported.
    if (texture && asset->getProperties()->findProperty(name, property)) property->setConnectedAssets(texture);
}

}  // namespace

HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper(const HvAssetPtr& asset)
    : m_asset(asset), m_schemaType(lustrine::schemaTypeNamed(getSchemaName(), lustrine::LetterCase::kIgnored)) {
    if (!asset) throw HvError(eInvalidInput);
}

HvResult HvAppearanceSchemaBaseHelper::getCommonTintColor(HvCmEntityColor& color) const {
    return getRoundedColor(*properties(), kCommonTintColor, color);
}

void HvAppearanceSchemaBaseHelper::setCommonTintColor(const HvCmEntityColor& color) {
    // No check for the property comes first, so setColor adds it when the asset has none.
    properties()->setColor(kCommonTintColor, color);
}

HvResult HvAppearanceSchemaBaseHelper::getCommonTintEnabled(bool& enabled) const {
    return properties()->getBoolean(kCommonTintToggle, enabled);
}

void HvAppearanceSchemaBaseHelper::setCommonTintEnabled(bool enabled) {
    // The read serves as a test that the toggle exists as a boolean. Without it, setBoolean would
    // add the property to an asset that has no common tint toggle.
    if (bool current; getCommonTintEnabled(current) == eOk) properties()->setBoolean(kCommonTintToggle, enabled);
}

HvResult HvAppearanceSchemaBaseHelper::getSchemaTintColor(HvCmEntityColor& color) const {
    return getRoundedColor(*properties(), nameWith(kTintColor), color);
}

void HvAppearanceSchemaBaseHelper::setSchemaTintColor(const HvCmEntityColor& color) {
    // Writes only over an existing property, so a schema without a tint does not gain one.
    if (HvAPropertyPtr existing; properties()->findProperty(nameWith(kTintColor), existing)) write(kTintColor, color);
}

HvResult HvAppearanceSchemaBaseHelper::getSchemaTintEnabled(bool& enabled) const {
    return getSwitch(*properties(), nameWith(kTintEnabled), enabled);
}

void HvAppearanceSchemaBaseHelper::setSchemaTintEnabled(bool enabled) {
    // This switch is an integer property, unlike the common toggle. The braces pick the integer
    // overload of write and store 1 or 0; a plain bool would go to setBoolean, which leaves an
    // integer property unchanged.
    if (bool current; getSchemaTintEnabled(current) == eOk) write(kTintEnabled, std::int32_t{enabled});
}

HvResult HvAppearanceSchemaBaseHelper::read(Suffix suffix, std::int32_t& value) const {
    return okOrNotApplicable(properties()->getInteger(nameWith(suffix), value));
}

HvResult HvAppearanceSchemaBaseHelper::read(Suffix suffix, double& value) const {
    return okOrNotApplicable(properties()->getDouble(nameWith(suffix), value));
}

HvResult HvAppearanceSchemaBaseHelper::read(Suffix suffix, bool& value) const {
    return okOrNotApplicable(properties()->getBoolean(nameWith(suffix), value));
}

HvResult HvAppearanceSchemaBaseHelper::read(Suffix suffix, HvCmEntityColor& color) const {
    return okOrNotApplicable(getRoundedColor(*properties(), nameWith(suffix), color));
}

HvResult HvAppearanceSchemaBaseHelper::read(Suffix suffix, HvAssetPtr& texture) const {
    // Needs no okOrNotApplicable, as getConnectedAsset returns nothing but eOk or eNotApplicable.
    return getConnectedAsset(m_asset, nameWith(suffix), texture);
}

HvResult HvAppearanceSchemaBaseHelper::readSwitch(Suffix suffix, bool& isOn) const {
    return okOrNotApplicable(getSwitch(*properties(), nameWith(suffix), isOn));
}

void HvAppearanceSchemaBaseHelper::write(Suffix suffix, std::int32_t value) {
    // As with the other value overloads, a missing property is added, and one of a class that the
    // setter does not accept silently keeps its value.
    properties()->setInteger(nameWith(suffix), value);
}

void HvAppearanceSchemaBaseHelper::write(Suffix suffix, double value) {
    properties()->setDouble(nameWith(suffix), value);
}

void HvAppearanceSchemaBaseHelper::write(Suffix suffix, bool value) {
    properties()->setBoolean(nameWith(suffix), value);
}

void HvAppearanceSchemaBaseHelper::write(Suffix suffix, const HvCmEntityColor& color) {
    properties()->setColor(nameWith(suffix), color);
}

void HvAppearanceSchemaBaseHelper::write(Suffix suffix, const HvAssetPtr& texture) {
    // Differs from the overloads for plain values in that a missing property is not added.
    setConnectedAsset(m_asset, nameWith(suffix), texture);
}
