#include <common/Ascii.h>
#include <common/NumberText.h>
#include <geodexa/EngineMessage.h>
#include <geodexa/FormatConverter.h>
#include <root/HvSetLocale.h>
#include <terravex/coordsys/Differences.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <terravex/naming/NameMapping.h>
#include <terravex/support/Units.h>
#include <terravex/wkt/WktReader.h>
#include <terravex/wkt/WktWriter.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "conversion/LocalSystems.h"
#include "definition/HvCoordinateReferenceSystemDefinitionImpl.h"
#include "definition/HvDatumDefinitionImpl.h"
#include "definition/HvEllipsoidDefinitionImpl.h"
#include "module/EngineLock.h"

namespace Geodexa::FormatConverter {
namespace {

constexpr const char* kUnknownCodeFormat = "An identifier is a key name or an EPSG code.";

using SystemPtr = HvSmartPtr<HvCoordinateReferenceSystemDefinition>;

// The flavours tried after the detected one fails, in order.
constexpr ::WktFlavor kRetries[] = {::WktFlavor::Ogc,     ::WktFlavor::Esri,     ::WktFlavor::Oracle,
                                    ::WktFlavor::GeoTiff, ::WktFlavor::GeoTools, ::WktFlavor::Epsg};

constexpr std::size_t kWktBufferSize = 4096;

// Where the word first stands outside double quotes, so that a name never counts as a keyword.
std::size_t findUnquoted(std::wstring_view text, std::wstring_view word, std::size_t from = 0) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'"') {
            quoted = !quoted;
        } else if (!quoted && i >= from && text.substr(i, word.size()) == word) {
            return i;
        }
    }
    return std::wstring_view::npos;
}

bool isLocalSystem(std::wstring_view wkt) {
    return findUnquoted(wkt, L"LOCAL_CS") != std::wstring_view::npos ||
           findUnquoted(wkt, L"LOCALCS") != std::wstring_view::npos;
}

// A local system is read by its unit alone.
HvResult loadLocalSystem(std::wstring_view wkt, SystemPtr& out) {
    const std::size_t unit = findUnquoted(wkt, L"UNIT");
    const std::size_t open = unit == std::wstring_view::npos ? unit : wkt.find(L'"', unit);
    const std::size_t close = open == std::wstring_view::npos ? open : wkt.find(L'"', open + 1);
    if (close == std::wstring_view::npos) return refuse(eNotApplicable, "The local system names no unit.");
    const std::wstring_view name = wkt.substr(open + 1, close - open - 1);
    const wchar_t* code = localSystemCodeForUnit(name);
    if (!code) return refuse(eInvalidInput, Error::UnknownUnit, narrowed(HvString(std::wstring(name))));
    return HvCoordinateReferenceSystemDefinition::load(code, out);
}

bool isLegalKeyName(std::string_view name) {
    return !name.empty() && name.size() < kKeySize && CS_keyNameCheck(name).has_value();
}

