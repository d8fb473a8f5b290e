// The one lock over the engine, whose state is process-wide and unguarded, and the results of its failures.
//
// Every call into the engine that reads or changes its state, and the reading of the error it posts, happens while the
// calling thread holds the lock. The lock is recursive: a locked operation may call another. Nothing is created or
// destroyed under it but what the engine's own calls make and free.
#pragma once

#include <root/HvResult.h>

#include <mutex>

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

}  // namespace Geodexa
