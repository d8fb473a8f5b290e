/*
 * Checks vertical coordinate reference systems and vertical datums: default values, the link
 * between height type and datum, bounds, units and stored codes. The height type decides which of
 * the two datum getters works, and attaching a datum object in turn changes the type. Setters
 * accept values that the dictionary may later refuse, so such errors appear only at update(),
 * which must not disturb the definition.
 */
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

using Vertical = HvVerticalCoordinateReferenceSystemDefinition;
using VerticalTest = GeodexaTest;

HvVerticalCoordinateReferenceSystemDefinitionPtr freshVertical() {
    HvVerticalCoordinateReferenceSystemDefinitionPtr system = Vertical::createObject();
    system->initialize();
    return system;
}

HvVerticalCoordinateReferenceSystemDefinitionPtr loadedVertical(const HvString& code) {
    HvVerticalCoordinateReferenceSystemDefinitionPtr system;
    EXPECT_EQ(Vertical::load(code, system), eOk) << code;
    return system;
}

TEST_F(VerticalTest, StartsWithGravityRelatedHeightsAndNoAxis) {
    const auto system = freshVertical();
    // Both variables start with values other than the expected ones, so the getters have to write
    // them, even where getAxisDirection fails.
    Vertical::Type type = Vertical::kUnknownHeights;
    Vertical::AxisDirection direction = Vertical::kUp;
    EXPECT_EQ(system->getType(type), eOk);
    EXPECT_EQ(type, Vertical::kGravityRelatedHeights);
    EXPECT_EQ(system->getAxisDirection(direction), eNotApplicable);
    EXPECT_EQ(direction, Vertical::kUnknownDirection);
    EXPECT_EQ(system->setType(Vertical::kUnknownHeights), eNotApplicable);
    // 3 is cast because no named direction is meant by it; the setter has to refuse it.
    EXPECT_EQ(system->setAxisDirection(static_cast<Vertical::AxisDirection>(3)), eNotApplicable);
    EXPECT_EQ(system->setAxisDirection(Vertical::kDown), eOk);
    system->getAxisDirection(direction);
    EXPECT_EQ(direction, Vertical::kDown);
}

TEST_F(VerticalTest, GivesOnlyTheDatumOfItsKind) {
    const auto system = freshVertical();
    system->setDatum(L"WGS84");
    system->setType(Vertical::kEllipsoidalHeights);
    HvVerticalDatumDefinitionPtr vertical;
    // Ellipsoidal heights rest on a horizontal datum, so asking for a vertical one fails whatever
    // the datum code says.
    EXPECT_EQ(system->getVerticalDatumDefinition(vertical), eNotApplicable);
    HvDatumDefinitionPtr datum;
    ASSERT_EQ(system->getDatumDefinition(datum), eOk);
    EXPECT_EQ(codeOf(*datum), L"WGS84");

    // This datum is never stored; the system can hand it out below only because it was attached.
    HvVerticalDatumDefinitionPtr own = HvVerticalDatumDefinition::createObject();
    own->initialize();
    own->setCode(L"LOCAL-MSL");
    // Attaching turns the ellipsoidal heights set above into gravity-related ones and takes over
    // the datum's code.
    ASSERT_EQ(system->setVerticalDatumDefinition(own), eOk);
    Vertical::Type type{};
    system->getType(type);
    EXPECT_EQ(type, Vertical::kGravityRelatedHeights);
    HvString code;
    system->getDatum(code);
    EXPECT_EQ(code, L"LOCAL-MSL");
    ASSERT_EQ(system->getVerticalDatumDefinition(vertical), eOk);
    EXPECT_EQ(codeOf(*vertical), L"LOCAL-MSL");
    EXPECT_EQ(system->getDatumDefinition(datum), eNotApplicable);

    // Attaching a horizontal datum makes the heights ellipsoidal; turning them back drops what was attached.
    HvDatumDefinitionPtr horizontal = HvDatumDefinition::createObject();
    horizontal->initialize();
    horizontal->setCode(L"OWN-DATUM");
    ASSERT_EQ(system->setDatumDefinition(horizontal), eOk);
    system->getType(type);
    EXPECT_EQ(type, Vertical::kEllipsoidalHeights);
    ASSERT_EQ(system->getDatumDefinition(datum), eOk);
    EXPECT_EQ(codeOf(*datum), L"OWN-DATUM");
    // The getter returns another object than the one attached, so callers do not share it with the
    // system.
    EXPECT_NE(datum, horizontal);
    // Going to the other type and back discards the attached object. OWN-DATUM then has to come
    // from the dictionary, which holds no such entry, hence eKeyNotFound.
    system->setType(Vertical::kGravityRelatedHeights);
    system->setType(Vertical::kEllipsoidalHeights);
    EXPECT_EQ(system->getDatumDefinition(datum), eKeyNotFound) << "the attached datum is gone";
}

