/*
 * Checks which horizontal and vertical systems may be joined into a compound one, asked by code
 * and by definition object. The fixture's constructor puts the records that the pairs need beyond
 * the base fixture's own, such as LL84 and UTM84-32N, which are used here but not put. Each test
 * then only calls verify, which gives a result and stores nothing here.
 */
#include <geodexa/HvCompoundCoordinateReferenceSystemDefinition.h>

#include "GeodexaTest.h"

using namespace Geodexa;
namespace Compound = Geodexa::HvCompoundCoordinateReferenceSystemDefinition;

namespace {

class CompoundCheckTest : public GeodexaTest {
protected:
    CompoundCheckTest() {
        fixture::put(fixture::ellipsoid("INTNL", 6378388.0, 6356911.946127946));
        fixture::put(fixture::datum("ED50", "INTNL", DatumMethod::Geocentric));
        fixture::put(fixture::system("UTM84-32N-FT", "UTM", "IFOOT", {32, 1}));
        fixture::put(fixture::system("LLED50", "LL", "DEGREE", {}, "ED50"));
        cs_Vdtdef_ msl{};
        setText(msl.key, "MSL");
        fixture::put(msl);
        fixture::put(fixture::verticalSystem("WGS84-HEIGHTS"));
        cs_Vcsdef_ gravity = fixture::verticalSystem("MSL-HEIGHTS", false, "MSL");
        // Gravity-related heights rest on their own vertical datum, MSL, so the horizontal datum
        // does not matter to them: LLED50 pairs with these but not with the ellipsoidal
        // WGS84-HEIGHTS.
        gravity.datumType = kGravityRelated;
        fixture::put(gravity);
    }
};

TEST_F(CompoundCheckTest, PairsASystemWithHeightsOnItsDatumInItsUnit) {
    struct Case {
        const wchar_t* horizontal;
        const wchar_t* vertical;
        HvResult result;
    };
    // The unit counts for projected systems only: LL84 is in degrees and still pairs with heights
    // in metres. An unknown code gives the same result as a mismatch.
    for (const Case& pair : {
             Case{L"LL84", L"WGS84-HEIGHTS", eOk},
             Case{L"UTM84-32N", L"WGS84-HEIGHTS", eOk},
             Case{L"UTM84-32N-FT", L"WGS84-HEIGHTS", eNotApplicable},  // feet beside metres
             Case{L"LLED50", L"WGS84-HEIGHTS", eNotApplicable},        // ellipsoidal heights on another datum
             Case{L"LLED50", L"MSL-HEIGHTS", eOk},
             Case{L"NOT-THERE", L"WGS84-HEIGHTS", eNotApplicable},
             Case{L"LL84", L"NOT-THERE", eNotApplicable},
         }) {
        EXPECT_EQ(Compound::verify(pair.horizontal, pair.vertical), pair.result)
            << pair.horizontal << " " << pair.vertical;
    }
}

TEST_F(CompoundCheckTest, RefusesDefinitionsWithoutRecords) {
    HvCoordinateReferenceSystemDefinitionPtr horizontal;
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"LL84", horizontal), eOk);
    // Without initialize this object holds no record, and verify treats it like a null pointer.
    const HvVerticalCoordinateReferenceSystemDefinitionPtr empty =
        HvVerticalCoordinateReferenceSystemDefinition::createObject();
    EXPECT_EQ(Compound::verify(horizontal, empty), eNotApplicable);
    EXPECT_EQ(Compound::verify(horizontal, nullptr), eNotApplicable);
    EXPECT_EQ(Compound::verify(HvCoordinateReferenceSystemDefinition::createObject(), empty), eNotApplicable);
}

}  // namespace