// Makes a name read from a text a legal key of at most 23 characters. An empty name stays empty: a system on a bare
// ellipsoid comes with a datum that has none.
void makeLegalKeyName(char (&name)[kKeySize]) {
    std::string_view text = textOf(name);
    if (text.empty()) return;
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    text = CS_strTrim(text.substr(0, kKeySize - 1));
    if (text.size() >= 2 &&
        ((text.front() == '[' && text.back() == ']') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, text.size() - 2);
    std::string kept;
    bool seenColon = false, seenLetter = false;
    for (const char c : text) {
        if (CS_isAlpha(c)) {
            seenLetter = true;
            kept += c;
        } else if (CS_isDigit(c)) {
            kept += c;
        } else if (c == ':') {
            if (!seenColon) kept += c;
            seenColon = true;
        } else if (std::string_view("_-$.;~/").find(c) != std::string_view::npos) {
            kept += c;
        }
    }
    if (kept.empty()) kept.push_back('A');
    if (!seenLetter) kept.front() = 'A';
    // After an optional ':' and any digits, a name goes on with '_', ':' or a letter.
    std::size_t next = kept.front() == ':' ? 1 : 0;
    while (next < kept.size() && CS_isDigit(kept[next])) ++next;
    if (next < kept.size() && kept[next] != '_' && kept[next] != ':' && !CS_isAlpha(kept[next])) kept.erase(next, 1);
    setField(name, kept);
}

// Reads the text in the flavour given, or detects it and tries the others. A text refused for its parameters is not
// tried again: another flavour would misread it, or refuse the same scale. When every flavour refuses it, the reason is
// that of the flavour that the text showed, or of the first one tried when it showed none, not of the last one tried.
bool readRecords(::WktFlavor flavour, const std::string& wkt, cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el) {
    if (flavour == ::WktFlavor::Undetermined) flavour = ::WktFlavor::None;
    const EngineGuard guard;
    if (wktToCsDefinitions(&cs, &dt, &el, flavour, wkt, true) == 0) return true;
    const bool isForItsParameters =
        CS_lastErrorCode == Error::WktParameters || CS_lastErrorCode == Error::InvalidScaleReduction;
    if (flavour != ::WktFlavor::None || isForItsParameters) return false;
    Error firstError = CS_lastErrorCode;
    std::string firstMessage = CS_lastErrorMessage;
    for (const ::WktFlavor retry : kRetries) {
        cs = {}, dt = {}, el = {};
        if (wktToCsDefinitions(&cs, &dt, &el, retry, wkt, true) == 0) return true;
        if (firstError == Error::WktFlavour) firstError = CS_lastErrorCode, firstMessage = CS_lastErrorMessage;
    }
    CS_lastErrorCode = firstError;
    std::snprintf(CS_lastErrorMessage, sizeof CS_lastErrorMessage, "%s", firstMessage.c_str());
    return false;
}

void repairNames(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el) {
    if (!isLegalKeyName(textOf(cs.key))) makeLegalKeyName(cs.key);
    if (!isLegalKeyName(textOf(dt.key))) {
        makeLegalKeyName(dt.key);
        setField(cs.datum, textOf(dt.key));
    }
    if (!isLegalKeyName(textOf(el.key))) {
        makeLegalKeyName(el.key);
        if (!textOf(dt.key).empty()) {
            setField(dt.ellipsoid, textOf(el.key));
        } else {
            setField(cs.ellipsoid, textOf(el.key));
        }
    }
}

std::string_view projectionKind(std::string_view key) { return equalsNoCase(key, "UTM") ? "TM" : key; }

bool haveOneFactor(std::string_view a, std::string_view b) {
    for (const ::UnitType type : {::UnitType::Linear, ::UnitType::Angular}) {
        const double factor = CS_unitFactor(type, a);
        if (factor > 0) return factor == CS_unitFactor(type, b);
    }
    return false;
}

// Whether the text's system converts otherwise than the dictionary's of the same projection. What does not change a
// conversion is made equal first: another name of the same unit, origin angles within 1e-7 degree, scale reductions
// within 1e-9, and a quadrant of 0 for 1. Axes in another order or direction are another answer: a text that gives its
// southing first is read so, whether or not it carries a dictionary system's name.
bool differsInSubstance(const cs_Csdef_& dictionary, const cs_Csdef_& text) {
    const cs_Csdef_ was = utmAsTransverseMercator(dictionary);
    cs_Csdef_ now = utmAsTransverseMercator(text);
    const EngineGuard guard;
    const auto isPlain = [](std::int16_t quadrant) { return quadrant == 0 || quadrant == 1; };
    if (isPlain(now.quadrant) && isPlain(was.quadrant)) now.quadrant = was.quadrant;
    if (!equalsNoCase(textOf(now.unit), textOf(was.unit)) && haveOneFactor(textOf(now.unit), textOf(was.unit)))
        setField(now.unit, textOf(was.unit));
    for (double cs_Csdef_::*angle : {&cs_Csdef_::originLongitude, &cs_Csdef_::originLatitude}) {
        if (std::fabs(now.*angle - was.*angle) <= 1e-7) now.*angle = was.*angle;
    }
    if (std::fabs(now.scaleReduction - was.scaleReduction) <= 1e-9) now.scaleReduction = was.scaleReduction;
    return CS_csDiffReport(was, now) != 0;
}

// Whether a text's system of another projection than the dictionary's gives the same grid all the same, as a
// Mercator spelt by its standard parallel does for one stored by its scale: in the same unit, over the stored system's
// useful range, each point of a raster of five by five goes to the same place within a millimetre in both.
bool givesTheSameGrid(const cs_Csdef_& stored, const cs_Csdef_& text, const cs_Dtdef_& dt, const cs_Eldef_& el) {
    const EngineGuard guard;
    const ErrorKept kept;
    const double metresPerUnit = CS_linearUnitFactor(textOf(stored.unit));
    if (!(metresPerUnit > 0) || metresPerUnit != CS_linearUnitFactor(textOf(text.unit))) return false;
    const cs_Dtdef_* datum = textOf(dt.key).empty() ? nullptr : &dt;
    const CoordsysSetupPtr was = CS_csSetupFromDefs(stored, datum, el), now = CS_csSetupFromDefs(text, datum, el);
    if (!was || !now) return false;
    constexpr int kSteps = 4;
    const Box& range = was->geographicLimits;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const double ll[3] = {was->centralMeridian + range.min.x + (range.max.x - range.min.x) * i / kSteps,
                                  range.min.y + (range.max.y - range.min.y) * j / kSteps, 0};
            double xyWas[3], xyNow[3];
            const int statusWas = CS_geographicToCs(*was, xyWas, ll), statusNow = CS_geographicToCs(*now, xyNow, ll);
            if (statusWas != statusNow) return false;
            if (statusWas == 0 && std::hypot(xyWas[0] - xyNow[0], xyWas[1] - xyNow[1]) * metresPerUnit > 0.001)
                return false;
        }
    }
    return true;
}

