/*
 * Checks Helper's look-ups by code and by name: units with their kind and factor, projections with
 * their flags, and the system types and parameter texts that follow from a projection. A look-up
 * that fails does not leave the old value in its output but sets it to none, empty or zero. The
 * numbers and names expected here are those of Helper's own tables, so a new row there can call
 * for a change here.
 */
#include <geodexa/Helper.h>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

using HelperTest = GeodexaTest;

TEST_F(HelperTest, FindsUnitsByNameIgnoringCase) {
    UnitCode code = kUnitNone;
    EXPECT_EQ(Helper::getUnitCode(L"meter", code), eOk);
    EXPECT_EQ(code, kUnitMeter);
    EXPECT_EQ(Helper::getUnitCode(L"IFOOT", code), eOk);
    EXPECT_EQ(code, kUnitIFoot);
    // The whole name has to match, and the plural does not. The code still held kUnitIFoot from
    // the call before, so kUnitNone shows that the failure reset it.
    EXPECT_EQ(Helper::getUnitCode(L"Meters", code), eKeyNotFound);
    EXPECT_EQ(code, kUnitNone);
    HvString name = L"kept";
    EXPECT_EQ(Helper::getUnitCodeName(kUnitNone, name), eKeyNotFound);
    EXPECT_EQ(name, L"");
    EXPECT_EQ(Helper::getUnitCodeName(kUnitGunterChain, name), eOk);
    EXPECT_EQ(name, L"GunterChain");
}

// Factors from the definitions of the units: the international foot is 0.3048 m exactly, the US survey foot
// 1200/3937 m, a grad 0.9 degree.
TEST_F(HelperTest, GivesTheKindAndFactorOfAUnit) {
    // The factor leads to metres for a length and to degrees for an angle, so a minute has 1/60
    // and a kilometre 1000.
    struct Case {
        UnitCode code;
        UnitType type;
        double factor;
    };
    for (const Case& unit : {Case{kUnitMeter, kLinearUnit, 1.0}, Case{kUnitIFoot, kLinearUnit, 0.3048},
                             Case{kUnitFoot, kLinearUnit, 1200.0 / 3937.0}, Case{kUnitKilometer, kLinearUnit, 1000},
                             Case{kUnitDegree, kAngularUnit, 1.0}, Case{kUnitGrad, kAngularUnit, 0.9},
                             Case{kUnitMinute, kAngularUnit, 1.0 / 60}}) {
        UnitType type = kUnitTypeNone;
        double factor = 0;
        EXPECT_EQ(Helper::getUnitCodeInformation(unit.code, type, factor), eOk) << unit.code;
        EXPECT_EQ(type, unit.type) << unit.code;
        // The tolerance grows with the factor: 1e-15 for the metre, 1e-12 for the kilometre. That
        // leaves room for a few last bits of rounding and nothing more.
        EXPECT_NEAR(factor, unit.factor, 1e-15 * unit.factor) << unit.code;
    }
    UnitType type = kLinearUnit;
    double factor = 2;
    EXPECT_EQ(Helper::getUnitCodeInformation(static_cast<UnitCode>(999), type, factor), eKeyNotFound);
}

// Every row of the table names a unit that the engine knows, of the kind its code says ("Mil" also measures length).
TEST_F(HelperTest, KnowsAFactorForEveryUnitOfItsTable) {
    int rows = 0;
    // Tries every code from 1 to 1099 and skips those without a name, so gaps in the numbering do
    // no harm. The count at the end keeps the loop from passing on an empty table, and must follow
    // when a unit is added or dropped.
    for (int code = 1; code < 1100; ++code) {
        HvString name;
        if (Helper::getUnitCodeName(static_cast<UnitCode>(code), name) != eOk) continue;
        ++rows;
        UnitType type = kUnitTypeNone;
        double factor = 0;
        EXPECT_EQ(Helper::getUnitCodeInformation(static_cast<UnitCode>(code), type, factor), eOk) << name;
        EXPECT_GT(factor, 0) << name;
        // The condition is read as a whole before the question mark: codes below 1000 and kUnitMil
        // are lengths, the rest are angles.
        EXPECT_EQ(type, code < 1000 || code == kUnitMil ? kLinearUnit : kAngularUnit) << name;
    }
    EXPECT_EQ(rows, 64);
}

