// Ellipsoid: the radii, or the equatorial radius and the flattening, or a sphere.
#include <geodexa/HvEllipsoidDefinition.h>

#include <cmath>

#include "xml/KindsXml.h"
#include "xml/XmlElements.h"

namespace Geodexa::xml {
namespace {

using Definition = HvEllipsoidDefinition;

DefinitionHeader header(cs_Eldef_& definition) {
    return {field(definition.key, &Definition::isLegalCode),
            field(definition.description, &Definition::isLegalDescription),
            field(definition.source, &Definition::isLegalSource)};
}

// Derives the polar radius from the flattening or the flattening from the radii, then the eccentricity.
void complete(cs_Eldef_& definition) {
    const double a = definition.equatorialRadius;
    double& b = definition.polarRadius;
    double& f = definition.flattening;
    if (b == 0 && f > 0 && a > 0) {
        const double t = a - f * a;
        if (t > 0 && t <= a) b = t;
    } else if (f == 0 && a > 0 && b > 0 && b <= a) {
        f = (a - b) / a;
    }
    if (definition.eccentricity == 0 && a > 0 && b > 0 && b <= a)
        definition.eccentricity = std::sqrt((a * a - b * b) / (a * a));
}

// A number with its required `uom`.
HvResult readMeasure(const XmlElement& element, std::string_view uom, double& value) {
    if (checkXmlUom(element, uom) != eOk) return eNotApplicable;
    value = readXmlNumber(element.text());
    return eOk;
}

// What the definition class refuses to be given, its element may not hold either. A polar radius of 0 is a sphere.
bool isLegal(const cs_Eldef_& definition) {
    return HvEllipsoidDefinition::isLegalRadius(definition.equatorialRadius) &&
           (definition.polarRadius == 0 || HvEllipsoidDefinition::isLegalRadius(definition.polarRadius)) &&
           HvEllipsoidDefinition::isLegalFlatteningRatio(definition.flattening);
}

}  // namespace

HvResult writeEllipsoidXml(TiXmlElement& dictionary, const cs_Eldef_& definition) {
    TiXmlElement& ellipsoid = writeHeaderXml(dictionary, "Ellipsoid", fieldView(definition.key),
                                             fieldView(definition.description), fieldView(definition.source));
    TiXmlElement* major = addXmlChild(ellipsoid, "SemiMajorAxis", formatXmlNumber(definition.equatorialRadius), true);
    setXmlAttribute(*major, "uom", "meter");
    TiXmlElement& second = *addXmlChild(ellipsoid, "SecondDefiningParameter", {}, true);
    if (definition.polarRadius != 0) {
        setXmlAttribute(*addXmlChild(second, "SemiMinorAxis", formatXmlNumber(definition.polarRadius), true), "uom",
                        "meter");
    } else if (definition.flattening != 0) {
        // The element holds the flattening itself, as stored documents do.
        setXmlAttribute(*addXmlChild(second, "InverseFlattening", formatXmlNumber(definition.flattening), true), "uom",
                        "unity");
    } else {
        addXmlChild(second, "IsSphere", "true", true);
    }
    writeAliasXml(dictionary, static_cast<std::int16_t>(definition.epsgCode), kAliasEllipsoid,
                  fieldView(definition.key));
    return eOk;
}

HvResult readEllipsoidXml(const XmlElement& element, cs_Eldef_& definition) {
    definition = cs_Eldef_{};
    if (!isNamed(element, "Ellipsoid")) return eNotApplicable;
    if (const HvResult result = readHeaderXml(element, header(definition)); result != eOk) return result;
    if (const XmlElement* major = findXmlChild(element, "SemiMajorAxis")) {
        if (readMeasure(*major, "meter", definition.equatorialRadius) != eOk) return eNotApplicable;
    }
    if (const XmlElement* second = findXmlChild(element, "SecondDefiningParameter")) {
        if (const XmlElement* minor = findXmlChild(*second, "SemiMinorAxis")) {
            if (readMeasure(*minor, "meter", definition.polarRadius) != eOk) return eNotApplicable;
        } else if (const XmlElement* flattening = findXmlChild(*second, "InverseFlattening")) {
            if (readMeasure(*flattening, "unity", definition.flattening) != eOk) return eNotApplicable;
            // Stored documents hold the flattening itself under this name; a value above 1 can only be what the
            // name says, as other writers write it.
            if (definition.flattening > 1) definition.flattening = 1 / definition.flattening;
        } else if (const XmlElement* sphere = findXmlChild(*second, "IsSphere")) {
            if (equalsNoCase(textOf(sphere->text()), "true")) definition.polarRadius = definition.equatorialRadius;
        }
    }
    complete(definition);
    return isLegal(definition) ? eOk : eNotApplicable;
}

}  // namespace Geodexa::xml