HvString codeOf(const HvDefinitionBase& definition) {
    HvString code;
    definition.getCode(code);
    return code;
}

// The dictionary system that the records describe, when there is one.
SystemPtr dictionarySystem(const cs_Csdef_& cs, const cs_Dtdef_& dt, const cs_Eldef_& el) {
    SystemPtr loaded;
    if (HvCoordinateReferenceSystemDefinition::load(widened(textOf(cs.key)), loaded) != eOk) return {};
    HvString datum, ellipsoid;
    loaded->getDatum(datum);
    loaded->getEllipsoid(ellipsoid, true);
    if (!codeOf(*loaded).equalsNoCase(widened(textOf(cs.key))) || !datum.equalsNoCase(widened(textOf(dt.key))) ||
        !ellipsoid.equalsNoCase(widened(textOf(el.key))))
        return {};
    const cs_Csdef_& stored = *HvCoordinateReferenceSystemDefinitionImpl::getImpl(loaded.get())->record();
    const bool isSameKind =
        equalsNoCase(projectionKind(textOf(stored.projection)), projectionKind(textOf(cs.projection)));
    if (isSameKind ? differsInSubstance(stored, cs) : !givesTheSameGrid(stored, cs, dt, el)) return {};
    return loaded;
}

SystemPtr newSystem(const cs_Csdef_& cs, const cs_Dtdef_& dt, const cs_Eldef_& el) {
    const HvEllipsoidDefinitionPtr ellipsoid = HvEllipsoidDefinition::createObject();
    HvEllipsoidDefinitionImpl::getImpl(ellipsoid.get())->setRecord(&el);
    SystemPtr system = HvCoordinateReferenceSystemDefinition::createObject();
    HvCoordinateReferenceSystemDefinitionImpl::getImpl(system.get())->setRecord(&cs);
    if (!textOf(cs.datum).empty()) {
        const HvDatumDefinitionPtr datum = HvDatumDefinition::createObject();
        HvDatumDefinitionImpl::getImpl(datum.get())->setRecord(&dt);
        datum->setEllipsoidDefinition(ellipsoid);
        system->setDatumDefinition(datum);
    } else {
        system->setEllipsoidDefinition(ellipsoid);
    }
    return system;
}

// wktToDefinition, telling also whether the definition is the dictionary's or one built from the text. A built one
// may carry a dictionary system's code, though its datum, ellipsoid or numbers are the text's own.
HvResult readWkt(WktFlavor flavour, const HvString& wkt, SystemPtr& out, bool& isDictionarys) {
    const HvSetLocale locale;
    isDictionarys = false;
    if (isLocalSystem(wkt.view())) {
        const HvResult result = loadLocalSystem(wkt.view(), out);
        isDictionarys = result == eOk;
        return result;
    }
    cs_Csdef_ cs{};
    cs_Dtdef_ dt{};
    cs_Eldef_ el{};
    if (!readRecords(static_cast<::WktFlavor>(flavour), narrowed(wkt), cs, dt, el)) return eNotApplicable;
    repairNames(cs, dt, el);
    if (SystemPtr known = dictionarySystem(cs, dt, el)) {
        out = std::move(known);
        isDictionarys = true;
    } else {
        out = newSystem(cs, dt, el);
    }
    return eOk;
}

// The fixed form without trailing zeros, except for the smallest magnitudes, which keep all their digits.
std::string formatDouble(double value) {
    std::string text;
    if (std::fabs(value) <= 1e-12) return "0";
    if (std::fabs(value) > 0.0001) {
        common::appendDouble(text, value, 'f', 17);
        text.erase(text.find_last_not_of('0') + 1);
        text.erase(text.find_last_not_of('.') + 1);
    } else {
        common::appendDouble(text, value, 'E', 17);
    }
    return text.empty() ? "0" : text;
}

