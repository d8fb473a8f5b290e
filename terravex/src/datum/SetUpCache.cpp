/*
 * Shares transformations and datum set-ups within one thread through the outermost SetUpCache
 * alive there. A probed transformation is moved out to its one taker, while a kept datum is copied
 * for each caller. A failed transformation is remembered with its error, which is posted again on
 * each request. Without a cache, each call does its work directly.
 */
#include "datum/SetUpCache.h"

#include <terravex/dictionary/Definitions.h>

#include <algorithm>

namespace {

thread_local SetUpCache* t_cache = nullptr;

GxObjectPtr createdFor(const cs_GxIndexEntry_& entry, Direction direction) {
    GxObjectPtr object = CS_gxObjectCreateOf(entry, direction);
    // An object that fails the entry's isJoinedBy counts as not made; the error is raised before
    // null is returned, so that madeFor can record it as the refusal.
    if (object && !entry.isJoinedBy(object->definition)) {
        fail(Error::CorruptFile, entry.name);
        return nullptr;
    }
    return object;
}

}  // namespace

void restoreErrorMessage(std::string_view message) {
    // One byte is left for the terminator: a buffer of 8 would hold the first 7 characters of a
    // longer message.
    const std::size_t length = std::min(message.size(), sizeof CS_lastErrorMessage - 1);
    std::copy_n(message.data(), length, CS_lastErrorMessage);
    CS_lastErrorMessage[length] = '\0';
}

SetUpCache::SetUpCache() : m_isOutermost(t_cache == nullptr) {
    if (m_isOutermost) t_cache = this;
}

SetUpCache::~SetUpCache() {
    if (m_isOutermost) t_cache = nullptr;
}

void SetUpCache::Refusal::post() const {
    CS_lastErrorCode = code;
    CS_errorNameSet(name);
    restoreErrorMessage(message);
    CS_savedErrno = savedErrno;
}

SetUpCache::Made& SetUpCache::madeFor(const cs_GxIndexEntry_& entry, Direction direction) {
    Key key{std::string(entry.name), direction};
    const auto kept = m_made.find(key);
    if (kept != m_made.end()) return kept->second;
    Made made{createdFor(entry, direction), {}};
    if (!made.object) made.refusal = {CS_lastErrorCode, CS_lastErrorMessage, CS_errorName, CS_savedErrno};
    return m_made.emplace(std::move(key), std::move(made)).first->second;
}

bool SetUpCache::canSetUp(const cs_GxIndexEntry_& entry, Direction direction) {
    if (!t_cache) return createdFor(entry, direction) != nullptr;
    const Made& made = t_cache->madeFor(entry, direction);
    if (!made.object) made.refusal.post();
    return made.object != nullptr;
}

GxObjectPtr SetUpCache::take(const cs_GxIndexEntry_& entry, Direction direction) {
    if (!t_cache) return createdFor(entry, direction);
    const auto kept = t_cache->m_made.find(Key{std::string(entry.name), direction});
    if (kept == t_cache->m_made.end()) return createdFor(entry, direction);
    if (!kept->second.object) {
        kept->second.refusal.post();
        return nullptr;
    }
    GxObjectPtr object = std::move(kept->second.object);
    // The moved-from entry has to go, because a null object in the map means a refusal to both
    // canSetUp and take.
    t_cache->m_made.erase(kept);
    return object;
}

Owned<cs_DatumSetup_> SetUpCache::datum(std::string_view name) {
    if (!t_cache) return CS_datumSetupByName(name);
    const auto kept = t_cache->m_datums.find(name);
    if (kept != t_cache->m_datums.end()) return ownedCopy(kept->second);
    Owned<cs_DatumSetup_> datum = CS_datumSetupByName(name);
    // Just a datum that was made is kept, so a failing name goes to CS_datumSetupByName again at
    // each request.
    if (datum) t_cache->m_datums.emplace(std::string(name), *datum);
    return datum;
}
