/*
 * Keeps systems and datum conversions that are already set up, so that repeated requests need not
 * build them again. Systems are found by their key names, conversions by the names of the datums
 * they join. The pointers given out belong to the caches: they last until enough other requests
 * push the object out, or until CS_releaseCaches runs. The put functions at the end release
 * everything after a successful write, because cached objects may rest on the definition that was
 * replaced.
 */
#include <common/NumberText.h>
#include <terravex/conversion/ByName.h>
#include <terravex/conversion/Caches.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/coordsys/Enumerations.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Categories.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>
#include <terravex/naming/NameMapping.h>

#include "conversion/RecentCache.h"

namespace {

RecentCache<cs_CoordsysSetup_, 1> systems;
RecentCache<cs_VcsSetUp_, 1> verticalSystems;
// The geodetic conversions are also kept under the area where they are used, by which their transformations were
// chosen: two systems on the same datums but meant for different places may take different ones.
RecentCache<cs_DatumConversion_, 3> conversions;
// Vertical systems on the same two datums share one chain, whatever their units.
RecentCache<cs_VerticalChain_, 2> chains;
// The five names are source datum, source vertical datum, target datum, target vertical datum and
// area.
RecentCache<cs_CompoundDatumConversion_, 5> compounds;

template <class Object, class SetUp>
const Object* getByName(RecentCache<Object, 1>& cache, std::string_view name, SetUp setUp) {
    constexpr std::size_t kLongestName = kKeySize + 1;  // in its brackets
    // Longer input is cut before the check. The checked key serves both the search and the set-up,
    // and a refused name leaves the cache as it is.
    const std::optional<std::string_view> key = CS_keyNameCheck(name.substr(0, kLongestName));
    return key ? cache.get({*key}, [&] { return setUp(*key); }) : nullptr;
}

std::string_view datumOf(const cs_CoordsysSetup_& system) { return system.datum.key; }
// A missing vertical system becomes an empty part of the key.
std::string_view datumOf(const cs_VcsSetUp_* system) { return system ? system->datumKey() : ""; }

std::string areaOf(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target) {
    const Box area = CS_datumShiftArea(source, target);
    std::string text;
    // The space after each limit keeps different areas apart: without it, 1 and 23 would read the
    // same as 12 and 3.
    for (const double limit : {area.min.x, area.min.y, area.max.x, area.max.y})
        text += common::shortestText(limit) + ' ';
    return text;
}

std::string onlyName(const std::array<std::string, 1>& key) { return key[0]; }
// The area is left out, so a list can show the same pair twice when it was set up for two areas.
std::string datumPair(const std::array<std::string, 3>& key) { return '<' + key[0] + "::" + key[1] + '>'; }

int releasingAfter(int putResult) {
    // A failed put changes nothing that the caches rest on, so they are kept.
    if (putResult >= 0) CS_releaseCaches();
    return putResult;
}

}  // namespace

const cs_CoordsysSetup_* CS_csCacheGet(std::string_view name) { return getByName(systems, name, CS_csSetupByName); }
const cs_VcsSetUp_* CS_vcsCacheGet(std::string_view name) {
    return getByName(verticalSystems, name, CS_vcsSetUpByName);
}

const cs_DatumConversion_* CS_dtcCacheGet(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target,
                                          ErrorMode mode) {
    if (!areJoinable(source, target)) return nullptr;
    const std::string area = areaOf(source, target);
    cs_DatumConversion_* conversion = conversions.get({datumOf(source), datumOf(target), area},
                                                      [&] { return CS_datumShiftSetUpCs(source, target, mode); });
    // The mode is not part of the key, so a hit may have been built under another one. The object
    // is shared: whoever still holds it gets the new mode as well.
    if (conversion) conversion->errorMode = mode;
    return conversion;
}

const cs_VerticalChain_* CS_vdtcCacheGet(const cs_VcsSetUp_& source, const cs_VcsSetUp_& target) {
    return chains.get({datumOf(&source), datumOf(&target)}, [&] { return CS_vdatumChainSetUp(source, target); });
}

cs_CompoundDatumConversion_* CS_hvdtcCacheGet(const cs_CoordsysSetup_& source, const cs_VcsSetUp_* sourceVertical,
                                              const cs_CoordsysSetup_& target, const cs_VcsSetUp_* targetVertical,
                                              ErrorMode mode) {
    if (!areJoinable(source, target)) return nullptr;
    const std::string area = areaOf(source, target);
    return compounds.get({datumOf(source), datumOf(sourceVertical), datumOf(target), datumOf(targetVertical), area},
                         [&] { return CS_hvDatumShiftSetUp(source, sourceVertical, target, targetVertical, mode); });
}

void CS_csCacheList(char* buffer, std::size_t size) { CS_strCopyBounded(buffer, systems.list(',', onlyName), size); }

void CS_vcsCacheList(char* buffer, std::size_t size) {
    CS_strCopyBounded(buffer, verticalSystems.list(',', onlyName), size);
}

void CS_dtcCacheList(char* buffer, std::size_t size) {
    CS_strCopyBounded(buffer, conversions.list(';', datumPair), size);
}

// Every pointer that the getters above have given out is invalid after this. The ellipsoid of
// CS_geocentricSetup is not affected.
void CS_releaseCaches() {
    conversions.release();
    chains.release();
    compounds.release();
    systems.release();
    verticalSystems.release();
    CS_ctLiveListRelease();
    CS_gxIndexFree();
    CS_vxIndexFree();
    releaseNameLists();
    CS_csGroupListFree();
    CS_hlMgrsRelease();
    NameMapperUnload();
}

// The definition comes by value because CS_csDictPut fills in its scales; the caller's record does
// not change.
int CS_csDictPutReleaseAll(cs_Csdef_ definition) { return releasingAfter(CS_csDictPut(definition)); }
int CS_dtDictPutReleaseAll(cs_Dtdef_ definition) { return releasingAfter(CS_dtDictPut(definition)); }
int CS_elDictPutReleaseAll(cs_Eldef_ definition) { return releasingAfter(CS_elDictPut(definition)); }
