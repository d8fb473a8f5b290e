// transform-points [--via NAME] SOURCE TARGET: reads lines of "x y [z]" and prints them converted from one coordinate
// reference system to another. Each system is a key name of the dictionaries, "EPSG:n" or WKT. Blank lines and lines
// whose first character other than a blank is '#' are copied as they stand. Lines may end in "\r\n".
// A vertical system given as either is refused with what it is and what becomes of heights.
//
// Between two datums the engine takes the transformation made for where the two systems are used, of those whose grid
// files are found, and for a point inside the area of a more accurate one that one; --via names the geodetic
// transformation or path to take instead. Stderr names each transformation when a point first takes it. When a better
// one was passed over for a missing grid file, stderr says so at once, with the file, and which transformation is used
// instead.
#include <common/NumberText.h>
#include <geodexa/EngineMessage.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvGeodeticPathDefinition.h>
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

// What to say of a name that is no horizontal system but a vertical one, or nothing.
std::optional<std::string> verticalSystemNamed(const HvString& name) {
    HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition> vertical;
    if (FormatConverter::getVerticalCoordinateReferenceSystemDefinition(name, vertical) != eOk || !vertical)
        return std::nullopt;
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
        // The converter tries a text as WKT last; a text that holds no bracket is none, and failed as a key name.
        const bool isWkt = std::string_view(text).find_first_of("[(") != std::string_view::npos;
        if (!isWkt) result = HvCoordinateReferenceSystemDefinition::load(name, system);
        const std::string named = std::string_view(text).find('[') == std::string_view::npos
                                      ? "no coordinate reference system is known as \"" + std::string(text) + '"'
                                      : "cannot read " + nameOf(text);
        const std::string why = named + ": " + whyNot(result);
        // A vertical system of that name is said to be one, with what the program does with heights.
        if (const std::optional<std::string> vertical = isWkt ? std::nullopt : verticalSystemNamed(name))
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

// Degrees to a tenth of a millimetre, lengths to a tenth of a millimetre too.
std::string textOf(const std::vector<double>& point, bool isGeographic) {
    std::string text;
    for (std::size_t axis = 0; axis < point.size(); ++axis) {
        if (axis > 0) text += ' ';
        common::appendFixed(text, point[axis], isGeographic && axis < 2 ? 9 : 4);
    }
    return text;
}

bool isGeographic(const HvCoordinateReferenceSystemDefinition& system) {
    CoordinateReferenceSystemType type = kNoCoordinateReferenceSystem;
    system.getType(type);
    return type == kGeographic;
}

// The information that names the stored path of that name, or else the transformation, whose absence the load reports.
HvTransformationInfoPtr wayNamed(const char* name) {
    HvTransformationInfoPtr info = HvTransformationInfo::createObject();
    info->setCode(HvString::fromUtf8(name));
    HvSmartPtr<HvGeodeticPathDefinition> path;
    const bool isPath = HvGeodeticPathDefinition::load(info->getCode(), path) == eOk;
    info->setType(isPath ? HvTransformationInfo::kGeodeticPath : HvTransformationInfo::kGeodeticTransformation);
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

int transformLines(const HvCoordinateReferenceSystemTransformation& transformation, bool toGeographic) {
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
        std::cout << textOf(p, toGeographic) << '\n';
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
                     "  NAME is a geodetic transformation or path to take between the two datums.\n";
        return 2;
    }
    try {
        hvrxDynamicLinker()->loadModule(L"Geodexa");
        const HvCoordinateReferenceSystemDefinitionPtr source = findSystem(argv[1]), target = findSystem(argv[2]);
        const HvTransformationInfoPtr info = via ? wayNamed(via) : HvTransformationInfoPtr();
        HvCoordinateReferenceSystemTransformationPtr transformation;
        if (const HvResult result =
                HvCoordinateReferenceSystemTransformation::load(source, target, transformation, info.get());
            result != eOk) {
            return fail("cannot convert from " + nameOf(argv[1]) + " to " + nameOf(argv[2]) + ": " + whyNot(result));
        }
        return transformLines(*transformation, isGeographic(*target));
    } catch (const HvError& error) {
        const HvError* cause = error.previousError();
        return fail(cause ? std::string(error.what()) + ": " + cause->what() : error.what());
    } catch (const std::runtime_error& error) {
        return fail(error.what());
    }
}
