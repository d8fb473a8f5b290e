/*
 * Keeps, per thread, the outcome of each transformation probed during a set-up, keyed by name and
 * direction. canSetUp makes and stores the object or its error; take later hands the object over,
 * or posts the stored error again. With no ProbedSteps alive on the thread, both create directly
 * and keep nothing.
 */
#include "datum/ProbedSteps.h"

#include <algorithm>

namespace {

thread_local ProbedSteps* t_steps = nullptr;

}  // namespace

ProbedSteps::ProbedSteps() : m_isOutermost(t_steps == nullptr) {
    if (m_isOutermost) t_steps = this;
}

ProbedSteps::~ProbedSteps() {
    if (m_isOutermost) t_steps = nullptr;
}

void ProbedSteps::Refusal::post() const {
    CS_lastErrorCode = code;
    CS_errorNameSet(name);
    const std::size_t length = std::min(message.size(), sizeof CS_lastErrorMessage - 1);
    std::copy_n(message.data(), length, CS_lastErrorMessage);
    CS_lastErrorMessage[length] = '\0';
    CS_savedErrno = savedErrno;
}

ProbedSteps::Made& ProbedSteps::madeFor(ProbedSteps& steps, std::string_view name, Direction direction) {
    Key key{std::string(name), direction};
    const auto kept = steps.m_made.find(key);
    if (kept != steps.m_made.end()) return kept->second;
    Made made{CS_gxObjectCreateByName(name, direction), {}};
    // The error globals are copied at once, since a later failure could overwrite them.
    if (!made.object) made.refusal = {CS_lastErrorCode, CS_lastErrorMessage, CS_errorName, CS_savedErrno};
    // Later insertions leave this reference valid, as std::map does not move its elements.
    return steps.m_made.emplace(std::move(key), std::move(made)).first->second;
}

bool ProbedSteps::canSetUp(std::string_view name, Direction direction) {
    if (!t_steps) return CS_gxObjectCreateByName(name, direction) != nullptr;
    const Made& made = madeFor(*t_steps, name, direction);
    if (!made.object) made.refusal.post();
    return made.object != nullptr;
}

GxObjectPtr ProbedSteps::take(std::string_view name, Direction direction) {
    if (!t_steps) return CS_gxObjectCreateByName(name, direction);
    const auto kept = t_steps->m_made.find(Key{std::string(name), direction});
    if (kept == t_steps->m_made.end()) return CS_gxObjectCreateByName(name, direction);
    if (!kept->second.object) {
        kept->second.refusal.post();
        return nullptr;
    }
    GxObjectPtr object = std::move(kept->second.object);
    // An emptied entry left here would read as a refusal; with it gone, a second take creates a
    // new object.
    t_steps->m_made.erase(kept);
    return object;
}
