// Writing definitions as Well-Known Text, on one line. The flavour None means Esri.
//
// A writer returns 0, or a negative number with an error posted and `out` untouched; a text that does not fit in `size`
// bytes is a failure. Callers take turns.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/naming/Flavours.h>

enum WktFlag : std::uint16_t {
    kWktMapNames = 1,      // key names become the flavour's names, where the name mapper has them
    kWktAllowNative = 2,   // a projection that the flavour lacks is written in the Native flavour, not refused
    kWktReportNative = 4,  // that is reported also for the projections that only the Native flavour has
};

// csToWkt's result when it has fallen back on the Native flavour.
constexpr int kWktWrittenNative = 1;

// A GEOGCS or PROJCS. A datum or ellipsoid that is null comes from the dictionaries. A system that the flavour cannot
// express is refused; ranges, texts and the longitude span are left out.
int csToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Csdef_* cs, const cs_Dtdef_* dt,
            const cs_Eldef_* el, std::uint16_t flags);

inline int csToWktWithMapping(char* out, std::size_t size, WktFlavor flavour, const cs_Csdef_* cs, const cs_Dtdef_* dt,
                              const cs_Eldef_* el) {
    return csToWkt(out, size, flavour, cs, dt, el, kWktMapNames);
}

// A SPHEROID, a DATUM and a vertical datum. These fail with the negated error. datumToWkt's ellipsoid may be null.
int CSel2WktEx(char* out, std::size_t size, WktFlavor flavour, const cs_Eldef_* el, std::uint16_t flags);
int datumToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Dtdef_* dt, const cs_Eldef_* el,
               std::uint16_t flags);
int vdatumToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Vdtdef_* vdt);

inline int ellipsoidToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Eldef_* el) {
    return CSel2WktEx(out, size, flavour, el, 0);
}

// A vertical system, around the text of its datum or from its records. All from here on map names.
int CS_vcs2Wkt(char* out, std::size_t size, WktFlavor flavour, const cs_Vcsdef_* vcs, std::string_view datumElement);
int ellipsoidalVcsToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Vcsdef_* vcs, const cs_Dtdef_* dt,
                        const cs_Eldef_* el);
int gravityVcsToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Vcsdef_* vcs, const cs_Vdtdef_* vdt);

// A compound system, from the key names and texts of its parts or from their records. Ellipsoidal heights are on `dt`,
// and need no `vdt`.
int compoundCsToWkt(char* out, std::size_t size, std::string_view csName, std::string_view csText,
                    std::string_view vcsName, std::string_view vcsText, WktFlavor flavour);
int compoundRecordsToWkt(char* out, std::size_t size, WktFlavor flavour, const cs_Csdef_* cs, const cs_Dtdef_* dt,
                         const cs_Eldef_* el, const cs_Vcsdef_* vcs, const cs_Vdtdef_* vdt);

// The dictionaries' definitions. csWithDatumNameToWkt refuses a system on a bare ellipsoid, which would not read back.
int ellipsoidNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name);
int datumNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name);
int vdatumNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name);
int csNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name);
int csWithDatumNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name);
int vcsNameToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view name);
int compoundNamesToWkt(char* out, std::size_t size, WktFlavor flavour, std::string_view csName,
                       std::string_view vcsName);
