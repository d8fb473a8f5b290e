// Conversions that take key names, and keep their set-ups in the caches. Callers take turns.
#pragma once

// What a conversion by name warns of.
enum ConversionWarning { kSourceWarning = 1, kTargetWarning = 2, kDatumWarning = 4 };

// Each converts the point in place, and returns the sum of its warnings; or the negated error, with the point as it
// was.

// The height stays as it is.
int CS_cnvrt(const char* source, const char* target, double point[3]);

// The height is ellipsoidal, in the unit of a projected system.
int CS_cnvrt3D(const char* source, const char* target, double point[3]);

// Between vertical systems, of which at most one is ellipsoidal, at a longitude and latitude in degrees.
int CS_vcnvrt(const char* source, const char* target, double point[3]);

// Between pairs of systems. The height stays as it is when a vertical name is null.
int CS_hvcnvrt(const char* source, const char* sourceVertical, const char* target, const char* targetVertical,
               double point[3]);

// At a point in degrees; kNoConvergence or kNoScale when the system cannot be set up.
double CS_csConvergenceByName(const char* name, const double ll[2]);
double CS_csGridScaleByName(const char* name, const double ll[2]);
double CS_csParallelScaleByName(const char* name, const double ll[2]);
double CS_csMeridianScaleByName(const char* name, const double ll[2]);

// 1, 0, or the negated error.
int CS_csIsGeographic(const char* name);

// Chooses the process's ellipsoid for the two conversions, which fail while there is none. Each gives 0 or -1.
int CS_geocentricSetup(const char* ellipsoid);
int CS_hlGeographicToGeocentric(double xyz[3], const double llh[3]);
int CS_hlGeocentricToGeographic(double llh[3], const double xyz[3]);

// Chooses the process's ellipsoid and lettering for the MGRS calls, which fail with error 354 while there is none.
// Each gives 0 or -1; the conversion from text, 1 as well when the point lies in another zone than the text's.
int cs_mgrsSetUp(const char* ellipsoid, bool isAlternative);
int CS_hlMgrsToGeographic(double ll[2], const char* text);
// The buffer holds 2 precision + 6 characters.
int CS_hlMgrsFromGeographic(char* text, const double ll[2], int precision);
void CS_hlMgrsRelease();
