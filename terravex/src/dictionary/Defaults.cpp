/*
 * Keeps one default name per kind in a map shared by the whole process. The public setters differ
 * only in how they test that a name exists, and bracketed names in fixed-size fields can be
 * replaced by the default.
 */
#include <terravex/dictionary/Defaults.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Units.h>

#include <map>

#include <utility>

namespace {

std::map<DefaultKind, std::string> g_defaults;

// Null only asks for the present default, and an empty name clears it without a lookup. An unknown
// name gives nullopt and changes nothing; otherwise the previous default comes back.
template <class Exists>
std::optional<std::string> setDefault(DefaultKind kind, const char* name, Exists exists) {
    if (!name) return g_defaults[kind];
    if (*name && !exists(name)) return std::nullopt;
    return std::exchange(g_defaults[kind], std::string(name).substr(0, kKeySize - 1));
}

}  // namespace

std::optional<std::string> CS_defaultDatumSet(const char* name) {
    return setDefault(DefaultKind::Datum, name, CS_dtDictGet);
}
std::optional<std::string> CS_defaultEllipsoidSet(const char* name) {
    return setDefault(DefaultKind::Ellipsoid, name, CS_elDictGet);
}

std::optional<std::string> CS_defaultLinearUnitSet(const char* name) {
    return setDefault(DefaultKind::LinearUnit, name, [](const char* unit) { return CS_linearUnitFactor(unit) != 0; });
}

std::optional<std::string> CS_defaultAngularUnitSet(const char* name) {
    return setDefault(DefaultKind::AngularUnit, name,
                      [](const char* unit) { return CS_unitFactor(UnitType::Angular, unit) != 0; });
}

bool CS_bracketNameToDefault(DefaultKind kind, std::span<char> field) {
    const std::string_view name = withoutOuter({field.data(), strnlen(field.data(), field.size())}, " ");
    if (!name.starts_with('[') || !name.ends_with(']') || g_defaults[kind].empty()) return false;
    // The 3 leaves room for both parentheses and the terminator. With the default "NAD27",
    // "[WGS84]" becomes "(NAD27)".
    CS_strCopyBounded(field.data(), '(' + g_defaults[kind].substr(0, field.size() - 3) + ')', field.size());
    return true;
}
