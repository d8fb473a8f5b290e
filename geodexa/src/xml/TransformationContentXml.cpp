/*
 * Converts the grid block and the regression block of a transformation to and from XML. Both
 * directions work from the same constant tables, so a name or unit changed in a row changes for
 * writer and reader together. Grid entries go through filesOf, which gives the one file parameter
 * of a format, except NADCON, whose single stored path becomes two parameters and is folded back
 * on reading. Regressions go through the scalar table first and the coefficient arrays second,
 * with the method code deciding which scalars take part. The readers fill a block that the caller
 * has already zeroed.
 */
#include "xml/TransformationContentXml.h"

#include <common/Ascii.h>
#include <geodexa/HvGeodeticTransformationInterpolation.h>

#include <algorithm>
#include <span>

#include "module/Text.h"
#include "xml/XmlNames.h"

namespace Geodexa::xml {
namespace {

constexpr const char* kFallbackKey = "TransformationGridFileFallback";
// These names are written to the XML and compared with it on reading, so a changed name no longer
// matches dictionaries written before.
constexpr const char* kLatitudeAndLongitude = "Latitude and longitude difference file";
constexpr const char* kLatitude = "Latitude difference file";
constexpr const char* kLongitude = "Longitude difference file";

// The files that an entry of a format names. An optional file may be missing in what is read.
struct FormatFiles {
    GridFormat format;
    const char* file;
    bool optional;
};

// NADCON has no row because it needs two files for each entry. A format without a row is written
// with its method name alone and read without looking for a file.
constexpr FormatFiles kFormatFiles[] = {
    {GridFormat::Ntv2, kLatitudeAndLongitude, false},     {GridFormat::French, "Geocentric translation file", false},
    {GridFormat::Japanese, kLatitudeAndLongitude, false}, {GridFormat::Ats77, kLatitudeAndLongitude, true},
    {GridFormat::Ostn02, kLatitudeAndLongitude, true},    {GridFormat::Ostn15, kLatitudeAndLongitude, true},
    {GridFormat::Geocon, kLatitudeAndLongitude, false},
};

const FormatFiles* filesOf(GridFormat format) {
    const auto* row = std::find_if(std::begin(kFormatFiles), std::end(kFormatFiles),
                                   [&](const FormatFiles& f) { return f.format == format; });
    return row == std::end(kFormatFiles) ? nullptr : row;
}

// Any other letter, including the zero of a cleared entry, counts as forward.
bool isInverse(char direction) { return direction == 'I' || direction == 'i'; }

void writeGridFileParameterXml(TiXmlElement& method, const char* name, char direction, std::string_view path) {
    TiXmlElement& parameter = *addXmlChild(method, "ParameterValue", {}, true);
    addXmlChild(parameter, "OperationParameterId", name, true);
    TiXmlElement& file = *addXmlChild(parameter, "ValueGridFile", path, true);
    file.SetAttribute("direction", isInverse(direction) ? "inverse" : "forward");
}

// Only the method's first `ParameterValue` is looked at.
HvResult readGridFileParameterXml(const XmlElement& method, const char* name, bool& inverse, std::string& path) {
    const XmlElement* parameter = findXmlChild(method, "ParameterValue");
    if (!parameter || !equalsNoCase(childText(*parameter, "OperationParameterId"), name)) return eNotApplicable;
    const XmlElement* file = findXmlChild(*parameter, "ValueGridFile");
    // A parameter without a file element is refused, whereas a direction other than "inverse"
    // simply reads as forward.
    if (!file) return eNotApplicable;
    path = textOf(file->text());
    inverse = equalsNoCase(textOf(file->attribute("direction")), "inverse");
    return eOk;
}

// The NADCON pair stores one path with '?' for the letter before the extension's last: 'a' for latitudes, 'o' for
// longitudes.
std::string nadconFile(std::string_view stored, char letter) {
    std::string path(stored);
    // With 'o', "conus.l?s" becomes "conus.los". Only the last '?' is replaced, and a path without
    // one is returned unchanged.
    if (const std::size_t mark = path.rfind('?'); mark != std::string::npos) path[mark] = letter;
    return path;
}

bool markNadconFile(std::string& path, char letter) {
    // The size test comes first because size() - 2 would wrap round for a shorter path.
    // "conus.las" with 'a' has its letter at index 7 and becomes "conus.l?s"; with 'o' it is left
    // alone and gives false.
    if (path.size() < 2 || common::toLower(path[path.size() - 2]) != letter) return false;
    path[path.size() - 2] = '?';
    return true;
}

HvResult storePath(GridFileEntry& entry, std::string_view path, bool inverse) {
    // A path as long as the array is refused too, which keeps one byte for the terminating zero.
    // The entry is untouched on refusal.
    if (path.size() >= sizeof entry.path) return eNotApplicable;
    setField(entry.path, path);
    entry.direction = inverse ? 'I' : 'F';
    return eOk;
}

// Accepts either file of the pair, since the marked path stands for both. readGridFileParameterXml
// sees just the first parameter, so an element that lists latitudes first is matched by the first
// pass and fails the second, which does no harm.
HvResult readNadconFiles(const XmlElement& method, GridFileEntry& entry) {
    bool found = false;
    for (const auto& [name, letter] : {std::pair{kLatitude, 'a'}, std::pair{kLongitude, 'o'}}) {
        bool inverse = false;
        std::string path;
        // An unsuitable file is skipped, not refused at once, so that the other name still gets
        // its turn.
        if (readGridFileParameterXml(method, name, inverse, path) != eOk || path.size() >= sizeof entry.path) continue;
        if (!markNadconFile(path, letter)) continue;
        // The result can be ignored: the length was tested above, and marking replaces one letter
        // without lengthening the path.
        storePath(entry, path, inverse);
        found = true;
    }
    return found ? eOk : eNotApplicable;
}

HvResult readEntry(const XmlElement& method, GridFileEntry& entry) {
    if (entry.format == GridFormat::Nadcon) return readNadconFiles(method, entry);
    const FormatFiles* files = filesOf(entry.format);
    // A format without a row is accepted and its path stays as it was.
    if (!files) return eOk;
    bool inverse = false;
    std::string path;
    if (const HvResult result = readGridFileParameterXml(method, files->file, inverse, path); result != eOk)
        return files->optional ? eOk : result;
    // An empty path counts as missing. A path that is too long is refused even for an optional
    // file, because storePath decides that.
    if (path.empty()) return files->optional ? eOk : eNotApplicable;
    return storePath(entry, path, inverse);
}

// The normalisation of a regression; a polynomial keeps its degree and values in the same bytes, and needs them all.
struct Scalar {
    const char* name;
    // A pointer to the member lets one table serve both the writer, which reads through it, and
    // the reader, which assigns through it.
    double RegressionBlock::*field;
    StoredUnit uom;
    bool polynomialOnly;
};

// The rows are written in this order. Those marked true are passed over for a multiple regression,
// where the bytes do not hold these values.
constexpr Scalar kScalars[] = {
    {"Mid-Latitude of the Normalization", &RegressionBlock::phiOffset, kDegrees, false},
    {"Mid-Longitude of the Normalization", &RegressionBlock::lambdaOffset, kDegrees, false},
    {"Scaling Factor of the Normalization", &RegressionBlock::normalization, kUnity, false},
    {"Validation", &RegressionBlock::validation, kUnity, false},
    {"TestPhi", &RegressionBlock::testPhi, kUnity, true},
    {"TestLambda", &RegressionBlock::testLambda, kUnity, true},
    {"DeltaPhi", &RegressionBlock::deltaPhi, kUnity, true},
    {"DeltaLambda", &RegressionBlock::deltaLambda, kUnity, true},
    {"DeltaHeight", &RegressionBlock::deltaHeight, kUnity, true},
};

struct Coefficients {
    char letter;
    double (RegressionBlock::*array)[RegressionBlock::kCoefficients];
};

constexpr Coefficients kCoefficients[] = {
    {'A', &RegressionBlock::lambda},
    {'B', &RegressionBlock::phi},
    {'C', &RegressionBlock::height},
};

bool isCarried(const Scalar& scalar, GxMethod code) { return !scalar.polynomialOnly || code == GxMethod::Polynomial; }

// The last coefficient of each array is never written: no method uses it.
void writeRegressionCoefficientsXml(TiXmlElement& method, std::span<const double, 105> coefficients, char letter) {
    for (int i = 0; i < RegressionBlock::kCoefficients - 1; ++i) {
        // Zeros are left out to keep the element short, and the zeroed record supplies them on
        // reading. Written as a negated equality, the test still lets a NaN through.
        if (!(coefficients[i] == 0))
            writeParameterValueWithUomXml(method, coefficientName(letter, i), coefficients[i], "coefficient");
    }
}

}  // namespace

void writeFallbackXml(TiXmlElement& transformation, const GridBlock& grid) {
    const std::string_view fallback = fieldView(grid.fallback);
    if (fallback.empty()) return;
    TiXmlElement& information = *addXmlChild(transformation, "AdditionalInformation", {}, true);
    writeParameterItemXml(information, kFallbackKey, "StringValue", fallback);
}

HvResult readFallbackXml(const XmlElement& information, GridBlock& grid) {
    HvResult result = eOk;
    forEachParameterItemXml(information, [&](std::string_view key, const XmlElement& item) {
        const XmlElement* value = findXmlChild(item, "StringValue");
        // The callback cannot end the iteration, so once an item has failed, the later ones are
        // ignored and the first failure is what the caller gets.
        if (result != eOk || !value || !equalsNoCase(key, kFallbackKey)) return;
        result = readTextXml(textOf(value->text()),
                             field(grid.fallback, &HvGeodeticTransformationInterpolation::isLegalFallback));
    });
    return result;
}

void writeGridFilesXml(TiXmlElement& transformation, const GridBlock& grid) {
    TiXmlElement& group = *addXmlChild(transformation, "OperationMethodGroup", {}, true);
    const int count = std::clamp<int>(grid.fileCount, 0, GridBlock::kMaxFiles);
    // Without files the group still gets one method, named for GridFormat::None. The group has to
    // exist in any case, since readTransformationXml recognises a grid interpolation by it.
    if (count == 0) {
        addXmlChild(*addXmlChild(group, "OperationMethod", {}, true), "OperationMethodId",
                    gridMethodName(GridFormat::None), true);
        return;
    }
    for (const GridFileEntry& entry : std::span(grid.files, count)) {
        TiXmlElement& method = *addXmlChild(group, "OperationMethod", {}, true);
        addXmlChild(method, "OperationMethodId", gridMethodName(entry.format), true);
        const std::string_view path = fieldView(entry.path);
        if (entry.format == GridFormat::Nadcon) {
            // Both parameters take their direction from the one entry, as the pair is stored once.
            writeGridFileParameterXml(method, kLatitude, entry.direction, nadconFile(path, 'a'));
            writeGridFileParameterXml(method, kLongitude, entry.direction, nadconFile(path, 'o'));
        } else if (const FormatFiles* files = filesOf(entry.format)) {
            writeGridFileParameterXml(method, files->file, entry.direction, path);
        }
    }
}

HvResult readGridFilesXml(const XmlElement& group, GridBlock& grid) {
    grid.fileCount = 0;
    for (const XmlElement* method = group.firstChild(); method; method = method->nextSibling()) {
        if (!isNamed(*method, "OperationMethod")) continue;
        const XmlElement* name = findXmlChild(*method, "OperationMethodId");
        // The second element name is only a fallback, and its text goes through the same lookup by
        // method name.
        if (!name) name = findXmlChild(*method, "OperationMethodEpsgId");
        // A method with neither name is passed over and takes no place in the array.
        if (!name) continue;
        // Tested before the count is raised, which keeps the index within the array.
        if (grid.fileCount >= GridBlock::kMaxFiles) return eNotApplicable;
        GridFileEntry& entry = grid.files[grid.fileCount++];
        entry.format = gridFormatOfMethodName(textOf(name->text()));
        // The format must be set before this call, because readEntry chooses the parameter to look
        // for by it. A refusal leaves the entry counted.
        if (const HvResult result = readEntry(*method, entry); result != eOk) return result;
    }
    return eOk;
}

void writeRegressionXml(TiXmlElement& method, const RegressionBlock& regression, GxMethod code) {
    for (const Scalar& scalar : kScalars) {
        if (isCarried(scalar, code))
            writeParameterValueWithUomXml(method, scalar.name, regression.*scalar.field, scalar.uom.name);
    }
    for (const Coefficients& coefficients : kCoefficients)
        writeRegressionCoefficientsXml(method, regression.*coefficients.array, coefficients.letter);
}

void readRegressionXml(const ParameterValues& values, RegressionBlock& regression, GxMethod code) {
    for (const Scalar& scalar : kScalars) {
        // Must be the same test as in the writer; otherwise polynomial values would be read into a
        // regression's bytes.
        if (isCarried(scalar, code))
            readNamedParameterValueXml(values, scalar.name, regression.*scalar.field, scalar.uom);
    }
    for (const Coefficients& coefficients : kCoefficients)
        readRegressionCoefficientsXml(values, regression.*coefficients.array, coefficients.letter);
}

}  // namespace Geodexa::xml
