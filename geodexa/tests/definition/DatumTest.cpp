/*
 * Tests how a datum definition finds its ellipsoid, which values its setters take, and which datum
 * shifts pass into the dictionary and back. An ellipsoid is either named by code and looked up
 * when its definition is asked for, or attached as an object that is used without a lookup. Shifts
 * are not checked by their setter but on update and on load, so the storage tests come at a shift
 * from both sides.
 */
#include <geodexa/EngineMessage.h>
#include <geodexa/HvDatumDefinition.h>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

using DatumTest = GeodexaTest;

HvDatumDefinitionPtr freshDatum() {
    HvDatumDefinitionPtr datum = HvDatumDefinition::createObject();
    datum->initialize();
    return datum;
}

TEST_F(DatumTest, NamesItsEllipsoidByALegalCode) {
    const HvDatumDefinitionPtr datum = freshDatum();
    // The group is set before the longest ellipsoid code and read after it, so a code that ran
    // over its field would show there.
    datum->setGroup(L"GROUP");
    const HvString longest(std::wstring(23, L'E'));
    EXPECT_EQ(datum->setEllipsoid(longest), eOk);
    // Both an empty code and one of 24 characters are refused, and the 23 characters set before
    // stay.
    for (const HvString& code : {HvString(), HvString(std::wstring(24, L'E'))}) {
        EXPECT_EQ(datum->setEllipsoid(code), eInvalidInput);
    }
    HvString text;
    datum->getEllipsoid(text);
    EXPECT_EQ(text, longest);
    datum->getGroup(text);
    EXPECT_EQ(text, L"GROUP");
}

TEST_F(DatumTest, LoadsItsEllipsoidOnDemandAndHandsOutClones) {
    const HvDatumDefinitionPtr datum = freshDatum();
    HvEllipsoidDefinitionPtr ellipsoid;
    // With no ellipsoid named there is nothing to look up, which is eNotApplicable. A name that
    // the dictionary lacks gives eKeyNotFound instead and leaves the pointer null.
    EXPECT_EQ(datum->getEllipsoidDefinition(ellipsoid), eNotApplicable);
    datum->setEllipsoid(L"MISSING");
    EXPECT_EQ(datum->getEllipsoidDefinition(ellipsoid), eKeyNotFound);
    EXPECT_EQ(ellipsoid, nullptr);

    datum->setEllipsoid(L"WGS84");
    HvEllipsoidDefinitionPtr first, second;
    ASSERT_EQ(datum->getEllipsoidDefinition(first), eOk);
    ASSERT_EQ(datum->getEllipsoidDefinition(second), eOk);
    EXPECT_NE(first, second);
    first->setDescription(L"Changed");
    HvString text;
    second->getDescription(text);
    EXPECT_NE(text, L"Changed");
    // The first two objects were handed out before the change. This third one shows that the
    // datum's own ellipsoid is unchanged too.
    datum->getEllipsoidDefinition(second);
    second->getDescription(text);
    EXPECT_NE(text, L"Changed");
}

TEST_F(DatumTest, UsesAnAttachedEllipsoidUntilItsCodeChanges) {
    const HvDatumDefinitionPtr datum = freshDatum();
    HvEllipsoidDefinitionPtr own = HvEllipsoidDefinition::createObject();
    own->initialize();
    // This ellipsoid has a record but no code yet, and is refused with another result than a null
    // pointer.
    EXPECT_EQ(datum->setEllipsoidDefinition(own), eNotApplicable);
    EXPECT_EQ(datum->setEllipsoidDefinition(nullptr), eInvalidInput);
    own->setCode(L"OWN");
    own->setEquatorialRadius(6400000);
    ASSERT_EQ(datum->setEllipsoidDefinition(own), eOk);

    HvEllipsoidDefinitionPtr attached;
    ASSERT_EQ(datum->getEllipsoidDefinition(attached), eOk);
    double a = 0;
    attached->getEquatorialRadius(a);
    // No dictionary entry is called OWN, so this radius can only come from the attached object. It
    // arrives in a clone, not in the object that was passed in.
    EXPECT_EQ(a, 6400000);
    EXPECT_NE(attached, own);

    // Setting a code drops the attached ellipsoid even when it is the same code. OWN is then
    // looked up in the dictionary and not found.
    datum->setEllipsoid(L"OWN");
    EXPECT_EQ(datum->getEllipsoidDefinition(attached), eKeyNotFound);
}

TEST_F(DatumTest, KeepsTheLow16BitsOfATechnique) {
    const HvDatumDefinitionPtr datum = freshDatum();
    DatumCalculationTechnique technique{};
    // 65545 is 65536 + 9, so its low 16 bits read as 9. They are read as signed, so -1 stays -1.
    for (const auto& [given, read] : {std::pair{9, 9}, {65545, 9}, {-1, -1}, {kCh1903ViaGridFile, 26}}) {
        datum->setDatumCalculationTechnique(static_cast<DatumCalculationTechnique>(given));
        datum->getDatumCalculationTechnique(technique);
        EXPECT_EQ(technique, read) << given;
    }
}

