// The groups of coordinate systems, and the engine's other tables, for an application's pickers.
//
// An enumerator gives 1 with the row of that index, 0 past the end, and a negative number with an error posted for a
// negative index.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/projection/ProjectionTable.h>

#include <vector>

struct cs_CsGroupRow_ {
    std::string_view name, description;
};

struct cs_CsGroupItem_ {
    std::string key, description, source;
    std::string referenceKind;  // "Datum" or "Ellipsoid"
    std::string referenceName, unit;
};

// The system dictionary's members of a group, in key order. Their count, or -1 and none.
int CS_csGroupList(std::string_view group, std::vector<cs_CsGroupItem_>& members);

int CS_csGroupEnum(int index, cs_CsGroupRow_& group);

// Gives 0 for every failure. The group's list is kept until another group is asked for, or CS_csGroupListFree.
int CS_csGroupMemberEnum(int index, std::string_view group, cs_CsGroupItem_& member);
void CS_csGroupListFree();

// Gives the projection's code in the place of 1.
int CS_prjEnum(int index, cs_ProjectionRow_& projection);

struct DescribedCode {
    int code;
    std::string_view description;
};
int CS_quadEnum(int index, DescribedCode& quadrant);
int CS_dtMethodEnum(int index, DescribedCode& method);
