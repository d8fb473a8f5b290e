// The element of each kind of definition: its writer, which appends it (and its `Alias`) to the dictionary element,
// and its reader, which fills a record that it zeroes first.
//
// Writers give eOk, but that of coordinate systems: eInvalidInput for an unknown projection (nothing written) and
// eNotApplicable for an axis orientation outside -4 to 4. Readers give eOk or eNotApplicable, leaving the record partly
// filled.
#pragma once

#include <root/HvResult.h>
#include <terravex/dictionary/Records.h>
#include <tinyxml.h>

#include "xml/XmlTree.h"

namespace Geodexa::xml {

HvResult writeCoordinateSystemXml(TiXmlElement& dictionary, const cs_Csdef_& definition);
HvResult readCoordinateSystemXml(const XmlElement& element, cs_Csdef_& definition);

// The `Conversion` of a projected or non-earth system, the last child of its element.
void writeConversionXml(TiXmlElement& system, const cs_Csdef_& definition, std::uint32_t projectionCode);
HvResult readConversionXml(const XmlElement& system, cs_Csdef_& definition);

HvResult writeEllipsoidXml(TiXmlElement& dictionary, const cs_Eldef_& definition);
HvResult readEllipsoidXml(const XmlElement& element, cs_Eldef_& definition);

HvResult writeDatumXml(TiXmlElement& dictionary, const cs_Dtdef_& definition);
HvResult readDatumXml(const XmlElement& element, cs_Dtdef_& definition);

HvResult writeTransformationXml(TiXmlElement& dictionary, const cs_GeodeticTransform_& definition);
HvResult readTransformationXml(const XmlElement& element, cs_GeodeticTransform_& definition);

// What transformations and paths share: `OperationVersion` and `CoordinateOperationAccuracy`, and the two datums.
void writeAccuracyXml(TiXmlElement& element, std::int64_t variant, double accuracy);
HvResult readAccuracyXml(const XmlElement& element, std::int16_t& variant, double& accuracy);
HvResult readDatumsXml(const XmlElement& element, char (&source)[kKeySize], char (&target)[kKeySize]);

HvResult writeGeodeticPathXml(TiXmlElement& dictionary, const cs_GeodeticPath_& definition);
HvResult readGeodeticPathXml(const XmlElement& element, cs_GeodeticPath_& definition);

HvResult writeVerticalCoordinateSystemXml(TiXmlElement& dictionary, const cs_Vcsdef_& definition);
HvResult readVerticalCoordinateSystemXml(const XmlElement& element, cs_Vcsdef_& definition);

HvResult writeVerticalDatumXml(TiXmlElement& dictionary, const cs_Vdtdef_& definition);
HvResult readVerticalDatumXml(const XmlElement& element, cs_Vdtdef_& definition);

}  // namespace Geodexa::xml
