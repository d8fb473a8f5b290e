// The dictionaries that the build puts beside the module, read as a client reads them.
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCategoryDefinition.h>

#include <set>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

// Loads the module for each test and insists in the destructor that it unloads again. The two
// scoped variables are members, so they are constructed before the constructor body loads the
// module and destroyed only after the destructor body has unloaded it. Loading in an initializer
// of an earlier member would break that order.
class StarterDictionaries : public testing::Test {
protected:
    StarterDictionaries() { hvrxDynamicLinker()->loadModule(L"Geodexa"); }
    ~StarterDictionaries() override { EXPECT_TRUE(hvrxDynamicLinker()->unloadModule(L"Geodexa")); }

    const test::ScopedVariable systemPath{"KESTRAND_DICTIONARY_PATH", nullptr};
    const test::ScopedVariable engineDefault{"TERRAVEX_DIR", "/nonexistent"};
};

// Answers true only if the entry loads, the query succeeds and the flag is set. The && chain stops
// at the first failure, so a definition that did not load is never dereferenced. The three
// failures look alike to the caller, which is why the loops below print the code.
template <class Definition>
bool isProtectedEntry(const HvString& code) {
    HvSmartPtr<Definition> definition;
    bool isProtected = false;
    return Definition::load(code, definition) == eOk && definition->isProtected(isProtected) == eOk && isProtected;
}

TEST_F(StarterDictionaries, HoldProtectedSystemsOnTwoDatums) {
    for (const wchar_t* code :
         {L"LL84", L"UTM84-32N", L"WGS84.LCC-Europe", L"WGS84.AEA-Conus", L"LLED50", L"UTMED50-32N"}) {
        EXPECT_TRUE(isProtectedEntry<HvCoordinateReferenceSystemDefinition>(code)) << code;
    }
    for (const wchar_t* code : {L"WGS84", L"ED50"}) EXPECT_TRUE(isProtectedEntry<HvDatumDefinition>(code)) << code;
    for (const wchar_t* code : {L"WGS84", L"INTNL"}) EXPECT_TRUE(isProtectedEntry<HvEllipsoidDefinition>(code)) << code;
    EXPECT_TRUE(isProtectedEntry<HvVerticalDatumDefinition>(L"NAVD88"));
    for (const wchar_t* code : {L"WGS84-ELLIPSOID", L"NAVD88-M"}) {
        EXPECT_TRUE(isProtectedEntry<HvVerticalCoordinateReferenceSystemDefinition>(code)) << code;
    }

    // A failed load ends the test here, since the pointer is dereferenced right after.
    HvDatumDefinitionPtr wgs84;
    ASSERT_EQ(HvDatumDefinition::load(L"WGS84", wgs84), eOk);
    DatumCalculationTechnique technique{};
    wgs84->getDatumCalculationTechnique(technique);
    EXPECT_EQ(technique, kIsWgs84);

    HvCoordinateReferenceSystemDefinitionPtr utm;
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"UTM84-32N", utm), eOk);
    // Starts at 0, so a getter that writes nothing cannot pass for a map scale of 1.
    double scale = 0;
    utm->getMapScale(scale);
    EXPECT_EQ(scale, 1);
    utm->getUnitScale(scale);
    EXPECT_EQ(scale, 1);
}

TEST_F(StarterDictionaries, NameTheirSystemsInOtherFlavours) {
    HvString id;
    // The code goes in with its "EPSG:" prefix; in the other direction, at the end of this test,
    // it comes out as the bare number "23032".
    EXPECT_EQ(FormatConverter::idToId(kEpsgCode, L"EPSG:23032", kKeyName, id), eOk);
    EXPECT_EQ(id, L"UTMED50-32N");
    HvString wkt;
    ASSERT_EQ(FormatConverter::idToWkt(kKeyName, L"UTMED50-32N", kWktEsri, wkt), eOk);
    // A find result of 0 means that the text begins with this name. The rest of the text is left
    // open.
    EXPECT_EQ(wkt.find(L"PROJCS[\"ED_1950_UTM_Zone_32N\""), 0u) << wkt;
    // The ESRI text just written is read back without naming its flavour, so detection has to
    // recognise it before the system can be found.
    EXPECT_EQ(FormatConverter::wktToId(kWktDetect, wkt, kEpsgCode, id), eOk);
    EXPECT_EQ(id, L"23032");
}

// CH1903+ and CH1903 share the spelling that WKT writers give datum names; the text of a system on either names its own
// datum, and reads back as the system it was written from.
TEST_F(StarterDictionaries, WriteOgcTextThatReadsBackAsTheSystemItWasWrittenFrom) {
    // Each of the two Swiss datums appears with a projected and a geographic system: 2056 and 4150
    // on CH1903+, 21781 and 4149 on CH1903. A reader that mixed up the datums would return the
    // code of the other pair.
    for (const wchar_t* code : {L"2056", L"4150", L"21781", L"4149"}) {
        HvString wkt, id;
        ASSERT_EQ(FormatConverter::idToWkt(kEpsgCode, code, kWktOgc, wkt), eOk) << code;
        EXPECT_EQ(FormatConverter::wktToId(kWktOgc, wkt, kEpsgCode, id), eOk) << wkt;
        EXPECT_EQ(id, code) << wkt;
    }
}

