// The binary files that are kept beside text grids, so that the text is parsed only once.
#pragma once

#include <functional>
#include <string>

#include "gridfile/GridText.h"

// Makes the cache from the source unless it is newer by a whole second, or the source is missing. `convert` gives the
// cache's bytes. Nobody ever sees a partial cache, and a source that does not convert leaves none. Throws GridFailure.
void makeCacheCurrent(const std::string& sourcePath, const std::string& cachePath,
                      const std::function<std::string(TextLines)>& convert);

template <class Record>
void appendRecord(std::string& bytes, const Record& record) {
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
}
