// transform-points SOURCE TARGET: reads lines of "x y [z]" and prints them converted from one coordinate reference
// system to another. Each system is a key name of the dictionaries, "EPSG:n" or WKT. Blank lines and lines whose first
// character other than a blank is '#' are copied as they stand. Lines may end in "\r\n".
#include <common/NumberText.h>
#include <geodexa/EngineMessage.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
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

HvCoordinateReferenceSystemDefinitionPtr findSystem(const char* text) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    const HvString name = HvString::fromUtf8(text);
    if (HvResult result = FormatConverter::getCoordinateReferenceSystemDefinition(name, system); result != eOk) {
        // The converter tries a text as WKT last; a text that holds no bracket is none, and failed as a key name.
        if (std::string_view(text).find_first_of("[(") == std::string_view::npos)
            result = HvCoordinateReferenceSystemDefinition::load(name, system);
        throw std::runtime_error(std::string("no coordinate reference system is known as \"") + text +
                                 "\": " + whyNot(result));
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

int transformLines(const HvCoordinateReferenceSystemTransformation& transformation, bool toGeographic) {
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
        const HvResult result =
            p.size() == 2 ? transformation.transform(p[0], p[1]) : transformation.transform(p[0], p[1], p[2]);
        if (result != eOk) return fail("line " + std::to_string(number) + ": " + whyNot(result));
        std::cout << textOf(p, toGeographic) << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: transform-points SOURCE TARGET < POINTS\n"
                     "  SOURCE and TARGET are key names, \"EPSG:n\" or WKT; each line of POINTS is \"x y [z]\".\n";
        return 2;
    }
    try {
        hvrxDynamicLinker()->loadModule(L"Geodexa");
        const HvCoordinateReferenceSystemDefinitionPtr source = findSystem(argv[1]), target = findSystem(argv[2]);
        HvCoordinateReferenceSystemTransformationPtr transformation;
        if (const HvResult result = HvCoordinateReferenceSystemTransformation::load(source, target, transformation);
            result != eOk) {
            return fail(std::string("cannot convert from ") + argv[1] + " to " + argv[2] + ": " + whyNot(result));
        }
        return transformLines(*transformation, isGeographic(*target));
    } catch (const HvError& error) {
        const HvError* cause = error.previousError();
        return fail(cause ? std::string(error.what()) + ": " + cause->what() : error.what());
    } catch (const std::runtime_error& error) {
        return fail(error.what());
    }
}
