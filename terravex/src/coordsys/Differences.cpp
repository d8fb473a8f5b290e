/*
 * Compares two definitions of the same kind and returns how many differences count, with a text
 * for the first of them. Each function passes its fields through a Report, which holds the count
 * and the caller's message. Numbers are compared within tolerances and names without case, so
 * rounding and spelling in capitals do not count. Fields that the projection or datum method does
 * not use are skipped, and some pairs that are written differently but mean the same are brought
 * to one form first.
 */
#include <common/Format.h>
#include <terravex/coordsys/Differences.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Text.h>

namespace {

// Counts every difference but describes only the first. The message belongs to the caller and may
// be null, in which case there is only the count.
class Report {
public:
    enum class Start { Cleared, AsGiven };

    explicit Report(std::string* message, Start start = Start::Cleared) : m_message(message) {
        if (message && start == Start::Cleared) message->clear();
    }

    int count() const { return m_count; }

    template <class... Arguments>
    void noteIf(bool differs, const char* pattern, Arguments... arguments) {
        constexpr std::size_t kLongest = 511;
        // The order of the tests matters: the count goes up for each difference, with or without a
        // message, and the text is formatted only while the count was still 0.
        if (differs && m_count++ == 0 && m_message)
            *m_message = common::format(pattern, arguments...).substr(0, kLongest);
    }

    template <class... Subject>
    void numbers(double was, double now, double tolerance, const char* pattern, Subject... subject) {
        // Written as a negated comparison so that a NaN on either side counts as a difference. The
        // subject, if any, comes before the two numbers in the pattern.
        noteIf(!(std::fabs(was - now) <= tolerance), pattern, subject..., was, now);
    }

    void matching(double was, double now, const char* pattern) {
        noteIf(!CS_doublesMatch(was, now), pattern, was, now);
    }
    void codes(int was, int now, const char* pattern) { noteIf(was != now, pattern, was, now); }

    template <class... Subject>
    void names(const char* was, const char* now, const char* pattern, Subject... subject) {
        noteIf(!equalsNoCase(was, now), pattern, subject..., was, now);
    }

private:
    std::string* m_message;
    int m_count = 0;
};

double toleranceOf(ParameterKind kind) {
    using enum ParameterKind;
    if (kind == Longitude || kind == Latitude || kind == Azimuth) return 1e-7;
    if (kind == ArcDistance || kind == ScaleFactor) return 1e-6;
    if (kind == ComplexCoefficient || kind == AffineCoefficient) return 1e-8;
    // Zones are whole numbers, so 0.5 tells 17 from 18 and still forgives rounding. Kinds not
    // named here get 0.01.
    return kind == Zone ? 0.5 : 0.01;
}

bool CS_csParmDiff(const cs_ProjectionRow_& row, int slot, double was, double now) {
    // Kind 0 marks a slot that the projection does not use; whatever it holds never differs.
    // Unlike in Report::numbers, a difference equal to the tolerance counts.
    return row.parameterKinds[slot] != 0 &&
           !(std::fabs(was - now) < toleranceOf(PrjParmKindTable()[row.parameterKinds[slot]].kind));
}

void compareParameters(const cs_ProjectionRow_& row, const double* was, const double* now, Report& report) {
    using enum ProjectionCode;
    constexpr ProjectionCode kEitherOrder[] = {Lm, Lmblgn, LmWccs, LmMndot, Ae, Lmaf};
    // These projections take their first two parameters in either order. They are compared
    // crosswise only when both slots differ: 33, 45 against 45, 33 then gives no difference. When
    // just one differs, as in 33, 45 against 33, 46, the straight comparison reports one
    // difference, where a crossed one would report two.
    const bool crossed = std::ranges::count(kEitherOrder, row.code) && CS_csParmDiff(row, 0, was[0], now[0]) &&
                         CS_csParmDiff(row, 1, was[1], now[1]);
    cs_PrjParmInfo_ info;
    // The slots end where CS_prjParmInfo no longer returns 1.
    for (int slot = 0; row.code != Ll && CS_prjParmInfo(&info, row.code, slot) == 1; ++slot) {
        const bool isCrossed = crossed && slot < 2;
        const int shown = isCrossed ? 0 : slot;
        if (isCrossed) CS_prjParmInfo(&info, row.code, shown);
        report.noteIf(CS_csParmDiff(row, slot, was[slot], now[isCrossed ? 1 - slot : slot]),
                      "%s was %16.8f, in now %18.8f", info.numberedLabel.c_str(), was[shown], now[shown]);
    }
}

bool isOneOf(DatumMethod method, std::initializer_list<DatumMethod> methods) {
    return std::ranges::count(methods, method) != 0;
}

// Datums that need no shift: by their method, or because all three deltas are exactly zero. Two
// such datums count as equal even when their methods differ.
bool isShiftFree(const cs_Dtdef_& datum) {
    using enum DatumMethod;
    return isOneOf(datum.method, {Nad83, Wgs84, Gda94, Nzgd2000, Rgf93, Etrf89}) ||
           (isOneOf(datum.method, {Geocentric, ThreeParameter}) && std::ranges::count(datum.shift.delta, 0.0) == 3);
}

}  // namespace

