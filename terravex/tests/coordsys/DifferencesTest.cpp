/*
 * Tests the reports that compare two definitions of a system, a datum or an ellipsoid. Each
 * returns a count and names the first difference in a message. The cases change one or a few
 * fields to show which of them matter and how small a change is ignored.
 */
#include <gmock/gmock.h>
#include <terravex/coordsys/Differences.h>
#include <terravex/support/Text.h>

#include "ScratchDictionaries.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

cs_Csdef_ transverseMercator(double centralMeridian, Xy falseOrigin = {500000, 0}) {
    cs_Csdef_ system = makeSystem("ZONE", "TM", {centralMeridian});
    system.falseEasting = falseOrigin.x;
    system.falseNorthing = falseOrigin.y;
    system.scaleReduction = 0.9996;
    return system;
}

cs_Csdef_ lambert(double first, double second) { return makeSystem("CONE", "LM", {first, second}); }

TEST(SystemDifferences, CountWhatChangesAConversionAndNameTheFirst) {
    // Zone 32 has its central meridian at 32 * 6 - 183 = 9 degrees, so it equals
    // transverseMercator(9) with its default false origin and scale.
    cs_Csdef_ utm = makeSystem("UTM32", "UTM", {32, 1});
    utm.quadrant = 1;
    // A zone keeps its own axes when it is written as a transverse Mercator.
    cs_Csdef_ westward = utm;
    westward.quadrant = 2;
    cs_Csdef_ geographic = makeSystem("LL", "LL"), moved = geographic;
    // A geographic system does not use these three fields, so changing them counts as 0, while the
    // origin longitude below counts.
    moved.originLatitude = 10;
    moved.falseEasting = 1000;
    moved.scaleReduction = 0.5;
    cs_Csdef_ turned = geographic;
    turned.originLongitude = 1;
    // The pairs around a limit show the tolerances: 5e-8 degrees are ignored and 2e-7 count, 0.5
    // mm of false easting is ignored and 2 mm of northing count. Standard parallels may change
    // places. Another projection counts as 1, although the parameters differ too.
    const struct {
        cs_Csdef_ was, now;
        int count;
        const char* words;
    } cases[] = {
        {lambert(33, 45), lambert(33, 45), 0, ""},
        {utm, transverseMercator(9), 0, ""},
        {transverseMercator(9), utm, 0, ""},
        {westward, transverseMercator(9), 1, "Quad was 2, is now 1"},
        {lambert(33, 45), lambert(45, 33), 0, ""},
        {lambert(33, 45), lambert(33, 46), 1, "Southern Standard Parallel was"},
        {lambert(33, 45), lambert(34, 46), 2, "Northern Standard Parallel was"},
        {transverseMercator(9), transverseMercator(9 + 5e-8), 0, ""},
        {transverseMercator(9), transverseMercator(9 + 2e-7), 1, "Central Meridian was"},
        {transverseMercator(9), transverseMercator(9, {500000.0005, 0}), 0, ""},
        {transverseMercator(9), transverseMercator(9, {500000, 0.002}), 1, "False northing was"},
        {geographic, moved, 0, ""},
        {geographic, turned, 1, "Origin Longitude was"},
        {transverseMercator(9), lambert(33, 45), 1, "Projection key name was TM, is now LM"},
    };
    for (const auto& [was, now, count, words] : cases) {
        // The old text must be gone even when nothing differs; the ellipsoid report further down
        // leaves it.
        std::string message = "left over";
        EXPECT_EQ(CS_csDiffReport(was, now, &message), count) << textOf(now.key) << ' ' << words;
        if (*words)
            EXPECT_THAT(message, HasSubstr(words));
        else
            EXPECT_THAT(message, IsEmpty());
    }
}

cs_Dtdef_ datum(DatumMethod method, double deltaX = 0, double rotationZ = 0, double scale = 0) {
    cs_Dtdef_ own{};
    setText(own.key, "LOCAL");
    setText(own.ellipsoid, "WGS84");
    own.method = method;
    own.shift.delta[0] = deltaX;
    own.shift.rotation[2] = rotationZ;
    own.shift.scale = scale;
    return own;
}

TEST(DatumDifferences, WeighAChangeOfMethodAndIgnoreDatumsWithoutAShift) {
    using enum DatumMethod;
    std::string message;
    // A change of method alone weighs 8, whereas each changed number of a shift counts 1, as the
    // three below show.
    EXPECT_EQ(CS_dtDiffReport(datum(Molodensky), datum(BursaWolf), &message), 8);
    EXPECT_THAT(message, HasSubstr("Method was 1, is now 3"));
    EXPECT_EQ(CS_dtDiffReport(datum(Wgs84), datum(Nad83), &message), 0);
    EXPECT_EQ(CS_dtDiffReport(datum(BursaWolf), datum(BursaWolf, 1, 1, 1), &message), 3);
    EXPECT_THAT(message, HasSubstr("LOCAL: Delta X was"));
    // The scale is no part of a six-parameter shift, so changing it makes no difference.
    EXPECT_EQ(CS_dtDiffReport(datum(SixParameter), datum(SixParameter, 0, 0, 1), &message), 0);
    // A grid method does not use the datum's own numbers.
    EXPECT_EQ(CS_dtDiffReport(datum(Nad27), datum(Nad27, 100, 5, 3), &message), 0);
}

TEST(EllipsoidDifferences, AllowHalfAMillimetreAndLeaveTheTextWhenThereIsNone) {
    std::string message = "kept";
    EXPECT_EQ(CS_elDiffReport(makeEllipsoid("A"), makeEllipsoid("A", 6378137.0005, 6356752.314245179), &message), 0);
    EXPECT_EQ(message, "kept");
    // The changed radius also alters the flattening and eccentricity that makeEllipsoid derives,
    // yet the count stays 1.
    EXPECT_EQ(CS_elDiffReport(makeEllipsoid("A"), makeEllipsoid("A", 6378137.001, 6356752.314245179), &message), 1);
    EXPECT_THAT(message, HasSubstr("A: Equatorial radius was"));
}

}  // namespace
