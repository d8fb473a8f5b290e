/*
 * Keeps one descriptor for each kind of record and hands it out by reference through kindOf, so a
 * count of changes raised by one caller is seen by the others. magicBytes makes the four bytes
 * that a dictionary file begins with, and checkMagic holds the first bytes of a file against the
 * same number. The descriptors have static storage, so a reference to one stays good while the
 * program runs.
 */
#include "dictionary/DictionaryKind.h"

#include <terravex/support/Files.h>

namespace {

using enum Error;

// The values go by position: file name, magic, the errors for opening, wrong magic, not found,
// protected distribution and protected by age, then the layout. The five errors share a type, so
// two that were swapped would still compile. The count of changes is not given and starts at 0.
DictionaryKind g_systems{"Coordsys.CSD", CS_DICT_MAGIC_CS, CsDictionaryOpen, NotACsDictionary,
                         CsNotFound,     CsProtected,      UserCsProtected,  "216c46d128c8s"};
DictionaryKind g_datums{"Datums.CSD",  0x800d0011,     DatumDictionaryOpen, NotADatumDictionary,
                        DatumNotFound, DatumProtected, UserDatumProtected,  "152c7d128c8s"};
DictionaryKind g_ellipsoids{"Elipsoid.CSD",    0x800d0010,         EllipsoidDictionaryOpen, NotAnEllipsoidDictionary,
                            EllipsoidNotFound, EllipsoidProtected, UserEllipsoidProtected,  "32c4d128c8s"};
DictionaryKind g_paths{"GeodeticPath.CSD", 0x800d0014,
                       PathDictionaryOpen, NotAPathDictionary,
                       PathNotFound,       PathProtected,
                       UserPathProtected,  "112c3d12s224c64cd4s64cd4s64cd4s64cd4s64cd4s64cd4s64cd4s64cd4s"};
DictionaryKind g_transformations{"GeodeticTransform.CSD", 0x800d0013, GxDictionaryOpen,
                                 NotAGxDictionary,        GxNotFound, GxProtected,
                                 UserGxProtected,         "328c8s11d"};
DictionaryKind g_verticalSystems{"VCoordsys.CSD", CS_DICT_MAGIC_VCS, PathDictionaryOpen, NotAPathDictionary,
                                 VcsNotFound,     VcsProtected,      UserVcsProtected,   "224c5d5s"};
DictionaryKind g_verticalDatums{"VDatums.CSD",
                                0x800d0022,
                                PathDictionaryOpen,
                                NotAPathDictionary,
                                VerticalDatumNotFound,
                                VerticalDatumProtected,
                                UserVerticalDatumProtected,
                                "184c3s"};
DictionaryKind g_verticalTransformations{"VerticalTransform.CSD", 0x800d0023, VxDictionaryOpen,
                                         NotAVxDictionary,        VxNotFound, VxProtected,
                                         UserVxProtected,         "352c8s9d"};

}  // namespace

// clang-format off
template <> DictionaryKind& kindOf<cs_Csdef_>() { return g_systems; }
// A record type without a specialisation here compiles against the declaration in the header but
// fails to link.
template <> DictionaryKind& kindOf<cs_Dtdef_>() { return g_datums; }
template <> DictionaryKind& kindOf<cs_Eldef_>() { return g_ellipsoids; }
template <> DictionaryKind& kindOf<cs_GeodeticPath_>() { return g_paths; }
template <> DictionaryKind& kindOf<cs_GeodeticTransform_>() { return g_transformations; }
template <> DictionaryKind& kindOf<cs_Vcsdef_>() { return g_verticalSystems; }
template <> DictionaryKind& kindOf<cs_Vdtdef_>() { return g_verticalDatums; }
template <> DictionaryKind& kindOf<cs_VerticalTransform_>() { return g_verticalTransformations; }
// clang-format on

int checkMagic(const DictionaryKind& kind, std::string_view bytes, const std::string& path) {
    // Must come first: with fewer than four bytes, as in an empty file, there is no whole number
    // to read.
    if (bytes.size() < kMagicSize) return fail(CorruptFile);
    // With g_systems, bytes that start with 0x800d0011, the number of g_datums, post
    // NotACsDictionary.
    if (numberAt<std::uint32_t>(bytes, 0) != kind.magic) return fail(kind.wrongMagic, path);
    return 0;
}

std::string magicBytes(const DictionaryKind& kind) {
    std::string bytes;
    appendNumber(bytes, kind.magic);
    return bytes;
}
