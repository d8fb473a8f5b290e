#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Defaults.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Angles.h>
#include <terravex/support/Units.h>

namespace {

const cs_ProjectionRow_* supportedProjection(const cs_Csdef_& definition) {
    const cs_ProjectionRow_* row = findProjection(textOf(definition.projection));
    if (row && row->family) return row;
    fail(Error::UnknownProjection, textOf(definition.projection));
    return nullptr;
}

int rangeCheck(int ownStatus, const Box& limits, double meridian, std::span<const Point3> points) {
    if (ownStatus != kInside) return ownStatus;
    return std::ranges::all_of(points,
                               [&](const Point3& point) { return limits.contains(point[0] - meridian, point[1]); })
               ? kInside
               : kOutsideRange;
}

}  // namespace

CoordsysSetupPtr CS_csSetupByName(std::string_view name) {
    const Owned<cs_Csdef_> definition = CS_csDictGet(name);
    return definition ? CS_csSetupFromDef(*definition) : nullptr;
}

CoordsysSetupPtr CS_csSetupFromDef(const cs_Csdef_& definition) {
    const cs_ProjectionRow_* row = supportedProjection(definition);
    if (!row) return nullptr;
    cs_Csdef_ own = definition;
    CS_bracketNameToDefault(row->code == ProjectionCode::Ll ? DefaultKind::AngularUnit : DefaultKind::LinearUnit,
                            own.unit);
    if (*own.datum) {
        CS_bracketNameToDefault(DefaultKind::Datum, own.datum);
        const Owned<cs_DatumSetup_> datum = CS_datumSetupByName(textOf(own.datum));
        return datum ? CS_csSetupCore(own, *datum) : nullptr;
    }
    if (!*own.ellipsoid) return CS_csSetupCore(own, {});
    CS_bracketNameToDefault(DefaultKind::Ellipsoid, own.ellipsoid);
    const Owned<cs_Eldef_> ellipsoid = CS_elDictGet(textOf(own.ellipsoid));
    return ellipsoid ? CS_csSetupFromDefs(own, nullptr, *ellipsoid) : nullptr;
}

CoordsysSetupPtr CS_csSetupFromDefs(const cs_Csdef_& definition, const cs_Dtdef_* datum, const cs_Eldef_& ellipsoid) {
    return CS_csSetupCore(definition, CS_datumSetupBuild(datum, ellipsoid));
}

CoordsysSetupPtr CS_csSetupCore(const cs_Csdef_& definition, const cs_DatumSetup_& datum) {
    const cs_ProjectionRow_* row = supportedProjection(definition);
    if (!row || !passesCheck(definition, 0)) return nullptr;
    auto block = std::make_unique<cs_CoordsysSetup_>();
    block->definition = definition;
    block->datum = datum;
    block->code = row->code;
    block->flags = row->flags;
    computeScales(block->definition, datum.equatorialRadius);
    row->family->setup(*block);
    return block;
}

Owned<cs_DatumSetup_> CS_datumSetupByName(std::string_view name) {
    const Owned<cs_Dtdef_> datum = CS_dtDictGet(name);
    return datum ? CS_datumSetupFromDef(*datum) : nullptr;
}

Owned<cs_DatumSetup_> CS_datumSetupFromDef(const cs_Dtdef_& datum) {
    cs_Dtdef_ own = datum;
    CS_bracketNameToDefault(DefaultKind::Ellipsoid, own.ellipsoid);
    const Owned<cs_Eldef_> ellipsoid = CS_elDictGet(textOf(own.ellipsoid));
    return ellipsoid ? ownedCopy(CS_datumSetupBuild(&own, *ellipsoid)) : nullptr;
}

cs_DatumSetup_ CS_datumSetupBuild(const cs_Dtdef_* datum, const cs_Eldef_& ellipsoid) {
    cs_DatumSetup_ setup{"",
                         "",
                         ellipsoid.equatorialRadius,
                         ellipsoid.polarRadius,
                         ellipsoid.flattening,
                         ellipsoid.eccentricity,
                         datum ? datum->shift : SevenParameters(),
                         datum ? datum->method : DatumMethod::None,
                         "",
                         ""};
    if (datum) setText(setup.key, textOf(datum->key));
    setText(setup.ellipsoid, textOf(datum ? datum->ellipsoid : ellipsoid.key));
    setText(setup.description,
            datum ? textOf(datum->description) : "No Datum, cartographically referenced directly to an ellipsoid.");
    setText(setup.ellipsoidDescription, textOf(ellipsoid.description));
    return setup;
}

int CS_geographicRangeCheck(const cs_CoordsysSetup_& system, std::span<const Point3> points) {
    return rangeCheck(system.slots->geographicCheck(points), system.geographicLimits, system.centralMeridian, points);
}

int CS_gridRangeCheck(const cs_CoordsysSetup_& system, std::span<const Point3> points) {
    return rangeCheck(system.slots->gridCheck(points), system.gridLimits, 0, points);
}

int CS_csNameHasPrjFlag21(std::string_view name) {
    const Owned<cs_Csdef_> definition = CS_csDictGet(name);
    if (!definition) return fail(Error::CsNotFound, name);
    const cs_ProjectionRow_* row = supportedProjection(*definition);
    return row ? (row->flags & kReentrantFlag) != 0 : -1;
}
