/*
 * Answers which names the dictionaries hold, per record type: as a list in dictionary order, as a
 * test of one name, or one at a time by index. The lists and tests of a type share one Names
 * object, which a single read of its dictionary fills. The range enumeration stands apart: its
 * setup scans the coordinate systems for a point and leaves the matches in one list, which later
 * calls step through until the next setup or release.
 */
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>

#include <set>

#include "dictionary/FileCache.h"

namespace {

struct Names {
    NameList inOrder;
    std::set<std::string, LessNoCase> known;
};

template <class Record>
BuiltFrom<Record, Names> g_names;

std::optional<NameList> CS_rangeNameList;

template <class Record>
const Names* namesOf() {
    return g_names<Record>.get([](Names& names) {
        std::vector<Record> definitions;
        if (Dictionary<Record>::getAll(definitions) < 0) return false;
        // Names that differ only in case all stay in inOrder but count once in known.
        for (const Record& definition : definitions) names.known.insert(names.inOrder.emplace_back(definition.key));
        return true;
    });
}

template <class Record>
const NameList* listOf() {
    const Names* names = namesOf<Record>();
    return names ? &names->inOrder : nullptr;
}

// `withNumber` makes a failure the negated error, not -1.
int failure(bool withNumber) { return withNumber ? negatedLastError() : -1; }

template <class Record>
int isKnown(std::string_view name, bool withNumber) {
    const Names* names = namesOf<Record>();
    if (!names) return failure(withNumber);
    // Only the first 25 characters count, so a longer name is known when its beginning is.
    const auto key = CS_keyNameCheck(name.substr(0, 25));
    return key && names->known.contains(*key);
}

// With three names, index 2 gives 1 and the name, index 3 gives 0 and an empty name, which ends a
// caller's loop. The flag picks which failure carries the error number: the negative index when
// true, the missing list when false; the other gives -1.
int enumerate(const NameList* list, int index, std::string& name, bool indexWithNumber) {
    name.clear();
    if (index < 0) {
        fail(Error::EnumerationIndex);
        return failure(indexWithNumber);
    }
    if (!list) return failure(!indexWithNumber);
    if (index < std::ssize(*list)) name = (*list)[index];
    return !name.empty();
}

}  // namespace

const NameList* CS_csNameList() { return listOf<cs_Csdef_>(); }
const NameList* CS_dtNameList() { return listOf<cs_Dtdef_>(); }
const NameList* CS_elNameList() { return listOf<cs_Eldef_>(); }
const NameList* CS_vcsNameList() { return listOf<cs_Vcsdef_>(); }
const NameList* CS_vdtNameList() { return listOf<cs_Vdtdef_>(); }

int CS_csNameKnown(std::string_view name) { return isKnown<cs_Csdef_>(name, false); }
int CS_dtNameKnown(std::string_view name) { return isKnown<cs_Dtdef_>(name, true); }
int CS_elNameKnown(std::string_view name) { return isKnown<cs_Eldef_>(name, true); }
int CS_vcsNameKnown(std::string_view name) { return isKnown<cs_Vcsdef_>(name, false); }
int CS_vdtNameKnown(std::string_view name) { return isKnown<cs_Vdtdef_>(name, true); }

int CS_csEnum(int index, std::string& name) { return enumerate(CS_csNameList(), index, name, false); }
int CS_dtEnum(int index, std::string& name) { return enumerate(CS_dtNameList(), index, name, true); }
int CS_elEnum(int index, std::string& name) { return enumerate(CS_elNameList(), index, name, true); }

int CS_csRangeEnumSetup(double longitude, double latitude) {
    // Dropped before the scan, so that after a failed one CS_csRangeEnum reports RangeNotSetUp
    // rather than serving the last point's names. A scan without matches still stores an empty
    // list, which counts as set up.
    CS_rangeNameList.reset();
    NameList names;
    const auto keep = [&](const cs_Csdef_& system) {
        if (system.geographicRange.contains(longitude, latitude)) names.emplace_back(system.key);
        return true;
    };
    if (!scanSystemDictionary(keep)) return -1;
    return static_cast<int>(CS_rangeNameList.emplace(std::move(names)).size());
}

int CS_csRangeEnum(int index, std::string& name) {
    name.clear();
    if (!CS_rangeNameList) return fail(Error::RangeNotSetUp);
    return enumerate(&*CS_rangeNameList, index, name, false);
}

void releaseNameLists() {
    g_names<cs_Csdef_>.release();
    g_names<cs_Dtdef_>.release();
    g_names<cs_Eldef_>.release();
    g_names<cs_Vcsdef_>.release();
    g_names<cs_Vdtdef_>.release();
    CS_rangeNameList.reset();
    // Also changes the forget count, so reading marks taken earlier no longer compare equal.
    forgetCachedFiles();
}
