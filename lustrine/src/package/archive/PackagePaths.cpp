#include "package/archive/PackagePaths.h"

#include <sys/stat.h>

namespace lustrine {
namespace {

constexpr std::wstring_view kSeparators = L"/\\";

// Whether `holds` for the text from the start of some component to the end of the name.
template <class Test>
bool fromAnyComponent(std::wstring_view name, Test holds) {
    while (!holds(name)) {
        const std::size_t separator = name.find_first_of(kSeparators);
        if (separator == name.npos) return false;
        name.remove_prefix(separator + 1);
    }
    return true;
}

}  // namespace

bool climbsOut(std::wstring_view name) {
    return fromAnyComponent(
        name, [](std::wstring_view rest) { return rest.substr(0, rest.find_first_of(kSeparators)) == L".."; });
}

bool createPrivateFolder(const HvString& path) { return mkdir(path.utf8().c_str(), S_IRWXU) == 0; }

}  // namespace lustrine
