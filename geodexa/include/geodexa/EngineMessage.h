// Why the engine refused: its own words behind a result, which tells only the kind of failure.
#pragma once

#include <geodexa/Export.h>
#include <root/HvString.h>

namespace Geodexa {

// The message of the last error that the engine posted on the calling thread during the thread's last call that used
// the engine, such as "Datum definition XY does not exist."; empty when it posted none. Read it right after the call
// whose failure it explains: the next call on the thread replaces it. A call refused before it reached the engine (an
// empty name, an illegal text) leaves the message of the call before, and a call that succeeds may leave one of what
// it passed over, such as a user dictionary that is missing.
GEODEXA_EXPORT HvString getEngineMessage();

}  // namespace Geodexa
