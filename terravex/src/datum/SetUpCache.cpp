#include "datum/SetUpCache.h"

#include <algorithm>

namespace {

thread_local SetUpCache* t_cache = nullptr;

}  // namespace

SetUpCache::SetUpCache() : m_isOutermost(t_cache == nullptr) {
    if (m_isOutermost) t_cache = this;
}

SetUpCache::~SetUpCache() {
    if (m_isOutermost) t_cache = nullptr;
}

void SetUpCache::Refusal::post() const {
    CS_lastErrorCode = code;
    CS_errorNameSet(name);
    const std::size_t length = std::min(message.size(), sizeof CS_lastErrorMessage - 1);
    std::copy_n(message.data(), length, CS_lastErrorMessage);
    CS_lastErrorMessage[length] = '\0';
    CS_savedErrno = savedErrno;
}

SetUpCache::Made& SetUpCache::madeFor(std::string_view name, Direction direction) {
    Key key{std::string(name), direction};
    const auto kept = m_made.find(key);
    if (kept != m_made.end()) return kept->second;
    Made made{CS_gxObjectCreateByName(name, direction), {}};
    if (!made.object) made.refusal = {CS_lastErrorCode, CS_lastErrorMessage, CS_errorName, CS_savedErrno};
    return m_made.emplace(std::move(key), std::move(made)).first->second;
}

bool SetUpCache::canSetUp(std::string_view name, Direction direction) {
    if (!t_cache) return CS_gxObjectCreateByName(name, direction) != nullptr;
    const Made& made = t_cache->madeFor(name, direction);
    if (!made.object) made.refusal.post();
    return made.object != nullptr;
}

GxObjectPtr SetUpCache::take(std::string_view name, Direction direction) {
    if (!t_cache) return CS_gxObjectCreateByName(name, direction);
    const auto kept = t_cache->m_made.find(Key{std::string(name), direction});
    if (kept == t_cache->m_made.end()) return CS_gxObjectCreateByName(name, direction);
    if (!kept->second.object) {
        kept->second.refusal.post();
        return nullptr;
    }
    GxObjectPtr object = std::move(kept->second.object);
    t_cache->m_made.erase(kept);
    return object;
}

Owned<cs_DatumSetup_> SetUpCache::datum(std::string_view name) {
    if (!t_cache) return CS_datumSetupByName(name);
    const auto kept = t_cache->m_datums.find(name);
    if (kept != t_cache->m_datums.end()) return ownedCopy(kept->second);
    Owned<cs_DatumSetup_> datum = CS_datumSetupByName(name);
    if (datum) t_cache->m_datums.emplace(std::string(name), *datum);
    return datum;
}
