// locate-munich: loads Geodexa by name and prints a point near Munich in UTM zone 32N, from the installed dictionaries.
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>

#include <cstdio>

using namespace Geodexa;

// Loads the module, looks up both systems, builds the transformation and converts one point in
// place; a failed result or a thrown HvError ends the run with a line on stderr and exit code 1.
int main() try {
    hvrxDynamicLinker()->loadModule(L"Geodexa");
    HvCoordinateReferenceSystemDefinitionPtr source, target;
    HvCoordinateReferenceSystemTransformationPtr transformation;
    // The || stops at the first failure, so load runs only once both source and target have been
    // found.
    if (FormatConverter::getCoordinateReferenceSystemDefinition(L"LL84", source) != eOk ||
        FormatConverter::getCoordinateReferenceSystemDefinition(L"UTM84-32N", target) != eOk ||
        HvCoordinateReferenceSystemTransformation::load(source, target, transformation) != eOk) {
        std::fputs("locate-munich: the systems are not in the dictionaries\n", stderr);
        return 1;
    }
    // Longitude comes first: 10 degrees east lies within zone 32, which spans 6 to 12. transform
    // overwrites both values with easting and northing.
    double x = 10, y = 48;
    if (const HvResult result = transformation->transform(x, y); result != eOk) {
        std::fprintf(stderr, "locate-munich: %s\n", hvResultText(result));
        return 1;
    }
    std::printf("%.4f %.4f\n", x, y);
    return 0;
} catch (const HvError& error) {
    std::fprintf(stderr, "locate-munich: %s\n", error.what());
    return 1;
}
