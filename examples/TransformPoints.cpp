// transform-points [--via NAME] SOURCE TARGET: reads lines of "x y [z]" and prints them converted from one coordinate
// reference system to another. Each system is a key name of the dictionaries, "EPSG:n" or WKT. Blank lines and lines
// whose first character other than a blank is '#' are copied as they stand. Lines may end in "\r\n".
// A vertical system given as either is refused with what it is and what becomes of heights.
//
// Between two datums the engine takes the transformation made for where the two systems are used, of those whose grid
// files are found, and for a point inside the area of a more accurate one that one; --via names the geodetic
// transformation or path to take instead, by its key name, its EPSG number ("EPSG:n" or digits) or its name in the EPSG
// registry. Where points take more than one, stderr names each transformation when a point first takes it. When a
// better one was passed over for a missing grid file, stderr says so at once, with the file, and which transformation
// is used instead.
#include <common/Ascii.h>
#include <common/NumberText.h>
#include <geodexa/EngineMessage.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvGeodeticPathDefinition.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace Geodexa;

namespace {

int fail(const std::string& reason) {
    std::cerr << "transform-points: " << reason << '\n';
    return 1;
}

// The meaning of a result, then the engine's own words for it when it gave some.
std::string whyNot(HvResult result) {
    const HvString message = getEngineMessage();
    return hvResultText(result) + (message.empty() ? std::string() : " (" + message.utf8() + ")");
}

// A system of the command line as a message names it: a WKT text by the name that it gives itself, not whole.
std::string nameOf(std::string_view argument) {
    if (argument.find('[') == std::string_view::npos) return std::string(argument);
    const std::size_t open = argument.find('"'), close = argument.find('"', open + 1);
    if (close == std::string_view::npos) return "the WKT text";
    return "the WKT of \"" + std::string(argument.substr(open + 1, close - open - 1)) + '"';
}

// What to say of a name that is no horizontal system but a vertical one, or nothing. A vertical system that the
// dictionaries leave out is refused as `named`, with why.
std::optional<std::string> verticalSystemNamed(const HvString& name, const std::string& named) {
    HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition> vertical;
    const HvResult result = FormatConverter::getVerticalCoordinateReferenceSystemDefinition(name, vertical);
    if (result == eKeyNotFound) return named + ": " + whyNot(result);
    if (result != eOk || !vertical) return std::nullopt;
    HvString description, datum;
    HvVerticalCoordinateReferenceSystemDefinition::Type type =
        HvVerticalCoordinateReferenceSystemDefinition::kUnknownHeights;
    vertical->getDescription(description);
    vertical->getDatum(datum);
    vertical->getType(type);
    const std::string what = '"' + std::string(name.utf8()) + "\" (" + description.utf8() + ")";
    if (type == HvVerticalCoordinateReferenceSystemDefinition::kEllipsoidalHeights) {
        return what + " is a system of heights above the ellipsoid of " + datum.utf8() +
               ", not a horizontal one: transform-points converts between horizontal systems, and carries a point's "
               "third number through them as its height above the ellipsoid; give a horizontal system on " +
               datum.utf8() + " and the height as the third number";
    }
    return what +
           " is a system of gravity-related heights, not a horizontal one: transform-points converts between "
           "horizontal systems, and converts no such heights";
}

HvCoordinateReferenceSystemDefinitionPtr findSystem(const char* text) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    const HvString name = HvString::fromUtf8(text);
    if (HvResult result = FormatConverter::getCoordinateReferenceSystemDefinition(name, system); result != eOk) {
        // The converter tries a text as WKT last; a text that holds no bracket is none, and failed as a key name. An
        // EPSG number that the dictionaries leave out is refused before that, with why.
        const bool isWkt = std::string_view(text).find_first_of("[(") != std::string_view::npos;
        if (!isWkt && result != eKeyNotFound) result = HvCoordinateReferenceSystemDefinition::load(name, system);
        const std::string named = std::string_view(text).find('[') == std::string_view::npos
                                      ? "no coordinate reference system is known as \"" + std::string(text) + '"'
                                      : "cannot read " + nameOf(text);
        const std::string why = named + ": " + whyNot(result);
        // A vertical system of that name is said to be one, with what the program does with heights.
        if (const std::optional<std::string> vertical = isWkt ? std::nullopt : verticalSystemNamed(name, named))
            throw std::runtime_error(*vertical);
        throw std::runtime_error(why);
    }
    return system;
}

