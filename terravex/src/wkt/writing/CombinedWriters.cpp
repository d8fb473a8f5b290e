// The writers of vertical and compound systems, and those that take their definitions from the dictionaries.
#include <common/Format.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/wkt/WktWriter.h>

#include "wkt/writing/SystemWriter.h"

namespace {

// Always maps names. WktStyle turns a flavour of None into Esri, so the writers below do the same.
WktStyle mapping(WktFlavor flavour) { return {flavour, true}; }

// Only a gravity-related system changes its axis name with the direction: pointing down, it
// becomes a depth. An ellipsoidal height keeps its name both ways.
const char* verticalAxisElement(const cs_Vcsdef_& vcs) {
    const bool isUp = vcs.axisDirection == kAxisUp;
    if (vcs.datumType == kEllipsoidal)
        return isUp ? "AXIS[\"Ellipsoidal height\",UP]" : "AXIS[\"Ellipsoidal height\",DOWN]";
    return isUp ? "AXIS[\"Gravity-related height\",UP]" : "AXIS[\"Depth\",DOWN]";
}

WktText verticalElement(const WktStyle& style, const cs_Vcsdef_& vcs, const WktText& datum) {
    // Without a datum the unit is not even looked up, so the error that the datum posted stays the
    // last one.
    const WktText unit = datum ? linearUnitElement(style, textOf(vcs.unit)) : std::nullopt;
    if (!unit) return std::nullopt;
    const std::string name = escaped(style.nameOrKey(NameType::VerticalSystem, textOf(vcs.key)));
    // The other flavours state the direction as an axis at the end. Esri has no axis here: it
    // takes a shift and a direction as parameters and puts the unit last, so a system that points
    // down gets a Direction of -1.0.
    if (style.flavour() != WktFlavor::Esri) {
        return common::format("VERT_CS[\"%s\",%s,%s,%s]", name.c_str(), datum->c_str(), unit->c_str(),
                              verticalAxisElement(vcs));
    }
    const std::string direction =
        common::format("PARAMETER[\"Direction\",%.1f]", vcs.axisDirection == kAxisUp ? 1.0 : -1.0);
    return common::format("VERTCS[\"%s\",%s,%s,%s,%s]", name.c_str(), datum->c_str(),
                          "PARAMETER[\"Vertical_Shift\", 0.0]", direction.c_str(), unit->c_str());
}

WktText compoundElement(const WktStyle& style, std::string_view csName, const WktText& cs, std::string_view vcsName,
                        const WktText& vcs) {
    // Whichever part is missing has already posted its error, so none is added here.
    if (!cs || !vcs) return std::nullopt;
    // Esri gets no enclosing element and no joint name, just the two systems with a comma between
    // them. wktClassify recognises that form as compound.
    if (style.flavour() == WktFlavor::Esri) return *cs + ',' + *vcs;
    return common::format("COMPD_CS[\"%s + %s\",%s,%s]", escaped(style.nameOrKey(NameType::AnySystem, csName)).c_str(),
                          escaped(style.nameOrKey(NameType::VerticalSystem, vcsName)).c_str(), cs->c_str(),
                          vcs->c_str());
}

WktText storedDatumElement(const WktStyle& style, std::string_view name) {
    const Owned<cs_Dtdef_> dt = CS_dtDictGet(name);
    // A datum that is found but whose ellipsoid is not gives nothing, just like a missing datum.
    // The records are held only for this call; the text returned is independent of them.
    const Owned<cs_Eldef_> el = dt ? CS_elDictGet(textOf(dt->ellipsoid)) : nullptr;
    return el ? WktText(datumElement(style, *dt, *el)) : std::nullopt;
}

WktText storedVerticalDatumElement(const WktStyle& style, std::string_view name) {
    const Owned<cs_Vdtdef_> vdt = CS_vdtDictGet(name);
    return vdt ? WktText(verticalDatumElement(style, *vdt)) : std::nullopt;
}

WktText storedSystemElement(const WktStyle& style, std::string_view name) {
    const Owned<cs_Csdef_> cs = CS_csDictGet(name);
    // With null for both, finding the datum and the ellipsoid is left to systemElement.
    return cs ? systemElement(style, *cs, nullptr, nullptr) : std::nullopt;
}

WktText storedVerticalElement(const WktStyle& style, std::string_view name) {
    const Owned<cs_Vcsdef_> vcs = CS_vcsDictGet(name);
    if (!vcs) return std::nullopt;
    // The type decides which dictionary the datum's key belongs to: ellipsoidal heights refer to a
    // geodetic datum, the others to a vertical one. Both functions share a signature, so either
    // can be called below.
    const auto datum = vcs->datumType == kEllipsoidal ? storedDatumElement : storedVerticalDatumElement;
    return verticalElement(style, *vcs, datum(style, textOf(vcs->datum)));
}

// Checks a writer's records, which are its arguments from the fourth on, and posts the error of the first that is null.
bool areGiven(std::string_view caller, std::initializer_list<const void*> records) {
    // One error for each place in the list, so a list may hold five records at most. A null in
    // second place, as in {vcs, null, el}, has index 1 and posts Argument5.
    constexpr Error kErrors[] = {Error::Argument4, Error::Argument5, Error::Argument6, Error::Argument7,
                                 Error::Argument8};
    const auto* missing = std::ranges::find(records, nullptr);
    if (missing != records.end()) fail(kErrors[missing - records.begin()], caller);
    return missing == records.end();
}

}  // namespace

