/*
 * Builds the text of single elements, such as spheroids, datums and units, and delivers finished
 * texts to the caller's buffer. The element builders return strings, or nothing once an error is
 * posted, and the public writers wrap them in writeText, which checks the buffer and passes the
 * result to deliver. These public writers return a negated error number on failure, where deliver
 * itself returns -1.
 */
#include "wkt/writing/Elements.h"

#include <common/Format.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Units.h>
#include <terravex/wkt/WktWriter.h>

#include "wkt/Conventions.h"

namespace {

constexpr char kEllipsoidWriter[] = "CSel2WktEx";

// Must run right after the failing call, since it reads the last error posted.
int withErrorNumber(int result) { return result < 0 ? negatedLastError() : result; }

}  // namespace

std::string escaped(std::string_view name) {
    std::string text;
    // A quote inside a name is doubled: A"B becomes A""B.
    for (const char c : name) text.append(c == '"' ? 2 : 1, c);
    return text;
}

std::string spheroidElement(const WktStyle& style, const cs_Eldef_& el) {
    // A sphere has a flattening of 0, whose inverse would be infinite, so it is written as 0. A
    // flattening of 0.005 is written as 200.00000000.
    const std::string name = escaped(style.name(NameType::Ellipsoid, textOf(el.key), textOf(el.description)));
    return common::format("SPHEROID[\"%s\",%.3f,%.8f]", name.c_str(), el.equatorialRadius,
                          el.flattening != 0 ? 1 / el.flattening : 0);
}

std::string datumElement(const WktStyle& style, const cs_Dtdef_& dt, const cs_Eldef_& el) {
    using enum DatumMethod;
    const std::string name = escaped(style.name(NameType::Datum, textOf(dt.key), textOf(dt.description)));
    const std::string spheroid = spheroidElement(style, el);
    // For any other method the shift is left out, and the datum consists of its name and spheroid
    // alone.
    if (!isAnyOf(dt.method, {Molodensky, ThreeParameter, Geocentric, BursaWolf, SevenParameter})) {
        return common::format("DATUM[\"%s\",%s]", name.c_str(), spheroid.c_str());
    }
    // TOWGS84 turns the position vector, and the seven-parameter method the coordinate frame.
    const auto rotation = [&](int axis) {
        // A stored rotation of 1.5 is written as -1.500000, the reverse of what setGeogtranShift
        // does on reading. Subtracting from 0 avoids printing "-0.000000".
        return dt.method == SevenParameter ? 0 - dt.shift.rotation[axis] : dt.shift.rotation[axis];
    };
    return common::format("DATUM[\"%s\",%s,TOWGS84[%.4f,%.4f,%.4f,%.6f,%.6f,%.6f,%.8f]]", name.c_str(),
                          spheroid.c_str(), dt.shift.delta[0], dt.shift.delta[1], dt.shift.delta[2], rotation(0),
                          rotation(1), rotation(2), dt.shift.scale);
}

std::string verticalDatumElement(const WktStyle& style, const cs_Vdtdef_& vdt) {
    constexpr int kGeoidModelDerived = 2005;
    const std::string name = escaped(style.nameOrKey(NameType::VerticalDatum, textOf(vdt.key)));
    if (style.flavour() == WktFlavor::Esri) return common::format("VDATUM[\"%s\"]", name.c_str());
    return common::format("VERT_DATUM[\"%s\",%d]", name.c_str(), kGeoidModelDerived);
}

WktText linearUnitElement(const WktStyle& style, std::string_view unit) {
    // A unit that only the units table knows came from a text, which named it by its size.
    const double factor = CS_linearUnitFactor(unit);
    // A factor of 0 means that the unit is not known.
    if (factor == 0) return refuseToWrite(Error::WktUnitUnnamed, unit);
    return common::format("UNIT[\"%s\",%.14f]", escaped(style.nameOrKey(NameType::LinearUnit, unit)).c_str(), factor);
}

std::optional<cs_Eldef_> ellipsoidOf(const cs_Dtdef_& dt, const cs_Eldef_* el) {
    // A given ellipsoid is taken as it is, without comparing it to the one the datum names. Both
    // branches return a copy, so the stored record can be released.
    if (el) return *el;
    if (const Owned<cs_Eldef_> stored = CS_elDictGet(textOf(dt.ellipsoid))) return *stored;
    return refuseToWrite(Error::WktInconsistent, textOf(dt.key));
}

std::nullopt_t refuseToWrite(Error error, std::string_view name) {
    fail(error, name);
    return std::nullopt;
}

int deliver(char* out, std::size_t size, const WktText& text, std::string_view caller) {
    if (!text) return -1;
    // The terminator needs a place too: a text of 10 characters is refused at size 10 and fits at
    // 11. On refusal the buffer is left untouched.
    if (text->size() >= size) return fail(Error::Argument2, caller);
    CS_strCopyBounded(out, *text, size);
    return 0;
}

int CSel2WktEx(char* out, std::size_t size, WktFlavor flavour, const cs_Eldef_* el, std::uint16_t flags) {
    // Checked ahead of writeText, which would blame the first argument for a size of 0. A null
    // buffer still goes there.
    if (out && size == 0) return withErrorNumber(fail(Error::Argument2, kEllipsoidWriter));
    return withErrorNumber(writeText(out, size, kEllipsoidWriter, [&]() -> WktText {
        if (!el) return refuseToWrite(Error::Argument4, kEllipsoidWriter);
        return spheroidElement(WktStyle(flavour, flags & kWktMapNames), *el);
    }));
}

int datumToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Dtdef_* dt, const cs_Eldef_* el,
               std::uint16_t flags) {
    if (!dt || size < 2) return withErrorNumber(fail(dt ? Error::Argument1 : Error::Argument6, kEllipsoidWriter));
    return withErrorNumber(writeText(out, size, kEllipsoidWriter, [&] {
        const std::optional<cs_Eldef_> ellipsoid = ellipsoidOf(*dt, el);
        return ellipsoid ? WktText(datumElement(WktStyle(flavour, flags & kWktMapNames), *dt, *ellipsoid))
                         : std::nullopt;
    }));
}

int vdatumToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Vdtdef_* vdt) {
    if (!vdt || size < 2) return withErrorNumber(fail(vdt ? Error::Argument1 : Error::Argument4, __func__));
    return withErrorNumber(
        writeText(out, size, __func__, [&] { return verticalDatumElement(WktStyle(flavour, true), *vdt); }));
}
