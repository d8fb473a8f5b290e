// A definition may name its datum, ellipsoid or unit in square brackets, to mean the process's default when there is
// one.
#pragma once

#include <optional>
#include <span>
#include <string>

enum class DefaultKind { Datum = 1, Ellipsoid, LinearUnit, AngularUnit };

// Each returns the previous default. Null only asks, and an empty name clears it. An unknown name gives nothing.
std::optional<std::string> CS_defaultDatumSet(const char* name);
std::optional<std::string> CS_defaultEllipsoidSet(const char* name);
std::optional<std::string> CS_defaultLinearUnitSet(const char* name);
std::optional<std::string> CS_defaultAngularUnitSet(const char* name);

// Rewrites a bracketed name as the default in parentheses, and returns whether it did.
bool CS_bracketNameToDefault(DefaultKind kind, std::span<char> field);
