// The first stage of reading: records made from the elements alone, under keys made from their names.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/support/Error.h>
#include <terravex/support/Text.h>
#include <terravex/support/Units.h>
#include <terravex/wkt/WktElement.h>

#include <optional>

#include "wkt/reading/KeyNames.h"

// A builder returns a set of these, or -1 with an error posted.
enum WktFinding { kEllipsoidKeyCut = 1, kDatumKeyCut = 2, kSystemKeyCut = 4, kDatumWithoutShift = 16 };

int wktBuildCsDefinition(cs_Csdef_& cs, cs_Dtdef_& dt, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root);
int wktBuildLocalCs(cs_Csdef_& cs, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root);
int wktBuildDatum(cs_Dtdef_& dt, cs_Eldef_& el, WktFlavor flavour, const TrcWktElement* datum);

// Without an element it is WGS 84.
int wktBuildEllipsoid(cs_Eldef_& el, WktFlavor flavour, const TrcWktElement* spheroid);

// The first element of a text with all below it; nothing, with an error posted, when there is none to be had.
std::optional<TrcWktElement> wktParse(std::string_view wkt);

// Posts the error with the beginning of the text, and returns -1.
int wktRefuseText(Error error, std::string_view wkt);

// What the first two AXIS children say. With `runsWestAndSouth` they are held against those directions. None where
// they are no pair of one east or west axis and one north or south axis.
std::optional<int> wktQuadrant(const TrcWktElement& system, bool runsWestAndSouth = false);

// The units table's name for a text's, or "<unknown>".
std::string wktUnitName(WktFlavor flavour, std::string_view name);

struct WktUnit {
    std::string name;  // in the units table
    double factor;     // the text's, in metres or degrees
};

// The system's UNIT; nothing, with an error posted, when it has none or the units table has none of that size.
std::optional<WktUnit> wktUnitOf(const TrcWktElement& system, UnitType type, WktFlavor flavour);

struct WktAuthority {
    std::string key;  // such as "EPSG:4326"
    bool isEpsg;
    std::uint16_t epsgCode;  // 0 when a record cannot hold the code as one
};

std::optional<WktAuthority> wktAuthorityOf(const TrcWktElement& element);

constexpr char kSourceWithName[] = "Extracted from WKT string; description field carries WKT name.";

// Gives a horizontal or vertical system its key, code, source and flavour. Returns kSystemKeyCut or 0.
template <class System>
int wktNameSystem(System& system, WktFlavor flavour, const TrcWktElement& element) {
    const std::string_view name = std::string_view(element.getName()).substr(0, sizeof system.description - 1);
    const bool isLong = name.size() >= kKeySize;
    const std::optional<WktAuthority> authority = wktAuthorityOf(element);
    setText(system.key, authority ? authority->key : isLong ? wktReduceCsName(name) : std::string(name));
    setText(system.source, kSourceWithName);
    system.epsgCode = authority ? authority->epsgCode : 0;
    system.wktFlavor = static_cast<std::int16_t>(flavour);
    return isLong ? kSystemKeyCut : 0;
}

// Gives an ellipsoid or datum its key, code, description and flavour. Returns whether the key had to be cut.
template <class Record>
bool wktNameRecord(Record& record, std::string key, WktFlavor flavour, const TrcWktElement& element) {
    if (const std::optional<WktAuthority> authority = wktAuthorityOf(element); authority && authority->isEpsg) {
        key = authority->key;
        record.epsgCode = authority->epsgCode;
    }
    setText(record.key, key);
    setText(record.description, element.getName());
    record.wktFlavor = static_cast<std::int16_t>(flavour);
    return key.size() >= kKeySize;
}