TEST_F(HelperTest, FindsProjectionsByKeyWithCase) {
    ProjectionCode code = kProjectionNone;
    EXPECT_EQ(Helper::getProjectionCode(L"TM", code), eOk);
    EXPECT_EQ(code, 3);
    // Projection keys are matched with their case, unlike the unit names above, and the failure
    // sets the code back from 3 to none.
    EXPECT_EQ(Helper::getProjectionCode(L"tm", code), eKeyNotFound);
    EXPECT_EQ(code, kProjectionNone);
    HvString key;
    EXPECT_EQ(Helper::getProjectionCodeName(kProjectionUtm, key), eOk);
    EXPECT_EQ(key, L"UTM");
    EXPECT_EQ(Helper::getProjectionCodeName(static_cast<ProjectionCode>(9999), key), eKeyNotFound);
    EXPECT_EQ(key, L"");

    // UTM has no origin and no false origin of its own; the geographic row keeps heights unscaled.
    std::uint32_t flags = 0;
    EXPECT_EQ(Helper::getProjectionFlags(kProjectionUtm, flags), eOk);
    // The mask keeps bits 24 to 27. Bits 24, 26 and 27 must be set, which gives 0x0D000000, and
    // bit 25 must be clear.
    EXPECT_EQ(flags & 0x0F000000u, (1u << 24) | (1u << 26) | (1u << 27));
    EXPECT_EQ(Helper::getProjectionFlags(kProjectionNone, flags), eKeyNotFound);
    EXPECT_EQ(flags, 0u);
}

TEST_F(HelperTest, TellsTheKindOfSystem) {
    EXPECT_EQ(Helper::getCoordinateSystemType(kProjectionNone), kNoCoordinateReferenceSystem);
    EXPECT_EQ(Helper::getCoordinateSystemType(kProjectionNerthSrt), kNonEarth);
    EXPECT_EQ(Helper::getCoordinateSystemType(kProjectionNerth), kNonEarth);
    EXPECT_EQ(Helper::getCoordinateSystemType(kProjectionLl), kGeographic);
    EXPECT_EQ(Helper::getCoordinateSystemType(kProjectionTm), kProjected);
    // A code that no table holds counts as projected: that is the answer left over when none of
    // the special kinds fits.
    EXPECT_EQ(Helper::getCoordinateSystemType(static_cast<ProjectionCode>(9999)), kProjected);
}

TEST_F(HelperTest, DescribesParameters) {
    EXPECT_EQ(Helper::getParameterCode(kProjectionUtm, 0), kParameterUTMZoneNumber);
    EXPECT_EQ(Helper::getParameterCode(kProjectionUtm, 1), kParameterHemisphereNorthOrSouth);
    // UTM has just two parameters, at 0 and 1. An index beyond a projection's parameters, or an
    // unknown projection, gives kParameterNone.
    EXPECT_EQ(Helper::getParameterCode(kProjectionUtm, 2), kParameterNone);
    EXPECT_EQ(Helper::getParameterCode(kProjectionLm, 24), kParameterNone);
    EXPECT_EQ(Helper::getParameterCode(static_cast<ProjectionCode>(9999), 0), kParameterNone);

    // Two slots share one coefficient number, the odd slot for A and the even one for B: slot 1
    // gives A1, slot 3 gives A2 and slot 4 gives B2.
    EXPECT_EQ(Helper::getParameterDescription(23, 1), L"Complex Series Coefficient A1");
    EXPECT_EQ(Helper::getParameterDescription(23, 3), L"Complex Series Coefficient A2");
    EXPECT_EQ(Helper::getParameterDescription(24, 4), L"Complex Series Coefficient B2");
    // Counted in 32 bits, as the interface's numbers are: slot 0 wraps round.
    EXPECT_EQ(Helper::getParameterDescription(23, 0), L"Complex Series Coefficient A2147483648");
    EXPECT_EQ(Helper::getParameterDescription(kParameterUTMZoneNumber, 0), L"UTM Zone Number");
    EXPECT_EQ(Helper::getParameterDescription(157, 0), L"Scale difference");
    // An unknown parameter has an empty description; this call has no result code to tell it by.
    EXPECT_EQ(Helper::getParameterDescription(999, 0), L"");
}

}  // namespace
