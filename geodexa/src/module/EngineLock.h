// The one lock over the engine, whose state is process-wide and unguarded, and the results of its failures.
//
// Every call into the engine that reads or changes its state, and the reading of the error it posts, happens while the
// calling thread holds the lock. The lock is recursive: a locked operation may call another. Nothing is created or
// destroyed under it but what the engine's own calls make and free.
#pragma once

#include <root/HvResult.h>
#include <terravex/support/Error.h>

#include <mutex>
#include <string>
#include <string_view>

namespace Geodexa {

// Never destroyed, so that objects released during the process's exit may still take it.
std::recursive_mutex& engineLock();

// Holds the lock for a scope, and clears the engine's last error on taking it: a failure that posts nothing then maps
// to eNotApplicable, not to some earlier call's error.
class EngineGuard {
public:
    EngineGuard();
    EngineGuard(const EngineGuard&) = delete;
    EngineGuard& operator=(const EngineGuard&) = delete;

private:
    std::scoped_lock<std::recursive_mutex> m_lock;
};

// The result of the engine's last error. Call it under the lock, right after the call that failed.
HvResult engineErrorToResult();

// Begins an operation of the API on the calling thread: the reason that the thread's last operation left is forgotten,
// so that getEngineMessage tells of this one alone. Every public operation that can fail begins with it, directly or
// through startCall.
void beginCall();

// The implementation behind a public object, reached at the start of one of the object's operations.
template <class Pointer>
auto& startCall(const Pointer& impl) {
    beginCall();
    return *impl;
}

// Refuses an operation with `result` for a reason of Geodexa's own, found before the engine was asked: `reason` is
// what getEngineMessage then gives. It must outlive the thread's next operation; a literal does.
HvResult refuse(HvResult result, const char* reason);

// The same for a reason made at the time, which the thread keeps until it refuses another so.
HvResult refuse(HvResult result, std::string reason);

// The reasons that several operations give.
inline constexpr const char* kNoDefinition = "No definition was given.";
inline constexpr const char* kEmptyDefinition = "The definition holds nothing.";
inline constexpr const char* kNotFinite = "A coordinate is not a finite number.";

// Refuses an operation with `result` for the engine's reason `error`, whose message names `name`.
HvResult refuse(HvResult result, Error error, std::string_view name);

}  // namespace Geodexa
