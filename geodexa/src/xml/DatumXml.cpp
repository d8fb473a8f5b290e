// GeodeticDatum, on an ellipsoid, and EngineeringDatum, without one. Shifts travel as transformations.
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvEllipsoidDefinition.h>

#include "xml/KindsXml.h"
#include "xml/XmlElements.h"

namespace Geodexa::xml {
namespace {

using Definition = HvDatumDefinition;

// Converts a datum record to its XML element and back. The record has no flag for its kind: on
// writing, an ellipsoid key makes it geodetic, and on reading, the element name decides whether a
// meridian and an ellipsoid are looked for. The EPSG code travels apart, in an alias beside the
// datum.
constexpr const char* kGeodetic = "GeodeticDatum";
constexpr const char* kEngineering = "EngineeringDatum";

DefinitionHeader header(cs_Dtdef_& definition) {
    return {field(definition.key, &Definition::isLegalCode),
            field(definition.description, &Definition::isLegalDescription),
            field(definition.source, &Definition::isLegalSource)};
}

}  // namespace

HvResult writeDatumXml(TiXmlElement& dictionary, const cs_Dtdef_& definition) {
    const bool geodetic = definition.ellipsoid[0] != '\0';
    TiXmlElement& datum = writeHeaderXml(dictionary, geodetic ? kGeodetic : kEngineering, fieldView(definition.key),
                                         fieldView(definition.description), fieldView(definition.source));
    if (geodetic) {
        addXmlChild(datum, "PrimeMeridianId", "Greenwich", true);
        addXmlChild(datum, "EllipsoidId", fieldView(definition.ellipsoid), true);
    }
    // Narrowing makes 40000 into -25536; the dictionary reader's cast to 16 unsigned bits restores
    // 40000.
    writeAliasXml(dictionary, static_cast<std::int16_t>(definition.epsgCode), kAliasDatum, fieldView(definition.key));
    return eOk;
}

HvResult readDatumXml(const XmlElement& element, cs_Dtdef_& definition) {
    // The dictionary reader reuses one record for successive datums, so values left from the last
    // one must go.
    definition = cs_Dtdef_{};
    const bool geodetic = isNamed(element, kGeodetic);
    if (!geodetic && !isNamed(element, kEngineering)) return eNotApplicable;
    if (const HvResult result = readHeaderXml(element, header(definition)); result != eOk) return result;
    // The ellipsoid stays empty here, which makes the record an engineering datum when written
    // again.
    if (!geodetic) return eOk;
    const XmlElement* meridian = findXmlChild(element, "PrimeMeridianId");
    // The record receives no meridian, so a missing or different one is refused rather than lost.
    if (!meridian || !equalsNoCase(textOf(meridian->text()), "Greenwich")) return eNotApplicable;
    return readRequiredTextXml(element, "EllipsoidId",
                               field(definition.ellipsoid, &HvEllipsoidDefinition::isLegalCode));
}

}  // namespace Geodexa::xml
