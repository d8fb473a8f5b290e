// Getting, storing and deleting definitions, with each kind's own rules; the results are those of Dictionary. The puts
// of coordinate systems and vertical systems need their checks, and are in coordsys/DefinitionCheck.h.
#pragma once

#include <terravex/dictionary/Dictionary.h>
#include <terravex/support/Text.h>

inline Owned<cs_Csdef_> CS_csDictGet(std::string_view name) { return Dictionary<cs_Csdef_>::get(name); }
inline Owned<cs_Vcsdef_> CS_vcsDictGet(std::string_view name) { return Dictionary<cs_Vcsdef_>::get(name); }
inline Owned<cs_Vdtdef_> CS_vdtDictGet(std::string_view name) { return Dictionary<cs_Vdtdef_>::get(name); }
inline Owned<cs_GeodeticPath_> CS_gpDictGet(std::string_view name) { return Dictionary<cs_GeodeticPath_>::get(name); }
inline Owned<cs_GeodeticTransform_> CS_gxDictGet(std::string_view name) {
    return Dictionary<cs_GeodeticTransform_>::get(name);
}
inline Owned<cs_VerticalTransform_> CS_vxDictGet(std::string_view name) {
    return Dictionary<cs_VerticalTransform_>::get(name);
}

// These refuse a definition whose numbers cannot be the Earth's, which the puts refuse as well; a delete removes even
// such a one, stored before. A nearly spherical ellipsoid comes back as a sphere.
Owned<cs_Dtdef_> CS_dtDictGet(std::string_view name);
Owned<cs_Eldef_> CS_elDictGet(std::string_view name);

inline constexpr auto CS_csDictGetAll = Dictionary<cs_Csdef_>::getAll;
inline constexpr auto CS_dtDictGetAll = Dictionary<cs_Dtdef_>::getAll;
inline constexpr auto CS_elDictGetAll = Dictionary<cs_Eldef_>::getAll;
inline constexpr auto CS_vcsDictGetAll = Dictionary<cs_Vcsdef_>::getAll;
inline constexpr auto CS_vdtDictGetAll = Dictionary<cs_Vdtdef_>::getAll;
inline constexpr auto CS_gpDictGetAll = Dictionary<cs_GeodeticPath_>::getAll;
inline constexpr auto CS_gxDictGetAll = Dictionary<cs_GeodeticTransform_>::getAll;
inline constexpr auto CS_vxDictGetAll = Dictionary<cs_VerticalTransform_>::getAll;

inline constexpr auto CS_vdtDictPut = Dictionary<cs_Vdtdef_>::update;
inline constexpr auto CS_gpDictPut = Dictionary<cs_GeodeticPath_>::update;
inline constexpr auto CS_gxDictPut = Dictionary<cs_GeodeticTransform_>::update;
inline constexpr auto CS_vxDictPut = Dictionary<cs_VerticalTransform_>::update;

// Whether the seven parameters are those that a datum of the Earth may have: a datum outside them is refused.
bool CS_dtHasEarthlyShift(const cs_Dtdef_& datum);

// A flattening or eccentricity of 0 is computed from the radii.
int CS_elDictPut(cs_Eldef_& ellipsoid);
int CS_dtDictPut(cs_Dtdef_& datum);

template <class Record>
int deleteDefinition(const Record& definition) {
    return Dictionary<Record>::remove(textOf(definition.key));
}

inline constexpr auto CS_csDictDelete = deleteDefinition<cs_Csdef_>;
inline constexpr auto CS_vcsDictDelete = deleteDefinition<cs_Vcsdef_>;
inline constexpr auto CS_vdtDictDelete = deleteDefinition<cs_Vdtdef_>;
inline constexpr auto CS_gpDictDelete = deleteDefinition<cs_GeodeticPath_>;
inline constexpr auto CS_gxDictDelete = deleteDefinition<cs_GeodeticTransform_>;
inline constexpr auto CS_vxDictDelete = deleteDefinition<cs_VerticalTransform_>;
inline constexpr auto CS_dtDictDelete = deleteDefinition<cs_Dtdef_>;
inline constexpr auto CS_elDictDelete = deleteDefinition<cs_Eldef_>;

// The stored path from one datum to another, else the first reversible one the other way, with the direction to run it
// in. Null on failure, which is Error::NoStoredPath when there is merely none.
Owned<cs_GeodeticPath_> CS_gpFindByDatums(Direction& direction, std::string_view source, std::string_view target);

// Makes all nine dictionaries in the directory, empty; 0 or -1.
int createEmptyDictionaries(const std::string& directory);

// The error name of a pair of datums that cannot be joined.
std::string datumPairText(std::string_view source, std::string_view target);

// Shows the system directory's coordinate systems to `visit` until it returns false. False when they cannot be read.
bool scanSystemDictionary(const std::function<bool(const cs_Csdef_&)>& visit);

// The system dictionary's first geographic system in degrees from Greenwich on that datum; empty when it has none, and
// nothing when it cannot be read.
std::optional<std::string> CS_geographicCsForDatum(std::string_view datum);

// Facts about one coordinate system; nothing when it cannot be read.
std::optional<std::string> CS_csDatumName(std::string_view name);
std::optional<std::string> CS_csDescription(std::string_view name);
std::optional<std::string> CS_csSource(std::string_view name);
std::optional<std::string> CS_csUnitName(std::string_view name);
std::optional<std::string> CS_csEllipsoidName(std::string_view name);
std::optional<std::string> CS_csReferenceText(std::string_view name);

// The geometric mean of the radii of curvature at a latitude in degrees, in metres; 0 on failure.
double CS_csMeanRadius(std::string_view name, double latitude);

// Each gives 0, or the negated error.
int CS_csDefCopy(std::string_view name, cs_Csdef_& copy);
int CS_dtDefCopy(std::string_view name, cs_Dtdef_& copy);
int CS_elDefCopy(std::string_view name, cs_Eldef_& copy);
int CS_elAxisAndE2(std::string_view name, double& equatorialRadius, double& eccentricitySquared);