std::wstring localSystemWkt(const HvString& unit, double scale) {
    return L"LOCAL_CS[\"Non-Earth (" + std::wstring(unit.view()) + L")\",LOCAL_DATUM[\"Local Datum\",0],UNIT[\"" +
           std::wstring(unit.view()) + L"\", " + common::widen(formatDouble(scale)) +
           L"],AXIS[\"X\",EAST],AXIS[\"Y\",NORTH]]";
}

// The EPSG number of an identifier: digits, perhaps behind any of the letters of "EPSG:", and nothing after them but
// blanks. 0 for anything else: "EPSG:2263.5" is no code, and reading its first digits would name another system.
std::uint32_t epsgNumberOf(const HvString& id) {
    const std::string text = narrowed(id.upper().trimmedLeft(L"EPSG:"));
    const std::string_view digits = CS_strTrim(text);
    constexpr std::size_t kMostDigits = 9;
    const bool isWhole = !digits.empty() && digits.size() <= kMostDigits &&
                         std::ranges::all_of(digits, [](char c) { return common::isDigit(c); });
    return isWhole ? static_cast<std::uint32_t>(common::int32Prefix(digits).value) : 0;
}

// The key name of the system that carries the number, else the one that the name mapper holds for it; copied under the
// lock, since the mapper's answer is only lent. The systems' own numbers answer without reading the whole name map.
std::optional<std::string> keyNameOf(std::uint32_t epsg) {
    if (epsg == 0) return std::nullopt;
    const EngineGuard guard;
    if (std::optional<std::string> key = CS_csKeyOfEpsg(epsg)) return key;
    const char* name = NameMapperEpsgToName(epsg);
    return name ? std::optional<std::string>(name) : std::nullopt;
}

// A number that no system carries: when the dictionaries leave out an object of one of the kinds under it, the refusal
// says what it is and why, as eKeyNotFound; else eNotApplicable, with no reason.
HvResult refuseLeftOut(std::uint32_t epsg, std::initializer_list<std::string_view> kinds) {
    std::optional<std::string> leftOut;
    {
        const EngineGuard guard;
        leftOut = CS_leftOutOfDictionaries(epsg, kinds);
    }
    if (!leftOut) return eNotApplicable;
    return refuse(eKeyNotFound, std::move(*leftOut));
}

// The system that carries the EPSG number that `id` holds, and its key name.
HvResult systemOfNumber(const HvString& id, HvString& name, SystemPtr& system) {
    const std::uint32_t epsg = epsgNumberOf(id);
    if (epsg == 0) return refuse(eNotApplicable, "The identifier holds no EPSG number.");
    const std::optional<std::string> key = keyNameOf(epsg);
    if (!key) return refuseLeftOut(epsg, {"geographic", "projected"});
    if (HvCoordinateReferenceSystemDefinition::load(widened(*key), system) != eOk) return eNotApplicable;
    name = widened(*key);
    return eOk;
}

}  // namespace

HvResult wktToDefinition(WktFlavor flavour, const HvString& wkt, SystemPtr& definition) {
    beginCall();
    bool isDictionarys = false;
    return readWkt(flavour, wkt, definition, isDictionarys);
}

HvResult definitionToWkt(const HvCoordinateReferenceSystemDefinition* definition, WktFlavor flavour, HvString& wkt) {
    beginCall();
    const HvSetLocale locale;
    wkt.clear();
    if (!definition) return refuse(eInvalidInput, kNoDefinition);
    CoordinateReferenceSystemType type = kNoCoordinateReferenceSystem;
    if (definition->getType(type) != eOk || type == kNoCoordinateReferenceSystem)
        return refuse(eNotApplicable, "The definition names no projection.");
    if (type == kNonEarth) {
        HvString unit;
        double scale = 0;
        definition->getUnits(unit);
        definition->getUnitScale(scale);
        wkt = HvString(localSystemWkt(unit, scale));
        return eOk;
    }
    HvDatumDefinitionPtr datum;
    const bool hasDatum = definition->getDatumDefinition(datum) == eOk;
    HvEllipsoidDefinitionPtr ellipsoid;
    if (definition->getEllipsoidDefinition(ellipsoid, true) != eOk) return eNotApplicable;
    const cs_Csdef_* cs = HvCoordinateReferenceSystemDefinitionImpl::getImpl(definition)->record();
    const cs_Dtdef_* dt = hasDatum ? HvDatumDefinitionImpl::getImpl(datum.get())->record() : nullptr;
    const cs_Eldef_* el = HvEllipsoidDefinitionImpl::getImpl(ellipsoid.get())->record();
    std::string buffer(kWktBufferSize, '\0');
    {
        const EngineGuard guard;
        if (csToWkt(buffer.data(), buffer.size(), static_cast<::WktFlavor>(flavour), cs, dt, el, kWktMapNames) != 0)
            return eNotApplicable;
    }
    wkt = widened(buffer.c_str());
    return eOk;
}

