// Comparing two definitions in what matters to a conversion, with a tolerance for each number. Each report returns the
// count of differences, and gives `message`, unless it is null, the words for the first.
#pragma once

#include <terravex/dictionary/Records.h>

#include <string>

// Compares neither datum nor ellipsoid, nor the map scale, a geographic system's span or the lobes of a world map. A
// UTM zone equals the same system written as a transverse Mercator.
int CS_csDiffReport(const cs_Csdef_& was, const cs_Csdef_& now, std::string* message = nullptr);

// Datums without a shift are all equal; a change of method counts as 8.
int CS_dtDiffReport(const cs_Dtdef_& was, const cs_Dtdef_& now, std::string* message = nullptr);
int CS_elDiffReport(const cs_Eldef_& was, const cs_Eldef_& now, std::string* message = nullptr);
int CS_vcsDiffReport(const cs_Vcsdef_& was, const cs_Vcsdef_& now, std::string* message = nullptr);

// A "UTM" definition as a "TM" one; any other as it is.
cs_Csdef_ utmAsTransverseMercator(cs_Csdef_ definition);
