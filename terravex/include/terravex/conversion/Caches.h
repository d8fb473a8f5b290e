// The process's caches of what has been set up by name, eight of each kind, and the release of all that the engine
// keeps. Callers take turns.
//
// Each getter gives null, with an error posted, on failure. What it gives belongs to the cache, shows the dictionaries
// as they were when it was built, and holds until eight others have been asked for or the caches are released.
#pragma once

#include <terravex/vertical/CompoundConversion.h>

const cs_CoordsysSetup_* CS_csCacheGet(std::string_view name);
const cs_VcsSetUp_* CS_vcsCacheGet(std::string_view name);

// The conversion takes the error mode, also when it was built with another.
const cs_DatumConversion_* CS_dtcCacheGet(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target,
                                          ErrorMode mode);

// Posts nothing for two ellipsoidal systems, as CS_vdatumChainSetUp.
const cs_VerticalChain_* CS_vdtcCacheGet(const cs_VcsSetUp_& source, const cs_VcsSetUp_& target);

cs_CompoundDatumConversion_* CS_hvdtcCacheGet(const cs_CoordsysSetup_& source, const cs_VcsSetUp_* sourceVertical,
                                              const cs_CoordsysSetup_& target, const cs_VcsSetUp_* targetVertical,
                                              ErrorMode mode);

// A cache's content as text, the most recently used first, cut to the size of the buffer.
void CS_csCacheList(char* buffer, std::size_t size);
void CS_vcsCacheList(char* buffer, std::size_t size);
void CS_dtcCacheList(char* buffer, std::size_t size);

// Frees these caches and whatever else the engine builds on first use.
void CS_releaseCaches();

// Each stores a copy as its kind's put does, and after a success releases the caches, so that the change shows.
int CS_csDictPutReleaseAll(cs_Csdef_ definition);
int CS_dtDictPutReleaseAll(cs_Dtdef_ definition);
int CS_elDictPutReleaseAll(cs_Eldef_ definition);