// The units of local WKT texts, each with the dictionary's system of that unit.
TEST_F(StarterDictionaries, HoldALocalSystemForEveryLocalUnit) {
    // Spelling variants such as "Decameter" and "Dekameter" are separate entries, because each
    // must lead to a system that reports that very spelling, apart from case.
    constexpr const wchar_t* kUnits[] = {
        L"Meter",      L"Foot",        L"Inch",       L"IFoot",       L"ClarkeFoot",  L"IInch",       L"MicroInch",
        L"Mil",        L"Centimeter",  L"Kilometer",  L"Yard",        L"SearsYard",   L"Mile",        L"IYard",
        L"IMile",      L"Knot",        L"NautM",      L"Decimeter",   L"Millimeter",  L"Decameter",   L"Dekameter",
        L"Hectometer", L"GermanMeter", L"CaGrid",     L"GunterChain", L"ClarkeChain", L"BenoitChain", L"SearsChain",
        L"GunterLink", L"ClarkeLink",  L"BenoitLink", L"SearsLink",   L"Rod",         L"Perch",       L"Pole",
        L"Furlong",    L"Rood",        L"CapeFoot",   L"Brealey"};
    for (const wchar_t* unit : kUnits) {
        // For "Foot" this gives LOCAL_CS["Site",LOCAL_DATUM["Local
        // Datum",0],UNIT["Foot",1],AXIS["X",EAST],AXIS["Y",NORTH]]. The factor stays 1 for each
        // unit, so the texts differ in the unit's name alone and the choice of system must rest on
        // it.
        const HvString wkt = HvString(L"LOCAL_CS[\"Site\",LOCAL_DATUM[\"Local Datum\",0],UNIT[\"") + unit +
                             L"\",1],AXIS[\"X\",EAST],AXIS[\"Y\",NORTH]]";
        HvCoordinateReferenceSystemDefinitionPtr system;
        ASSERT_EQ(FormatConverter::wktToDefinition(kWktDetect, wkt, system), eOk) << unit;
        HvString units;
        system->getUnits(units);
        EXPECT_TRUE(units.equalsNoCase(unit)) << unit << " " << units;
        CoordinateReferenceSystemType type{};
        system->getType(type);
        EXPECT_EQ(type, kNonEarth) << unit;
        HvEllipsoidDefinitionPtr ellipsoid;
        // Even a system of type kNonEarth has to yield an ellipsoid definition.
        EXPECT_EQ(system->getEllipsoidDefinition(ellipsoid, true), eOk) << unit;
    }
}

TEST_F(StarterDictionaries, HoldCategories) {
    HvArray<HvCategoryDefinitionPtr> categories;
    // Given a code, loadAll returns the categories that list it; the overload without a code, used
    // in the next test, returns all of them.
    ASSERT_EQ(HvCategoryDefinition::loadAll(L"LL84", categories), eOk);
    // Must hold before element 0 is read below.
    ASSERT_EQ(categories.size(), 1u);
    HvString name;
    categories[0]->getCode(name);
    EXPECT_EQ(name, L"World");
}

// Every coordinate system and vertical system of the dictionaries, the registry's and our own, is listed in a
// category, so that a host that offers systems by category offers each of them.
TEST_F(StarterDictionaries, ListEverySystemInACategory) {
    HvArray<HvCategoryDefinitionPtr> categories;
    ASSERT_EQ(HvCategoryDefinition::loadAll(categories), eOk);
    // Horizontal and vertical codes are gathered apart, so a vertical system listed only among the
    // horizontal ones still counts as missing.
    std::set<std::wstring> listed, listedVertical;
    for (const HvCategoryDefinitionPtr& category : categories) {
        std::uint32_t count = 0;
        category->getCount(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            HvString name;
            category->getAt(i, name);
            listed.insert(name.c_str());
        }
        // The same variable now takes the vertical count; the loop over the horizontal names has
        // already finished with it.
        category->getVerticalCount(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            HvString name;
            category->getVerticalAt(i, name);
            listedVertical.insert(name.c_str());
        }
    }
    HvArray<HvCoordinateReferenceSystemDefinitionPtr> systems;
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::loadAll(systems), eOk);
    // Guards the loop below, which would pass without a single check if loadAll returned an empty
    // list.
    EXPECT_GT(systems.size(), 5000u);
    for (const HvCoordinateReferenceSystemDefinitionPtr& system : systems) {
        HvString code;
        system->getCode(code);
        EXPECT_TRUE(listed.contains(code.c_str())) << code;
    }
    HvArray<HvVerticalCoordinateReferenceSystemDefinitionPtr> verticalSystems;
    ASSERT_EQ(HvVerticalCoordinateReferenceSystemDefinition::loadAll(verticalSystems), eOk);
    // The same guard for the vertical systems, with a lower floor.
    EXPECT_GT(verticalSystems.size(), 400u);
    for (const HvVerticalCoordinateReferenceSystemDefinitionPtr& system : verticalSystems) {
        HvString code;
        system->getCode(code);
        EXPECT_TRUE(listedVertical.contains(code.c_str())) << code;
    }
}

}  // namespace
