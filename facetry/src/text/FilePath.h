#pragma once

#include <root/HvString.h>

namespace Facetry {

// A path with '/' for every backslash, in its two pieces.
struct FilePath {
    FilePath() = default;
    explicit FilePath(HvString path) {
        path.replace(L"\\", L"/");
        const std::size_t slash = path.findLast(L'/');
        if (slash != HvString::npos) folder = path.left(slash + 1);
        fileName = path.mid(folder.length());
    }

    HvString full() const { return folder + fileName; }

    HvString folder;  // empty, or ending in '/'
    HvString fileName;
};

}  // namespace Facetry