TEST_F(VerticalTest, OrdersItsRangeButLetsTheDictionaryJudgeIt) {
    dictionaries.useUserDirectory();
    const auto system = freshVertical();
    system->setCode(L"HEIGHTS");
    system->setType(Vertical::kEllipsoidalHeights);
    system->setDatum(L"WGS84");
    system->setUnitCode(kUnitMeter);
    system->setAxisDirection(Vertical::kUp);
    // The corners come in the wrong order on both axes: longitudes 10 and -10, latitudes 60 and
    // 50. The setter sorts each pair into minimum and maximum.
    system->setLonLatBounds(10, 60, -10, 50);
    double value = 0;
    system->getLonMin(value);
    EXPECT_EQ(value, -10);
    system->getLonMax(value);
    EXPECT_EQ(value, 10);
    system->getLatMin(value);
    EXPECT_EQ(value, 50);
    system->getLatMax(value);
    EXPECT_EQ(value, 60);
    EXPECT_EQ(system->update(), eOk);

    // Sorting cannot help a range from longitude 10 to 10; the empty width gets past the setter
    // and is refused by update.
    system->setLonLatBounds(10, 50, 10, 60);
    EXPECT_EQ(system->update(), eNotApplicable);
}

TEST_F(VerticalTest, KeepsItsRecordWhenTheDictionaryRefusesAnAngularUnit) {
    const auto system = freshVertical();
    system->setCode(L"ANGULAR");
    system->setType(Vertical::kEllipsoidalHeights);
    system->setDatum(L"WGS84");
    system->setAxisDirection(Vertical::kUp);
    EXPECT_EQ(system->setUnitCode(kUnitGrad), eOk);
    double factor = 0;
    system->getUnitScale(factor);
    // A grad is 360 / 400 = 0.9 degrees, so the scale of an angular unit is expressed in degrees.
    EXPECT_EQ(factor, 0.9);
    EXPECT_EQ(system->update(), eNotApplicable);
    // Scale and unit are read again after the refusal, because a failed update must leave the
    // caller's values for correction.
    system->getUnitScale(factor);
    EXPECT_EQ(factor, 0.9);
    UnitCode code{};
    EXPECT_EQ(system->getUnitCode(code), eOk);
    EXPECT_EQ(code, kUnitGrad);
}

TEST_F(VerticalTest, ReadsStoredFieldsAsTheDictionaryHoldsThem) {
    // Stopped first, so that both records are in the dictionary before the module starts again.
    stop();
    cs_Vcsdef_ highest = fixture::verticalSystem("HIGHEST");
    // 0xFFFF and 0x8000 have the top bit set; read as signed 16-bit numbers they would be -1 and
    // -32768, not 65535 and 32768.
    highest.epsgCode = 0xFFFF;
    cs_Vcsdef_ middle = fixture::verticalSystem("MIDDLE", false, "[WGS84]");
    middle.epsgCode = 0x8000;
    fixture::put(highest);
    ASSERT_GE(Dictionary<cs_Vcsdef_>::update(middle), 0);
    start();
    std::int32_t code = 0;
    loadedVertical(L"HIGHEST")->getEpsgCode(code);
    EXPECT_EQ(code, 65535);
    const auto bracketed = loadedVertical(L"MIDDLE");
    bracketed->getEpsgCode(code);
    EXPECT_EQ(code, 32768);
    HvString datum;
    bracketed->getDatum(datum);
    // The brackets stay in the stored record, while the getter returns the bare datum code.
    EXPECT_EQ(datum, L"WGS84");
}

TEST_F(VerticalTest, VerticalDatumKeepsItsGroupAndCode) {
    HvVerticalDatumDefinitionPtr datum = HvVerticalDatumDefinition::createObject();
    datum->initialize();
    EXPECT_EQ(datum->setGroup(HvString(std::wstring(23, L'g'))), eOk);
    EXPECT_EQ(datum->setGroup(HvString(std::wstring(24, L'g'))), eInvalidInput);
    HvString group;
    datum->getGroup(group);
    EXPECT_EQ(group, HvString(std::wstring(23, L'g')));
    short code = 0;
    // This getter uses a short, so -1 comes back as -1, unlike the 32-bit code of the reference
    // system.
    datum->setEpsgCode(-1);
    datum->getEpsgCode(code);
    EXPECT_EQ(code, -1);
    const HvDatumDefinitionPtr geodetic = HvDatumDefinition::createObject();
    // Copying from a definition of another class throws instead of returning a result; thrownBy
    // yields the code carried by the exception.
    EXPECT_EQ(thrownBy([&] { datum->copyFrom(geodetic.get()); }), eNotApplicable);
}

}  // namespace
