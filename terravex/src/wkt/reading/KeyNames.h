// Making the short names of a record from the long ones of a text.
#pragma once

#include <terravex/dictionary/Records.h>

#include <span>
#include <string>
#include <string_view>

struct NameReduction {
    std::string_view pattern, replacement;
};

// Applies the first reduction whose pattern occurs in the name, ignoring case, and returns whether there was one. A
// name without blanks first gets them for its underscores.
bool wktReplaceFirst(std::string& name, std::span<const NameReduction> reductions);

// The results may still be too long for a key.
std::string wktReduceEllipsoidName(std::string_view name);
std::string wktReduceDatumName(std::string_view name);
std::string wktReduceCsName(std::string_view name);

// A name too long for the description goes on behind the terminator of the empty country.
void wktStoreLongName(cs_Csdef_& cs, std::string_view name);
std::string wktFullName(const cs_Csdef_& cs);
