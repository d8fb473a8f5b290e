/*
 * Passes each typed read on to the accessor, and gives false when there is no accessor or it has
 * no such value. A colour arrives as four fractions, of which the alpha is dropped.
 */
#include <assetxml/HvAssetXMLParser.h>

#include <cmath>

namespace {

std::uint8_t component(double fraction) {
    // A negative or a NaN fails the comparison and gives 0; 0.5 gives lround(127.5) = 128, and 2
    // is first cut to 1 and gives 255.
    return fraction > 0 ? static_cast<std::uint8_t>(std::lround(std::min(fraction, 1.0) * UINT8_MAX)) : 0;
}

}  // namespace

bool HvAssetXMLParser::getValueFor(const HvString& name, bool& value) const {
    return m_accessor && m_accessor->getValueFor(name, value);
}

bool HvAssetXMLParser::getValueFor(const HvString& name, double& value) const {
    return m_accessor && m_accessor->getValueFor(name, value);
}

bool HvAssetXMLParser::getValueFor(const HvString& name, HvCmEntityColor& value) const {
    double fractions[4];
    if (!m_accessor || !m_accessor->getValueFor(name, fractions)) return false;
    value.setRGB(component(fractions[0]), component(fractions[1]), component(fractions[2]));
    return true;
}

bool HvAssetXMLParser::getValueFor(const HvString&, HvRxObjectPtr&) const { return false; }
