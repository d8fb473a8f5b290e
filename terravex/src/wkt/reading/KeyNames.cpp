/*
 * Shortens the long names of a WKT text by tables of phrases, and keeps a system's full name in
 * its record. The reduce functions copy the name and pass it through wktReplaceFirst, first with
 * the common table and then with the one for their kind of name. Ellipsoids and datums get at most
 * one replacement per table, coordinate systems as many as match. wktStoreLongName and wktFullName
 * are a pair: both depend on the layout that the piece lengths and the marker set.
 */
#include "wkt/reading/KeyNames.h"

#include <terravex/support/Text.h>

namespace {

// The order counts: the entry that stands first in the table wins, not the one found first in the
// name. A replacement must not bring back a pattern of its own table, as wktReduceCsName goes on
// until nothing matches.
constexpr NameReduction kCommonReductions[] = {
    {"Ancienne Triangulation Francaise", "ATF"},
    {"Australian Antarctic Datum", "AAD"},
    {"Australian Geodetic Datum", "AGD"},
    {"Average Terrestrial System", "ATS"},
    {"European Terrestrial Reference System", "ETRF"},
    {"Geocentric Datum of Australia", "GDA"},
    {"Geodetic Reference System", "GRS"},
    {"Japanese Geodetic Datum", "JDA"},
    {"Militar-Geographische Institut", "MGI"},
    {"High Accuracy Regional Network", "HARN"},
    {"Canadian Spatial Reference System", "CSRS"},
    {"New Zealand Geodetic Datum", "NZGD"},
    {"North American Datum", "NAD"},
    {"Nouvelle Triangulation Francaise", "NTF"},
    {"Posiciones Geodesicas Argentinas", "PGA"},
    {"Provisional South American Datum", "PSAD"},
    {"Qatar National Datum", "QND"},
    {"Red Geodesica Venezolana", "RGV"},
    {"Reseau Geodesique Francais", "RGF"},
    {"Reseau National Belge", "RGB"},
    {"Sistema de Referencia Geocentrico para America del Sur", "GRS-SA"},
    {"South American Datum", "SAD"},
    {"Swiss Terrestrial Reference Frame", "STRF"},
    {"World Geodetic System", "WGS"},
    {"Yemen National Geodetic Network", "Yeman"},
    {"British West Indies", "BWI"},
    {"Tunisia Mining Grid", "TMG"},
};

constexpr NameReduction kEllipsoidReductions[] = {{"Spheroid", ""}, {"Adjustment)", "Adj)"}, {"Definition)", "Def)"}};

// Searched after the common table, so a pattern here has to fit a name that is already
// abbreviated.
constexpr NameReduction kDatumReductions[] = {
    {" To WGS 1984", ""},
    {"Azores Central Islands", "Azores Central"},
    {"Azores Occidental Islands", "Azores Occidental"},
    {"Azores Oriental Islands", "Azores Oriental"},
    {"Deutsches Hauptdreiecksnetz", "Hauptdreiecksnetz"},
    {"EPSG example Platform Y", "EPSG exmpl Y"},
    {"European Datum", "European"},
    {"European Libyan Datum", "European/Libyan"},
    {"Greek Geodetic Reference System", "Greek GRS"},
    {"Jednotne Trigonometricke Site Katastralni", "Katastralni"},
    {"Kartasto Koordinaati Jarjestelma", "Jarjestelma"},
    {"National Geodetic Network", "National Geodetic Net"},
    {"Nord Sahara", "N Sahara"},
    {"Not specified (based on ", "Ellp: "},
    {" ellipsoid)", ""},
    {"Rikets koordinatsystem", "Rikets"},
    {"(Stockholm)", "(Stckhlm)"},
    {"Yemen National Geodetic Network", "Yeman"},
};

// The years are matched with the blank before them, so "ED 1950" becomes "ED50"; a year that is
// not listed stays whole. The pattern with "NAD 1927" counts on the common table having shortened
// "North American Datum" already.
constexpr NameReduction kSystemReductions[] = {
    {" / ", "."},
    {" zone ", "-"},
    {"National", "Ntnl"},
    {"Gauss-Kruger", "GK"},
    {"Nord de Guerre", "NdG"},
    {"3-degree", "3d"},
    {"American Samoa", "Samoa"},
    {"Azores Central", "AzoresCtrl"},
    {"Azores Occidental", "AzoresOccd"},
    {"Azores Orient", "AzoresOrnt"},
    {"Campo Inchause", "Campo"},
    {"NAD 1927 CGQ77 MTM", "MTM77"},
    {" 1987", "87"},
    {" 1962", "62"},
    {" 1958", "58"},
    {" 1957", "57"},
    {" 1943", "43"},
    {" 1950", "50"},
    {" 1960", "60"},
    {" 1940", "40"},
    {" 1948", "48"},
    {" 1939", "39"},
    {" 1954", "54"},
    {" 1905", "05"},
    {" 1907", "07"},
    {"(Jakarta)", "(Jkta)"},
    {"(Brussels)", "(Brsls)"},
};

// A description that goes on elsewhere has this length, and the marker behind its terminator.
constexpr std::size_t kFirstPieceLength = 61;
constexpr std::size_t kSecondPieceLength = 45;
constexpr char kMarker = '\\';

}  // namespace

