// Any bytes as Well-Known Text. What reads is set up, converted through and written again.
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/wkt/WktReader.h>
#include <terravex/wkt/WktWriter.h>

#include "wkt/SampleNames.h"

namespace {

// Reads one input as a coordinate system in three flavours, then as vertical, compound and
// datum-shift definitions, over dictionaries built once in a temporary directory. A system that
// reads goes on to use(), which converts a point through it and writes it as text; what the later
// readers give is dropped.
struct Dictionaries : test::TempDir {
    Dictionaries() {
        createEmptyDictionaries(path());
        CS_dictionaryDirSet(path().c_str());
        useNames(sampleNames(), path());
        wktStoreDefinitions("LL84", "WGS84", "WGS84", WktFlavor::Esri,
                            R"(GEOGCS["",DATUM["",TOWGS84[0]],UNIT["",0.0174532925199433]])");
    }
};

void use(const cs_Csdef_& cs, const cs_Dtdef_& dt, const cs_Eldef_& el, WktFlavor flavour) {
    double point[3] = {10, 50, 0};
    // A definition that reads may still fail to set up: the point is then skipped, but the text is
    // written all the same.
    if (const CoordsysSetupPtr system = CS_csSetupFromDefs(cs, &dt, el)) CS_geographicToCs(*system, point, point);
    char text[4096];
    csToWkt(text, sizeof text, flavour, &cs, &dt, &el, kWktMapNames | kWktAllowNative);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Dictionaries dictionaries;
    const std::string_view wkt(reinterpret_cast<const char*>(data), size);
    cs_Csdef_ cs;
    cs_Dtdef_ dt;
    cs_Eldef_ el;
    for (const WktFlavor flavour : {WktFlavor::None, WktFlavor::Ogc, WktFlavor::Oracle}) {
        // A failure in one flavour does not keep the next from being tried.
        if (wktToCsDefinitions(&cs, &dt, &el, flavour, wkt, true) == 0) use(cs, dt, el, flavour);
    }
    WktVerticalSystem vertical;
    wktToVcsDefinitions(vertical, WktFlavor::None, wkt);
    wktToCompoundDefinitions(cs, dt, el, vertical, WktFlavor::None, wkt);
    wktGeogtranToDatum(dt, el, wkt);
    wktBracketsBalance(wkt);
    return 0;
}
