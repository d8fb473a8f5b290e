// Why the engine refused: its own words behind a result, which tells only the kind of failure.
#pragma once

#include <geodexa/Export.h>
#include <root/HvString.h>

namespace Geodexa {

// Why the calling thread's last call failed: the message of the last error that the engine posted during it, such as
// "Datum definition XY does not exist.", or Geodexa's own reason where it refused the call before asking the engine,
// such as "No code was given."; empty when neither gave one. Read it right after the call whose failure it explains:
// every call on the thread forgets the reason of the call before. A call that succeeds may leave one of what it
// passed over, such as a user dictionary that is missing.
GEODEXA_EXPORT HvString getEngineMessage();

}  // namespace Geodexa
