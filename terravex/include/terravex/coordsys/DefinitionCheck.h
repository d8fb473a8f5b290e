// Checking coordinate systems and vertical systems, and storing those that pass.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/support/Error.h>

// What a check also looks up in the dictionaries.
enum CheckMode { kCheckDatum = 1, kCheckEllipsoid = 2 };

ErrorList CS_csDefCheck(const cs_Csdef_& definition, int mode);
ErrorList CS_vcsDefCheck(const cs_Vcsdef_& definition, int mode);

// Posts the first errors of the check, when there are any.
bool passesCheck(const cs_Csdef_& definition, int mode);
bool passesCheck(const cs_Vcsdef_& definition, int mode);

// Fills `unitScale` and `scale` of a definition that has passed the check.
void computeScales(cs_Csdef_& definition, double equatorialRadius);

// What CS_csDictPut does to a definition before it stores it: the check with its datum and ellipsoid, posting what it
// finds, then the scales. A writer of a whole dictionary runs it in the put's place.
bool CS_csDefPrepare(cs_Csdef_& definition);

// As Dictionary::update. The two kinds never share a name: a clash gives -1 and posts nothing.
int CS_csDictPut(cs_Csdef_& definition);
int CS_vcsDictPut(cs_Vcsdef_& definition);