// Gives a UTM definition as the equivalent TM one, and any other unchanged. It works on a copy, so
// the caller's record stays UTM.
cs_Csdef_ utmAsTransverseMercator(cs_Csdef_ definition) {
    if (!equalsNoCase(textOf(definition.projection), "UTM")) return definition;
    // Puts the key in capitals, as the comparison above accepts any case.
    setText(definition.projection, "UTM");
    // This has to come before the key becomes TM, while the definition still says that its origin
    // follows from the zone.
    CS_csDefOriginFill(definition);
    setText(definition.projection, "TM");
    // The central meridian takes the first parameter's place: -81 for zone 17.
    definition.parameters[0] = definition.originLongitude;
    // An unset quadrant means the first one here, so it does not differ from a TM system that says
    // 1.
    if (definition.quadrant == 0) definition.quadrant = 1;
    return definition;
}

int CS_csDiffReport(const cs_Csdef_& was, const cs_Csdef_& now, std::string* message) {
    // The call repeats itself once at most, as both sides are TM afterwards. Any text then shows
    // the values of the converted definition.
    if (equalsNoCase(was.projection, "UTM") && equalsNoCase(now.projection, "TM"))
        return CS_csDiffReport(utmAsTransverseMercator(was), now, message);
    if (equalsNoCase(was.projection, "TM") && equalsNoCase(now.projection, "UTM"))
        return CS_csDiffReport(was, utmAsTransverseMercator(now), message);
    Report report(message);
    report.names(was.projection, now.projection, "Projection key name was %s, is now %s");
    report.names(was.unit, now.unit, "Unit name was %s, is now %s");
    // With another projection or unit the numbers below cannot be compared, so the result is 1 or
    // 2 at this point.
    if (report.count() != 0) return report.count();

    const cs_ProjectionRow_* row = findProjection(now.projection);
    report.noteIf(!row, "Projection key name is now %s which is invalid.", now.projection);
    if (row) compareParameters(*row, was.parameters, now.parameters, report);
    // An unknown projection has no flags, so the origins and the false origin are compared all the
    // same, but not the scale reduction.
    const std::uint32_t flags = row ? row->flags : 0;
    // A value left in a field that the projection ignores is no difference.
    if (!(flags & kNoOriginLatitudeFlag))
        report.matching(was.originLatitude, now.originLatitude, "Origin Latitude was %14.8f, is now %14.8f");
    if (!(flags & kNoOriginLongitudeFlag))
        report.matching(was.originLongitude, now.originLongitude, "Origin Longitude was %14.8f, is now %14.8f");
    if (!(flags & kNoFalseOriginFlag)) {
        report.numbers(was.falseEasting, now.falseEasting, 0.001, "False easting was %14.3f, is now %14.3f");
        report.numbers(was.falseNorthing, now.falseNorthing, 0.001, "False northing was %14.3f, is now %14.3f");
    }
    if (flags & kScaleReductionFlag)
        report.matching(was.scaleReduction, now.scaleReduction, "Scale reduction was %12.10f, is now %12.10f");
    report.codes(was.quadrant, now.quadrant, "Quad was %d, is now %d");
    return report.count();
}