// Two or three numbers, or nothing.
std::optional<std::vector<double>> pointOf(const std::string& line) {
    std::istringstream words(line);
    std::vector<double> numbers;
    for (std::string word; words >> word;) {
        const std::optional<double> number = common::parseDouble(word);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    if (numbers.size() < 2 || numbers.size() > 3) return std::nullopt;
    return numbers;
}

// The decimals that a point of a system is printed with: degrees and lengths to a tenth of a millimetre or finer, in
// units of a metre or less and in longer ones (a chain is some 20 m) alike.
struct Decimals {
    int horizontal = 4;
    int height = 4;
};

Decimals decimalsOf(const HvCoordinateReferenceSystemDefinition& system) {
    CoordinateReferenceSystemType type = kNoCoordinateReferenceSystem;
    system.getType(type);
    if (type == kGeographic) return {9, 4};
    double metres = 1;
    system.getUnitScale(metres);
    int decimals = 4;  // a unit a little longer than a metre (the German legal metre) is resolved finely enough by it
    for (constexpr int kMost = 9; metres > 1.001 && decimals < kMost; metres /= 10) ++decimals;
    return {decimals, decimals};
}

std::string textOf(const std::vector<double>& point, Decimals decimals) {
    std::string text;
    for (std::size_t axis = 0; axis < point.size(); ++axis) {
        if (axis > 0) text += ' ';
        common::appendFixed(text, point[axis], axis < 2 ? decimals.horizontal : decimals.height);
    }
    return text;
}

// The EPSG number of "EPSG:n" or of digits alone, with blanks around them or after the colon as a system may be
// given; 0 for any other text.
int epsgNumberOf(std::string_view text) {
    constexpr std::string_view kPrefix = "EPSG:";
    text = common::trimmed(text);
    if (text.size() > kPrefix.size() && common::equalsNoCase(text.substr(0, kPrefix.size()), kPrefix))
        text = common::trimmed(text.substr(kPrefix.size()));
    const common::Prefix<std::int32_t> number = common::int32Prefix(text);
    const bool isNumber = !text.empty() && number.length == text.size() && common::isDigit(text.front());
    return isNumber ? number.value : 0;
}

// Whether the description is the registry's name, which it holds before the bracket of the registry's version.
bool isNamed(const HvString& description, std::string_view name) {
    const std::string text = description.utf8();
    const std::size_t version = text.rfind(" [");
    return common::equalsNoCase(text, name) ||
           (version != std::string::npos && common::equalsNoCase(std::string_view(text).substr(0, version), name));
}

struct Way {
    HvString code;
    HvTransformationInfo::TransformationInfoType type;
    short epsgCode;
};

// What a name of the command line asks for: the EPSG number of "EPSG:n" or digits, else the registry's name.
struct WayName {
    std::string_view name;
    int epsgNumber;

    template <class Definition>
    std::optional<Way> match(const Definition& definition, HvTransformationInfo::TransformationInfoType type) const {
        short code = 0;
        HvString description, key;
        definition.getEpsgCode(code);
        definition.getDescription(description);
        definition.getCode(key);
        if (epsgNumber != 0 ? code != epsgNumber : !isNamed(description, name)) return std::nullopt;
        return Way{key, type, code};
    }
};

void addMatch(std::optional<Way> way, std::vector<Way>& ways) {
    if (way) ways.push_back(*way);
}

// The candidates between the two systems that the name stands for.
std::vector<Way> candidatesNamed(const WayName& wanted, const HvCoordinateReferenceSystemDefinition& source,
                                 const HvCoordinateReferenceSystemDefinition& target) {
    using enum HvTransformationInfo::TransformationInfoType;
    HvArray<HvTransformationInfoPtr> candidates;
    std::vector<Way> ways;
    if (HvTransformationInfo::loadAll(&source, &target, candidates) != eOk) return ways;
    for (const HvTransformationInfoPtr& candidate : candidates) {
        HvSmartPtr<HvGeodeticPathDefinition> path;
        HvSmartPtr<HvGeodeticTransformationDefinition> transformation;
        if (candidate->getType() == kGeodeticPath && HvGeodeticPathDefinition::load(candidate->getCode(), path) == eOk)
            addMatch(wanted.match(*path, kGeodeticPath), ways);
        if (candidate->getType() == kGeodeticTransformation &&
            HvGeodeticTransformationDefinition::load(candidate->getCode(), transformation) == eOk)
            addMatch(wanted.match(*transformation, kGeodeticTransformation), ways);
    }
    return ways;
}

// Whether the way is one of those between the two systems' datums.
bool joinsTheDatums(const HvTransformationInfo& way, const HvCoordinateReferenceSystemDefinition& source,
                    const HvCoordinateReferenceSystemDefinition& target) {
    HvArray<HvTransformationInfoPtr> candidates;
    if (HvTransformationInfo::loadAll(&source, &target, candidates) != eOk) return false;
    return std::ranges::any_of(candidates, [&](const HvTransformationInfoPtr& candidate) {
        return candidate->getType() == way.getType() && candidate->getCode().equalsNoCase(way.getCode());
    });
}

// Every stored definition of the kind that the name stands for, the user's before the distribution's.
template <class Definition>
void addAllNamed(const WayName& wanted, HvTransformationInfo::TransformationInfoType type, std::vector<Way>& ways) {
    HvArray<HvSmartPtr<Definition>> all;
    if (Definition::loadAll(all) != eOk) return;
    for (const HvSmartPtr<Definition>& definition : all) addMatch(wanted.match(*definition, type), ways);
}

// For the EPSG number of a transformation that the dictionaries leave out, ": " and the refusal of its load as
// "EPSG:n", which says what it is and why; else nothing. The refusal's words tell it from that of a number that they do
// not know, which adds nothing to "not known".
std::string whyLeftOut(int epsgNumber) {
    if (epsgNumber == 0) return {};
    HvSmartPtr<HvGeodeticTransformationDefinition> transformation;
    const HvResult result = HvGeodeticTransformationDefinition::load(
        HvString::fromUtf8("EPSG:" + std::to_string(epsgNumber)), transformation);
    if (result == eOk || getEngineMessage().utf8().find(" is left out of the dictionaries: ") == std::string::npos)
        return {};
    return ": " + whyNot(result);
}

// The information that names the stored path or transformation of that key name, EPSG number or registry name: one
// between the two systems, else any, whose load then says why it does not join them. A name that stands for none, or
// for several different ones, is refused.
HvTransformationInfoPtr wayNamed(const char* name, const HvCoordinateReferenceSystemDefinition& source,
                                 const HvCoordinateReferenceSystemDefinition& target) {
    using enum HvTransformationInfo::TransformationInfoType;
    const HvString code = HvString::fromUtf8(name);
    std::vector<Way> ways;
    HvSmartPtr<HvGeodeticPathDefinition> path;
    HvSmartPtr<HvGeodeticTransformationDefinition> transformation;
    if (HvGeodeticPathDefinition::load(code, path) == eOk) {
        ways.push_back({code, kGeodeticPath, 0});
    } else if (HvGeodeticTransformationDefinition::load(code, transformation) == eOk) {
        ways.push_back({code, kGeodeticTransformation, 0});
    } else {
        const WayName wanted{name, epsgNumberOf(name)};
        ways = candidatesNamed(wanted, source, target);
        if (ways.empty()) {
            addAllNamed<HvGeodeticTransformationDefinition>(wanted, kGeodeticTransformation, ways);
            addAllNamed<HvGeodeticPathDefinition>(wanted, kGeodeticPath, ways);
        }
    }
    if (ways.empty()) {
        throw std::runtime_error("no geodetic transformation or path is known as \"" + std::string(name) + '"' +
                                 whyLeftOut(epsgNumberOf(name)));
    }
    // A copy in the user's dictionary is the same transformation, and hides the distribution's.
    const bool isOne = std::ranges::all_of(ways, [&](const Way& way) {
        return way.type == ways.front().type && way.epsgCode != 0 && way.epsgCode == ways.front().epsgCode;
    });
    if (ways.size() > 1 && !isOne) {
        std::string keys;
        for (const Way& way : ways) keys += (keys.empty() ? "" : ", ") + std::string(way.code.utf8());
        throw std::runtime_error('"' + std::string(name) + "\" names more than one geodetic transformation or path (" +
                                 keys + "): give one of their keys");
    }
    HvTransformationInfoPtr info = HvTransformationInfo::createObject();
    info->setCode(ways.front().code);
    info->setType(ways.front().type);
    return info;
}

std::string namesOf(const HvArray<HvTransformationInfoPtr>& ways) {
    std::string names;
    for (const HvTransformationInfoPtr& way : ways)
        names += (names.empty() ? "" : ", ") + std::string(way->getCode().utf8());
    return names;
}

// What the points take between the two datums, each way named once. Where a point inside the area of a more accurate
// transformation takes that one, the first point to take a way names it: the one chosen for the whole area, and each
// of the others for the points inside its area. A fallback is never silent: when a more accurate transformation could
// not be set up, what is used instead is named at once, with what was passed over and why.
class WaysTaken {
public:
    explicit WaysTaken(const HvCoordinateReferenceSystemTransformation& transformation)
        : m_transformation(transformation) {
        HvArray<HvTransformationInfoPtr> regional;
        m_isChosenForEachPoint = transformation.getRegionalTransformationInfo(regional) == eOk && regional.size() > 0;
        HvArray<HvTransformationInfoPtr> used;
        if (transformation.getTransformationInfo(used) == eOk) m_wholeArea = namesOf(used);
        reportFallback();
    }

    // Before the point is converted.
    void take(double x, double y) {
        if (!m_isChosenForEachPoint) return;
        HvArray<HvTransformationInfoPtr> used;
        if (m_transformation.getTransformationInfo(x, y, used) != eOk) return;
        const std::string names = namesOf(used);
        if (std::ranges::find(m_named, names) != m_named.end()) return;
        m_named.push_back(names);
        std::cout.flush();  // the note comes before the point that takes the way first
        if (names == m_wholeArea) {
            std::cerr << "transform-points: using " << names
                      << ", chosen for the whole area; a point inside the area of a more accurate transformation "
                         "uses that one\n";
        } else {
            std::cerr << "transform-points: using " << names << " for the points inside "
                      << (used.size() > 1 ? "their areas" : "its area") << '\n';
        }
    }

private:
    void reportFallback() {
        HvArray<HvTransformationInfoPtr> passedOver;
        HvArray<HvString> reasons;
        if (m_transformation.getPassedOver(passedOver, reasons) != eOk || passedOver.size() == 0) return;
        std::cerr << "transform-points: using " << (m_wholeArea.empty() ? "no shift" : m_wholeArea) << '\n';
        m_named.push_back(m_wholeArea);
        for (std::size_t i = 0; i < passedOver.size() && i < reasons.size(); ++i)
            std::cerr << "transform-points: not using " << passedOver[i]->getCode().utf8() << ": " << reasons[i].utf8()
                      << '\n';
    }

    const HvCoordinateReferenceSystemTransformation& m_transformation;
    bool m_isChosenForEachPoint = false;
    std::string m_wholeArea;
    std::vector<std::string> m_named;
};

int transformLines(const HvCoordinateReferenceSystemTransformation& transformation, Decimals decimals) {
    WaysTaken ways(transformation);
    int number = 0;
    for (std::string line; std::getline(std::cin, line);) {
        ++number;
        if (line.ends_with('\r')) line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            std::cout << line << '\n';
            continue;
        }
        std::optional<std::vector<double>> point = pointOf(line);
        if (!point) return fail("line " + std::to_string(number) + ": \"" + line + "\" is not \"x y\" or \"x y z\"");
        std::vector<double>& p = *point;
        ways.take(p[0], p[1]);
        const HvResult result =
            p.size() == 2 ? transformation.transform(p[0], p[1]) : transformation.transform(p[0], p[1], p[2]);
        if (result != eOk) return fail("line " + std::to_string(number) + ": " + whyNot(result));
        std::cout << textOf(p, decimals) << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* via = nullptr;
    if (argc == 5 && std::string_view(argv[1]) == "--via") {
        via = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::cerr << "Usage: transform-points [--via NAME] SOURCE TARGET < POINTS\n"
                     "  SOURCE and TARGET are key names, \"EPSG:n\" or WKT; each line of POINTS is \"x y [z]\".\n"
                     "  NAME is a geodetic transformation or path to take between the two datums: its key name,\n"
                     "  \"EPSG:n\" or its name in the EPSG registry.\n";
        return 2;
    }
    try {
        hvrxDynamicLinker()->loadModule(L"Geodexa");
        const HvCoordinateReferenceSystemDefinitionPtr source = findSystem(argv[1]), target = findSystem(argv[2]);
        const HvTransformationInfoPtr info = via ? wayNamed(via, *source, *target) : HvTransformationInfoPtr();
        HvCoordinateReferenceSystemTransformationPtr transformation;
        if (const HvResult result =
                HvCoordinateReferenceSystemTransformation::load(source, target, transformation, info.get());
            result != eOk) {
            const std::string between = "cannot convert from " + nameOf(argv[1]) + " to " + nameOf(argv[2]) + ": ";
            // Read before the look at the datums, which is a call of its own and leaves its own message.
            const std::string why = whyNot(result);
            if (info && !joinsTheDatums(*info, *source, *target))
                return fail(between + std::string(info->getCode().utf8()) + " does not join the datums of the two");
            return fail(between + why);
        }
        return transformLines(*transformation, decimalsOf(*target));
    } catch (const HvError& error) {
        const HvError* cause = error.previousError();
        return fail(cause ? std::string(error.what()) + ": " + cause->what() : error.what());
    } catch (const std::runtime_error& error) {
        return fail(error.what());
    }
}