int CS_vcs2Wkt(char* out, std::size_t size, WktFlavor flavour, const cs_Vcsdef_* vcs, std::string_view datumElement) {
    if (!vcs) return fail(Error::Internal, "CS_vcs2Wkt:1");
    // The datum arrives as finished text and is put in as it stands. Being wrapped in a string it
    // always counts as present, even when empty, so only the unit can still stop the writing.
    return writeText(out, size, __func__,
                     [&] { return verticalElement(mapping(flavour), *vcs, std::string(datumElement)); });
}

int ellipsoidalVcsToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Vcsdef_* vcs, const cs_Dtdef_* dt,
                        const cs_Eldef_* el) {
    if (!areGiven(__func__, {vcs, dt, el})) return -1;
    // Built after the records are checked, because the lambda dereferences all of them.
    const WktStyle style = mapping(flavour);
    return writeText(out, size, __func__, [&] { return verticalElement(style, *vcs, datumElement(style, *dt, *el)); });
}

int gravityVcsToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Vcsdef_* vcs, const cs_Vdtdef_* vdt) {
    if (!areGiven(__func__, {vcs, vdt})) return -1;
    const WktStyle style = mapping(flavour);
    return writeText(out, size, __func__,
                     [&] { return verticalElement(style, *vcs, verticalDatumElement(style, *vdt)); });
}

int compoundCsToWkt(char* out, std::size_t size, std::string_view csName, std::string_view csText,
                    std::string_view vcsName, std::string_view vcsText, WktFlavor flavour) {
    // Both systems are finished texts and go in unexamined; the names serve only the joint title,
    // which Esri does not have.
    return writeText(out, size, __func__, [&] {
        return compoundElement(mapping(flavour), csName, std::string(csText), vcsName, std::string(vcsText));
    });
}

int compoundRecordsToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Csdef_* cs, const cs_Dtdef_* dt,
                         const cs_Eldef_* el, const cs_Vcsdef_* vcs, const cs_Vdtdef_* vdt) {
    // A null vcs makes this false, which leads to the longer check below, and that one reports it
    // as Argument7. For ellipsoidal heights vdt is not needed and may be null.
    const bool isEllipsoidal = vcs && vcs->datumType == kEllipsoidal;
    if (!(isEllipsoidal ? areGiven(__func__, {cs, dt, el}) : areGiven(__func__, {cs, dt, el, vcs, vdt}))) return -1;
    const WktStyle style = mapping(flavour);
    return writeText(out, size, __func__, [&] {
        // The vertical part comes first, and if it fails the horizontal one is never written, so
        // its error is not replaced. An ellipsoidal height uses the same datum and ellipsoid as
        // the horizontal system.
        const WktText vertical = verticalElement(
            style, *vcs, isEllipsoidal ? datumElement(style, *dt, *el) : verticalDatumElement(style, *vdt));
        return vertical ? compoundElement(style, textOf(cs->key), systemElement(style, *cs, dt, el), textOf(vcs->key),
                                          vertical)
                        : vertical;
    });
}

int ellipsoidNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name) {
    return writeText(out, size, __func__, [&] {
        // The lookup runs inside writeText, so a null or empty buffer is refused before the
        // dictionary is read. The other writers by name that pass a lambda work the same way.
        const Owned<cs_Eldef_> el = CS_elDictGet(name);
        return el ? WktText(spheroidElement(mapping(flavour), *el)) : std::nullopt;
    });
}

int datumNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name) {
    return writeText(out, size, __func__, [&] { return storedDatumElement(mapping(flavour), name); });
}

int vdatumNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name) {
    return writeText(out, size, __func__, [&] { return storedVerticalDatumElement(mapping(flavour), name); });
}

int csNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name) {
    return writeText(out, size, __func__, [&] { return storedSystemElement(mapping(flavour), name); });
}

int csWithDatumNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name) {
    const Owned<cs_Csdef_> cs = CS_csDictGet(name);
    if (!cs) return -1;
    // A system that refers straight to an ellipsoid is refused here, whereas csNameToWkt has no
    // such check. This writer looks the name up before the buffer is examined.
    if (textOf(cs->datum).empty()) return fail(Error::WktEllipsoidOnly, name);
    return csToWktWithMapping(out, size, flavour, cs.get(), nullptr, nullptr);
}

int vcsNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name) {
    return writeText(out, size, __func__, [&] { return storedVerticalElement(mapping(flavour), name); });
}

int compoundNamesToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view csName,
                       std::string_view vcsName) {
    const WktStyle style = mapping(flavour);
    return writeText(out, size, __func__, [&] {
        // Stops at a horizontal system that cannot be written, before the vertical one is looked
        // up. A vertical failure is caught in compoundElement instead.
        const WktText horizontal = storedSystemElement(style, csName);
        return horizontal ? compoundElement(style, csName, horizontal, vcsName, storedVerticalElement(style, vcsName))
                          : horizontal;
    });
}
