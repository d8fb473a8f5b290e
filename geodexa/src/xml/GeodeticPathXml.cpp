// TransformationPath: up to eight transformations, each forward or inverse, from a source datum to a target datum.
#include <geodexa/HvGeodeticPathDefinition.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>

#include <algorithm>
#include <span>

#include "xml/KindsXml.h"
#include "xml/XmlElements.h"

namespace Geodexa::xml {
namespace {

using Definition = HvGeodeticPathDefinition;

// Pairs each header field with the class's own legality check, so that readHeaderXml can test the
// text and fill the record in place.
DefinitionHeader header(cs_GeodeticPath_& definition) {
    return {field(definition.key, &Definition::isLegalCode),
            field(definition.description, &Definition::isLegalDescription),
            field(definition.source, &Definition::isLegalSource)};
}

}  // namespace

HvResult writeGeodeticPathXml(TiXmlElement& dictionary, const cs_GeodeticPath_& definition) {
    TiXmlElement& path = writeHeaderXml(dictionary, "TransformationPath", fieldView(definition.key),
                                        fieldView(definition.description), fieldView(definition.source));
    writeAccuracyXml(path, definition.epsgVariant, definition.accuracy);
    addXmlChild(path, "SourceDatumId", fieldView(definition.sourceDatum), true);
    addXmlChild(path, "TargetDatumId", fieldView(definition.targetDatum), true);
    addXmlChild(path, "IsReversible", definition.reversible ? "true" : "false", true);
    TiXmlElement& group = *addXmlChild(path, "TransformationOperationGroup", {}, true);
    // A count outside the array is brought into range before the span is made: -1 writes an empty
    // group, and a count above kMaxSteps writes only the first kMaxSteps steps.
    const int count = std::clamp<int>(definition.elementCount, 0, kMaxSteps);
    for (const cs_GeodeticPathElement_& element : std::span(definition.elements, count)) {
        TiXmlElement& operation = *addXmlChild(group, "TransformationOperation", {}, true);
        addXmlChild(operation, "TransformationId", fieldView(element.transformation), true);
        // Any stored value but Forward is written as inverse.
        addXmlChild(operation, "Direction", element.direction == Direction::Forward ? "forward" : "inverse", true);
    }
    writeAliasXml(dictionary, static_cast<std::int16_t>(definition.epsgCode), kAliasTransformationPath,
                  fieldView(definition.key));
    return eOk;
}

HvResult readGeodeticPathXml(const XmlElement& element, cs_GeodeticPath_& definition) {
    // Cleared before the name check, so even a refused element empties the record. The loop below
    // also relies on elementCount starting at 0.
    definition = cs_GeodeticPath_{};
    if (!isNamed(element, "TransformationPath")) return eNotApplicable;
    if (const HvResult result = readHeaderXml(element, header(definition)); result != eOk) return result;
    if (readAccuracyXml(element, definition.epsgVariant, definition.accuracy) != eOk) return eNotApplicable;
    if (readDatumsXml(element, definition.sourceDatum, definition.targetDatum) != eOk) return eNotApplicable;
    // Any text but "true", in whatever letter case, reads as 0.
    definition.reversible = equalsNoCase(childText(element, "IsReversible"), "true") ? 1 : 0;

    const XmlElement* group = findXmlChild(element, "TransformationOperationGroup");
    // A path without a group is accepted and has no steps.
    if (!group) return eOk;
    for (const XmlElement* operation = group->firstChild(); operation; operation = operation->nextSibling()) {
        if (!isNamed(*operation, "TransformationOperation")) continue;
        // Tested before the count is raised, so the index stays below kMaxSteps. One operation too
        // many refuses the whole path instead of being dropped.
        if (definition.elementCount >= kMaxSteps) return eNotApplicable;
        // The step is counted before its text is read, so a refusal below leaves it counted and
        // partly filled.
        cs_GeodeticPathElement_& step = definition.elements[definition.elementCount++];
        if (readRequiredTextXml(*operation, "TransformationId",
                                field(step.transformation, &HvGeodeticTransformationDefinition::isLegalCode)) != eOk)
            return eNotApplicable;
        // Only "inverse", in any letter case, selects Inverse; other text gives Forward.
        step.direction =
            equalsNoCase(childText(*operation, "Direction"), "inverse") ? Direction::Inverse : Direction::Forward;
    }
    return eOk;
}

}  // namespace Geodexa::xml