HvResult idToId(CodeFormatType from, const HvString& id, CodeFormatType to, HvString& out) {
    beginCall();
    if (to != kKeyName && to != kEpsgCode) return refuse(eNotApplicable, kUnknownCodeFormat);
    SystemPtr system;
    if (from == kEpsgCode) {
        if (epsgNumberOf(id) == 0) return refuse(eNotApplicable, "The identifier holds no EPSG number.");
        if (to == kEpsgCode) {
            out = id;
            return eOk;
        }
        const DictionaryReading reading;
        return systemOfNumber(id, out, system);
    }
    if (from != kKeyName) return refuse(eNotApplicable, kUnknownCodeFormat);
    if (HvCoordinateReferenceSystemDefinition::load(id, system) != eOk) return eNotApplicable;
    if (to == kKeyName) {
        out = id;
        return eOk;
    }
    std::uint32_t epsg = 0;
    {
        const EngineGuard guard;
        epsg = NameMapperNameToEpsg(narrowed(id));
    }
    if (epsg == 0) return eNotApplicable;
    out = HvString::format(L"%u", epsg);
    return eOk;
}

HvResult idToWkt(CodeFormatType from, const HvString& id, WktFlavor flavour, HvString& wkt) {
    beginCall();
    const HvSetLocale locale;
    if (flavour == kWktDetect) return refuse(eNotApplicable, "A text is written in a flavour that is named.");
    HvString name;
    if (const HvResult result = idToId(from, id, kKeyName, name); result != eOk) return result;
    SystemPtr system;
    if (const HvResult result = HvCoordinateReferenceSystemDefinition::load(name, system); result != eOk) return result;
    return definitionToWkt(system, flavour, wkt);
}

HvResult wktToId(WktFlavor flavour, const HvString& wkt, CodeFormatType to, HvString& id) {
    beginCall();
    SystemPtr system;
    bool isDictionarys = false;
    if (const HvResult result = readWkt(flavour, wkt, system, isDictionarys); result != eOk) return result;
    if (!isDictionarys) return refuse(eNotApplicable, "The text describes no system of the dictionary.");
    HvString code;
    if (const HvResult result = system->getCode(code); result != eOk) return result;
    return idToId(kKeyName, code, to, id);
}

HvResult getCoordinateReferenceSystemDefinition(const HvString& text, SystemPtr& definition) {
    beginCall();
    std::string byKey;
    {
        // The key and the number are one answer, read from the dictionaries as they stood when it began.
        const DictionaryReading reading;
        if (HvCoordinateReferenceSystemDefinition::load(text, definition) == eOk) return eOk;
        byKey = getEngineMessage().utf8();
        beginCall();
        HvString name;
        const HvResult byNumber = systemOfNumber(text, name, definition);
        if (byNumber == eOk || byNumber == eKeyNotFound) return byNumber;
    }
    const HvResult result = wktToDefinition(kWktDetect, text, definition);
    // A text without a bracket is no WKT, and was meant as a key name or a number: the key's look-up tells why not.
    const bool isWkt = text.find(L'[') != HvString::npos || text.find(L'(') != HvString::npos;
    if (result != eOk && !isWkt && !byKey.empty()) return refuse(result, std::move(byKey));
    return result;
}

HvResult getVerticalCoordinateReferenceSystemDefinition(
    const HvString& text, HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& definition) {
    beginCall();
    using Vertical = HvVerticalCoordinateReferenceSystemDefinition;
    const DictionaryReading reading;
    if (Vertical::load(text, definition) == eOk) return eOk;
    const std::uint32_t epsg = epsgNumberOf(text);
    const std::optional<std::string> name = keyNameOf(epsg);
    if (!name) return refuseLeftOut(epsg, {"vertical"});
    if (Vertical::load(widened(*name), definition) != eOk) return eNotApplicable;
    return eOk;
}

}  // namespace Geodexa::FormatConverter