// The seven parameters and an EPSG code above 32767 (which the short gives back negative) each keep their own field.
// What the update stores the load gives back: a shift that cannot be the Earth's is refused by both.
TEST_F(DatumTest, StoresOnlyAShiftThatTheDictionaryLoads) {
    dictionaries.useUserDirectory();
    const HvDatumDefinitionPtr datum = freshDatum();
    datum->setCode(L"FAR");
    datum->setEllipsoid(L"WGS84");
    // The setter takes the 60000 without complaint; update is what refuses it, and the failed load
    // below shows that nothing was written.
    datum->setOffset(60000, 5, 6);
    datum->setRotationAngles(1, 2, 3);
    datum->setScale(4);
    datum->setEpsgCode(static_cast<short>(40000));
    EXPECT_EQ(datum->update(), eNotApplicable);
    EXPECT_EQ(getEngineMessage(), L"Datum definition with key name FAR is invalid.");
    HvDatumDefinitionPtr loaded;
    EXPECT_EQ(HvDatumDefinition::load(L"FAR", loaded), eKeyNotFound);

    // 50000 is accepted where 60000 was not, so the limit lies between them. The other values stay
    // as set, since a refused update leaves the object usable.
    datum->setOffset(50000, 5, 6);
    ASSERT_EQ(datum->update(), eOk);
    ASSERT_EQ(HvDatumDefinition::load(L"FAR", loaded), eOk);
    double dx = 0, dy = 0, dz = 0, rx = 0, ry = 0, rz = 0, scale = 0;
    short code = 0;
    loaded->getOffset(dx, dy, dz);
    loaded->getRotationAngles(rx, ry, rz);
    loaded->getScale(scale);
    loaded->getEpsgCode(code);
    EXPECT_EQ(std::tie(dx, dy, dz), std::make_tuple(50000.0, 5.0, 6.0));
    EXPECT_EQ(std::tie(rx, ry, rz), std::make_tuple(1.0, 2.0, 3.0));
    EXPECT_EQ(scale, 4.0);
    // As a short, 40000 is 40000 - 65536 = -25536. The cast to unsigned brings the original number
    // back.
    EXPECT_EQ(static_cast<std::uint16_t>(code), 40000);
    EXPECT_EQ(loaded->remove(), eOk);
}

// A dictionary written before may hold what the update now refuses: it does not load, and it can be removed.
TEST_F(DatumTest, RemovesAStoredShiftThatDoesNotLoad) {
    cs_Dtdef_ stored = fixture::datum("FAR", "WGS84");
    stored.shift.delta[0] = 60000;
    // Written straight to the dictionary, because the definition's own update would refuse this
    // shift.
    ASSERT_EQ(Dictionary<cs_Dtdef_>::update(stored), 0);
    start();
    HvDatumDefinitionPtr loaded;
    // The entry exists but its shift is refused, so the result is eNotApplicable and not
    // eKeyNotFound.
    EXPECT_EQ(HvDatumDefinition::load(L"FAR", loaded), eNotApplicable);
    HvArray<HvDatumDefinitionPtr> all;
    ASSERT_EQ(HvDatumDefinition::loadAll(all), eOk);
    // loadAll still lists the entry that load refuses, and so provides the object on which remove
    // can be called.
    const auto found = std::find_if(all.begin(), all.end(), [](const auto& one) { return codeOf(*one) == L"FAR"; });
    ASSERT_NE(found, all.end());
    EXPECT_EQ((*found)->remove(), eOk);
    EXPECT_EQ(HvDatumDefinition::load(L"FAR", loaded), eKeyNotFound);
}

TEST_F(DatumTest, LimitsItsTexts) {
    const HvDatumDefinitionPtr datum = freshDatum();
    // The limits differ by field: 47 characters for the country, 23 for the location and the
    // group.
    EXPECT_EQ(datum->setCountryOrState(HvString(std::wstring(47, L'c'))), eOk);
    EXPECT_EQ(datum->setCountryOrState(HvString(std::wstring(48, L'c'))), eInvalidInput);
    EXPECT_EQ(datum->setLocation(HvString(std::wstring(23, L'l'))), eOk);
    EXPECT_EQ(datum->setLocation(HvString(std::wstring(24, L'l'))), eInvalidInput);
    EXPECT_EQ(datum->setGroup(HvString(std::wstring(24, L'g'))), eInvalidInput);

    const HvEllipsoidDefinitionPtr ellipsoid = HvEllipsoidDefinition::createObject();
    // An ellipsoid is a dictionary definition too, but copyFrom takes only the object's own class
    // and throws for this one.
    EXPECT_EQ(thrownBy([&] { datum->copyFrom(ellipsoid.get()); }), eNotApplicable);
}

}  // namespace