bool wktReplaceFirst(std::string& name, std::span<const NameReduction> reductions) {
    // The cut comes before the search and stays even when no pattern matches.
    constexpr std::size_t kMaxLength = 127;
    if (name.size() > kMaxLength) name.resize(kMaxLength);
    // The patterns are spelt with blanks, so "North_American_Datum_1983" could not match without
    // this. A name that has even one blank keeps its underscores.
    if (name.find(' ') == name.npos) std::ranges::replace(name, '_', ' ');
    for (const auto& [pattern, replacement] : reductions) {
        if (const char* found = CS_strFindNoCase(name, pattern)) {
            name.replace(found - name.data(), pattern.size(), replacement);
            return true;
        }
    }
    return false;
}

std::string wktReduceEllipsoidName(std::string_view name) {
    std::string reduced(name);
    wktReplaceFirst(reduced, kCommonReductions);
    wktReplaceFirst(reduced, kEllipsoidReductions);
    return reduced;
}

std::string wktReduceDatumName(std::string_view name) {
    // The prefix goes first, in capitals only: "D_North_American_1927" ends as "North American
    // 1927".
    std::string reduced(name.substr(name.starts_with("D_") ? 2 : 0));
    wktReplaceFirst(reduced, kCommonReductions);
    wktReplaceFirst(reduced, kDatumReductions);
    return reduced;
}

// Every reduction shortens the name, so the loops end.
std::string wktReduceCsName(std::string_view name) {
    // "ED 1950 / UTM zone 30N" turns into "ED 1950.UTM zone 30N", then "ED 1950.UTM-30N", then
    // "ED50.UTM-30N".
    std::string reduced(name);
    while (wktReplaceFirst(reduced, kCommonReductions)) continue;
    while (wktReplaceFirst(reduced, kSystemReductions)) continue;
    return reduced;
}

void wktStoreLongName(cs_Csdef_& cs, std::string_view name) {
    // Clears the marker's place too, so that an old marker cannot make a new name of 61 characters
    // look continued.
    std::ranges::fill(cs.description, '\0');
    if (name.size() < sizeof cs.description) return setText(cs.description, name);
    setText(cs.description, name.substr(0, kFirstPieceLength));
    cs.description[kFirstPieceLength + 1] = kMarker;
    // The country is given up for the rest of the name: its first byte ends it as an empty text,
    // and the rest starts one byte on. A name that fits the description leaves the country alone.
    cs.country[0] = '\0';
    CS_strCopyBounded(cs.country + 1, name.substr(kFirstPieceLength), kSecondPieceLength + 1);
}

std::string wktFullName(const cs_Csdef_& cs) {
    std::string name(textOf(cs.description));
    // The length alone does not decide, since a complete name may also have 61 characters. At most
    // 61 + 45 = 106 characters come back.
    if (name.size() == kFirstPieceLength && cs.description[kFirstPieceLength + 1] == kMarker) {
        name.append(cs.country + 1, strnlen(cs.country + 1, kSecondPieceLength));
    }
    return name;
}
