// Transformation: a geodetic transformation between two datums, with its method and parameters.
#include <geodexa/Codes.h>
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <terravex/datum/GeodeticTransformation.h>
#include <terravex/support/Memory.h>

#include <algorithm>

#include "module/EngineLock.h"
#include "xml/KindsXml.h"
#include "xml/TransformationContentXml.h"
#include "xml/XmlElements.h"
#include "xml/XmlNames.h"

namespace Geodexa::xml {
namespace {

using Definition = HvGeodeticTransformationDefinition;

// How a stored parameter is written: rotations in degrees, the scale as a ratio.
enum class Written { AsStored, ArcSecondsAsDegrees, PartsPerMillionAsRatio };

// One row for each value of the analytical block. Its position matters twice: as the bit in a
// method's mask and as the index given to analyticalValue.
struct AnalyticalParameter {
    // A row with 0 here must have a name, because nameOf builds a string from it.
    std::uint32_t code;  // 0: the name is fixed
    const char* name;
    StoredUnit uom;  // as written
    Written written;
};

// In the order of the block: translations, rotations, scale, evaluation point.
constexpr AnalyticalParameter kAnalyticalParameters[] = {
    {kParameterXAxisTranslation, nullptr, kMetres, Written::AsStored},
    {kParameterYAxisTranslation, nullptr, kMetres, Written::AsStored},
    {kParameterZAxisTranslation, nullptr, kMetres, Written::AsStored},
    {kParameterXAxisRotation, nullptr, kDegrees, Written::ArcSecondsAsDegrees},
    {kParameterYAxisRotation, nullptr, kDegrees, Written::ArcSecondsAsDegrees},
    {kParameterZAxisRotation, nullptr, kDegrees, Written::ArcSecondsAsDegrees},
    {kParameterScaleDifference, nullptr, kUnity, Written::PartsPerMillionAsRatio},
    {0, "Ordinate 1 of evaluation point", kMetres, Written::AsStored},
    {0, "Ordinate 2 of evaluation point", kMetres, Written::AsStored},
    {0, "Ordinate 3 of evaluation point", kMetres, Written::AsStored},
};

// Bits 0 to 2, 3 to 5, 6 and 7 to 9 of the table above. Moving or inserting a row there means
// changing these masks and analyticalValue as well.
constexpr unsigned kTranslations = 0x7, kRotations = 0x38, kScale = 0x40, kEvaluationPoint = 0x380;

struct MethodParameters {
    std::uint16_t method;
    unsigned parameters;  // bits of kAnalyticalParameters
};

// Which parameters each method carries. Row 0x2005, for instance, has the mask 0x47, bits 0, 1, 2
// and 6: three translations and the scale.
constexpr MethodParameters kMethodParameters[] = {
    {0x2001, kTranslations},
    {0x2002, kTranslations},
    {0x2003, kTranslations},
    {0x2004, kTranslations},
    {0x2005, kTranslations | kScale},
    {0x2006, kTranslations | kRotations},
    {0x2007, kTranslations | kRotations | kScale},
    {0x2008, kTranslations | kRotations | kScale},
    {0x2009, kTranslations | kRotations | kScale},
    {0x200A, kTranslations | kRotations | kScale | kEvaluationPoint},
};

unsigned parametersOf(GxMethod method) {
    const auto* row =
        std::find_if(std::begin(kMethodParameters), std::end(kMethodParameters),
                     [&](const MethodParameters& m) { return m.method == static_cast<std::uint16_t>(method); });
    // A method without a row gives 0, so neither the writer nor the reader touches an analytical
    // value for it.
    return row == std::end(kMethodParameters) ? 0 : row->parameters;
}

// Maps a table position to its place in the block: 4 is rotation[1], 6 is the scale and 8 is
// rotationPoint[1]. It returns a reference so that the writer can read and the reader can assign
// through it. The index must be below 10, as nothing here checks it.
double& analyticalValue(AnalyticalBlock& block, std::size_t index) {
    if (index < 3) return block.shift.delta[index];
    if (index < 6) return block.shift.rotation[index - 3];
    if (index == 6) return block.shift.scale;
    return block.rotationPoint[index - 7];
}

// Converts a stored value to the unit named in its row. A rotation of 1.8 arc seconds becomes
// 0.0005 degrees, and a scale of 2.5 parts per million becomes 0.0000025.
double toXml(double value, Written written) {
    switch (written) {
        case Written::ArcSecondsAsDegrees: return value / 3600;
        case Written::PartsPerMillionAsRatio: return value * 0.000001;
        default: return value;
    }
}

// The inverse of toXml, so 0.0005 degrees gives 1.8 arc seconds again. The two must change
// together, or a definition would alter each time it is written and read.
double fromXml(double value, Written written) {
    switch (written) {
        case Written::ArcSecondsAsDegrees: return value * 3600;
        case Written::PartsPerMillionAsRatio: return value / 0.000001;
        default: return value;
    }
}

// Looks the name up by code, or takes the fixed one where the code is 0.
std::string nameOf(const AnalyticalParameter& parameter) {
    return parameter.code ? parameterName(parameter.code, 0) : parameter.name;
}

// These two methods keep their values in the regression block, so they need the regression writer
// and reader besides the parameter table.
bool isRegression(GxMethod method) { return method == GxMethod::MultipleRegression || method == GxMethod::Polynomial; }

DefinitionHeader header(cs_GeodeticTransform_& definition) {
    return {field(definition.key, &Definition::isLegalCode),
            field(definition.description, &Definition::isLegalDescription),
            field(definition.source, &Definition::isLegalSource)};
}

HvResult readAccuracy(const XmlElement& element, double& accuracy) {
    const XmlElement* operation = findXmlChild(element, "CoordinateOperationAccuracy");
    const XmlElement* value = operation ? findXmlChild(*operation, "Accuracy") : nullptr;
    // Accuracy is optional: without it the value stays as the caller set it, which is 0 in a
    // freshly cleared record.
    if (!value) return eOk;
    accuracy = readXmlNumber(value->text());
    // The unit is checked after the number has been stored, so a refused unit still leaves the
    // accuracy changed.
    return checkXmlUom(*value, "meter");
}

// The transformation check's refusals of values that a text gives: shifts, rotations and a scale beyond those of any
// datum, a polynomial's points off the globe, and an accuracy that is not one. The datums it names need not be known
// yet; they, a polynomial's degree and scales, and a grid's files and fallback (whose check opens the files and
// looks the fallback up) are checked when the transformation is stored or set up.
bool hasLegalValues(const cs_GeodeticTransform_& definition) {
    // The engine's check reports more than these errors; the others are deliberately let through
    // here. An error code left out of this list no longer refuses an element.
    constexpr Error kValueErrors[] = {Error::DeltaX,
                                      Error::DeltaY,
                                      Error::DeltaZ,
                                      Error::RotationX,
                                      Error::RotationY,
                                      Error::RotationZ,
                                      Error::ShiftScale,
                                      Error::GxAccuracy,
                                      Error::PolynomialSourcePoint,
                                      Error::PolynomialTargetPoint};
    const auto isValueError = [&](Error error) {
        return std::ranges::find(kValueErrors, error) != std::end(kValueErrors);
    };
    // Held until the function returns, so that it covers whichever call of the engine's check is
    // made below.
    const EngineGuard guard;
    if (definition.method != GxMethod::GridInterpolation)
        return std::ranges::none_of(CS_gxDefCheck(definition, 0).errors(), isValueError);
    // The record is const and its method has to change, so a copy is checked instead. Under the
    // Null method the check does not go into the grid's files and fallback, while errors such as
    // that of the accuracy can still be reported.
    const Owned<cs_GeodeticTransform_> general = ownedCopy(definition);
    general->method = GxMethod::Null;
    return std::ranges::none_of(CS_gxDefCheck(*general, 0).errors(), isValueError);
}

HvResult checkValues(const cs_GeodeticTransform_& definition) {
    // Illegal values are reported by an exception, not by a result code, so callers of
    // readTransformationXml must be ready for XmlRefusal as well as eNotApplicable.
    if (!hasLegalValues(definition))
        throw XmlRefusal{"a shift, rotation, scale, point or accuracy is beyond what the transformation check allows"};
    return eOk;
}

}  // namespace

// Shared with the path element.
void writeAccuracyXml(TiXmlElement& element, std::int64_t variant, double accuracy) {
    // Values of 0 or less are left out. Reading such an element into a cleared record gives 0, so
    // a negative variant or accuracy is not kept.
    if (variant > 0) addXmlChild(element, "OperationVersion", std::to_string(variant), true);
    if (accuracy > 0) {
        TiXmlElement& operation = *addXmlChild(element, "CoordinateOperationAccuracy", {}, true);
        setXmlAttribute(*addXmlChild(operation, "Accuracy", formatXmlNumber(accuracy), true), "uom", "meter");
    }
}

HvResult readAccuracyXml(const XmlElement& element, std::int16_t& variant, double& accuracy) {
    // A variant that the field cannot hold changes nothing.
    if (const XmlElement* version = findXmlChild(element, "OperationVersion")) {
        // Read as a wide integer first, so that a number such as 40000 is recognised as out of
        // range instead of wrapping to a negative variant.
        const std::int64_t number = readXmlInteger(version->text());
        if (number >= INT16_MIN && number <= INT16_MAX) variant = static_cast<std::int16_t>(number);
    }
    return readAccuracy(element, accuracy);
}

HvResult readDatumsXml(const XmlElement& element, char (&source)[kKeySize], char (&target)[kKeySize]) {
    // The source comes first, and if it is refused the target is not read at all.
    if (readRequiredTextXml(element, "SourceDatumId", field(source, &HvDatumDefinition::isLegalCode)) != eOk)
        return eNotApplicable;
    return readRequiredTextXml(element, "TargetDatumId", field(target, &HvDatumDefinition::isLegalCode));
}

HvResult writeTransformationXml(TiXmlElement& dictionary, const cs_GeodeticTransform_& definition) {
    TiXmlElement& transformation = writeHeaderXml(dictionary, "Transformation", fieldView(definition.key),
                                                  fieldView(definition.description), fieldView(definition.source));
    const bool grid = definition.method == GxMethod::GridInterpolation;
    // Written ahead of the domain and the datums, apart from the grid files, which follow at the
    // end of the element.
    if (grid) writeFallbackXml(transformation, definition.block.grid);
    writeDomainOfValidityXml(transformation, {definition.west, definition.east, definition.south, definition.north});
    writeAccuracyXml(transformation, definition.epsgVariant, definition.accuracy);
    addXmlChild(transformation, "SourceDatumId", fieldView(definition.sourceDatum), true);
    addXmlChild(transformation, "TargetDatumId", fieldView(definition.targetDatum), true);
    addXmlChild(transformation, "IsReversible", definition.inverseSupported ? "true" : "false", true);
    // The choice of element carries meaning: a group marks a grid interpolation for the reader,
    // while a lone OperationMethod marks every other method.
    if (grid) {
        writeGridFilesXml(transformation, definition.block.grid);
    } else {
        TiXmlElement& method = *addXmlChild(transformation, "OperationMethod", {}, true);
        addXmlChild(method, "OperationMethodId", transformationMethodName(definition.method), true);
        const unsigned parameters = parametersOf(definition.method);
        // A copy, because analyticalValue needs a block that it may change and the definition is
        // const.
        AnalyticalBlock block = definition.block.analytical;
        for (std::size_t i = 0; i < std::size(kAnalyticalParameters); ++i) {
            const AnalyticalParameter& parameter = kAnalyticalParameters[i];
            // Bit i belongs to row i. Parameters that the method does not use are left out even if
            // the block holds something for them.
            if (parameters & (1u << i))
                writeParameterValueWithUomXml(method, nameOf(parameter),
                                              toXml(analyticalValue(block, i), parameter.written), parameter.uom.name);
        }
        if (isRegression(definition.method)) writeRegressionXml(method, definition.block.regression, definition.method);
    }
    writeAliasXml(dictionary, static_cast<std::int16_t>(definition.epsgCode), kAliasTransformation,
                  fieldView(definition.key));
    return eOk;
}

HvResult readTransformationXml(const XmlElement& element, cs_GeodeticTransform_& definition) {
    // Everything the element does not give therefore starts at zero. This happens before the name
    // check, so a refused element clears the record too.
    definition = cs_GeodeticTransform_{};
    if (!isNamed(element, "Transformation")) return eNotApplicable;
    if (const HvResult result = readHeaderXml(element, header(definition)); result != eOk) return result;
    if (const XmlElement* information = findXmlChild(element, "AdditionalInformation")) {
        // The method is not known yet at this point, so a fallback is read, and can refuse the
        // element, whatever the method turns out to be.
        if (readFallbackXml(*information, definition.block.grid) != eOk) return eNotApplicable;
    }
    const Domain domain = readDomainOfValidityXml(element);
    definition.west = domain.west;
    definition.east = domain.east;
    definition.south = domain.south;
    definition.north = domain.north;
    if (readAccuracyXml(element, definition.epsgVariant, definition.accuracy) != eOk) return eNotApplicable;
    if (readDatumsXml(element, definition.sourceDatum, definition.targetDatum) != eOk) return eNotApplicable;
    definition.inverseSupported = equalsNoCase(childText(element, "IsReversible"), "true") ? 1 : 0;
    // The XML does not carry these three settings of the iteration, so each transformation read
    // gets the same values, and others in a written record do not survive the round trip.
    definition.maxIterations = 20;
    definition.convergence = 1e-9;
    definition.errorValue = 1e-6;

    // The presence of the group alone decides for a grid interpolation; an OperationMethod beside
    // it is then ignored.
    if (const XmlElement* group = findXmlChild(element, "OperationMethodGroup")) {
        definition.method = GxMethod::GridInterpolation;
        if (const HvResult result = readGridFilesXml(*group, definition.block.grid); result != eOk) return result;
        return checkValues(definition);
    }
    const XmlElement* method = findXmlChild(element, "OperationMethod");
    const XmlElement* name = method ? findXmlChild(*method, "OperationMethodId") : nullptr;
    // Also covers a missing OperationMethod, which makes it valid to dereference the method below.
    if (!name) return eNotApplicable;
    definition.method = transformationMethodOfName(textOf(name->text()));

    const ParameterValues values(*method);
    const unsigned parameters = parametersOf(definition.method);
    for (std::size_t i = 0; i < std::size(kAnalyticalParameters); ++i) {
        const AnalyticalParameter& parameter = kAnalyticalParameters[i];
        if (!(parameters & (1u << i))) continue;
        // Read into a local first, since the number is in the unit of the XML and must be
        // converted before it goes into the block.
        double value = 0;
        readNamedParameterValueXml(values, nameOf(parameter), value, parameter.uom);
        analyticalValue(definition.block.analytical, i) = fromXml(value, parameter.written);
    }
    if (isRegression(definition.method)) readRegressionXml(values, definition.block.regression, definition.method);
    // Comes last because the check looks at the whole record, including the parameters and the
    // regression values just read.
    return checkValues(definition);
}

}  // namespace Geodexa::xml