int CS_dtDiffReport(const cs_Dtdef_& was, const cs_Dtdef_& now, std::string* message) {
    using enum DatumMethod;
    Report report(message);
    // This comes before the methods are compared, and returns without a look at the ellipsoids.
    if (isShiftFree(was) && isShiftFree(now)) return 0;
    report.noteIf(was.method != now.method,
                  "Datum transformation method on datum named %s does not match.  Method was %d, is now %d", was.key,
                  static_cast<int>(was.method), static_cast<int>(now.method));
    // Eight is also the most that the comparisons below can count: three deltas, three rotations,
    // the scale and the ellipsoid.
    if (report.count() != 0) return 8;

    const bool hasAll = isOneOf(was.method, {MultipleRegression, BursaWolf, SevenParameter});
    // The methods are equal here; one that is in neither list has no parameters to compare in this
    // record.
    if (!hasAll && !isOneOf(was.method, {Molodensky, ThreeParameter, Geocentric, FourParameter, SixParameter}))
        return 0;
    for (int axis = 0; axis < 3; ++axis) {
        // The letter is computed from the axis: 'X' + 1 is 'Y'. The tolerance forgives a change of
        // 0.0005, half of the last decimal shown, but not one of 0.001.
        report.numbers(was.shift.delta[axis], now.shift.delta[axis], 0.0006, "%s: Delta %c was %12.3f, is now %12.3f",
                       was.key, 'X' + axis);
    }
    // The condition on the method does not change within the loop, so it runs for all three axes
    // or for none.
    for (int axis = 0; axis < 3 && (hasAll || was.method == SixParameter); ++axis) {
        report.numbers(was.shift.rotation[axis], now.shift.rotation[axis], 0.0005,
                       "%s: %c Rotation was %12.3f, is now %12.3f", was.key, 'X' + axis);
    }
    if (hasAll || was.method == FourParameter)
        report.numbers(was.shift.scale, now.shift.scale, 5e-6, "%s: Scale was %12.8f, is now %12.8f", was.key);
    // Only the names are compared, not the ellipsoids' dimensions.
    report.names(was.ellipsoid, now.ellipsoid, "%s: Ellipsoid was %s, is now %s", was.key);
    return report.count();
}

// Unlike the others, this report leaves the caller's text alone when it finds nothing.
int CS_elDiffReport(const cs_Eldef_& was, const cs_Eldef_& now, std::string* message) {
    Report report(message, Report::Start::AsGiven);
    report.numbers(was.equatorialRadius, now.equatorialRadius, 0.0006,
                   "%s: Equatorial radius was %14.4f, is now %14.4f", was.key);
    // The four values depend on each other, so one change can count several times: a polar radius
    // 10 m longer, with flattening and eccentricity recomputed from it, gives 3.
    report.numbers(was.polarRadius, now.polarRadius, 0.0006, "%s: Polar radius was %14.4f, is now %14.4f", was.key);
    report.numbers(was.flattening, now.flattening, 5e-7, "%s: Flattening was %14.8f, is now %14.8f", was.key);
    report.numbers(was.eccentricity, now.eccentricity, 5e-8, "%s: Eccentricity was %11.9f, is now %11.9f", was.key);
    return report.count();
}

int CS_vcsDiffReport(const cs_Vcsdef_& was, const cs_Vcsdef_& now, std::string* message) {
    Report report(message);
    report.names(was.unit, now.unit, "Unit name was %s, is now %s");
    // The factor is compared apart from the name, so a change from meters to feet counts twice,
    // and a unit redefined under the same name is still found.
    report.matching(was.unitFactor, now.unitFactor, "Unit scale was %14.8f, is now %14.8f");
    report.codes(was.axisDirection, now.axisDirection, "Axis direction was %d, is now %d");
    report.codes(was.datumType, now.datumType, "Datum type was %d, is now %d");
    report.names(was.datum, now.datum, "Datum name was %s, is now %s");
    // The range takes no part, so systems that differ only there count as equal.
    return report.count();
}
