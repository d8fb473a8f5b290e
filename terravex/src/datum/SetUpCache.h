// What the set-up of one datum conversion makes while it chooses its path, kept for the rest of that set-up. To learn
// whether a grid transformation's files are found, the path builder sets it up; that object is kept and becomes the
// step, so that a grid is looked for and opened once in a set-up, the check's look at its first bytes included. The
// datums that the transformations join are read from the dictionaries once, too. Nothing is kept from one set-up to
// the next: a grid copied into its folder meanwhile is found by the next.
#pragma once

#include <terravex/coordsys/Setup.h>
#include <terravex/datum/GeodeticTransformation.h>
#include <terravex/datum/TransformationIndex.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "gridfile/GridPath.h"
#include "gridfile/InputFile.h"

// Puts the message of an error report that was kept back in place, cut to what the report holds.
void restoreErrorMessage(std::string_view message);

class SetUpCache {
public:
    // The outermost on a thread keeps what is made while it lives; one inside it adds nothing of its own. Without one,
    // each call below does its work afresh.
    SetUpCache();
    ~SetUpCache();
    SetUpCache(const SetUpCache&) = delete;
    SetUpCache& operator=(const SetUpCache&) = delete;

    // Whether the transformation of the entry run that way can be set up; when it cannot, the error that its set-up
    // posted is posted again, as if it had been set up now.
    static bool canSetUp(const cs_GxIndexEntry_& entry, Direction direction);

    // The transformation of the entry run that way, as CS_gxObjectCreateByName makes it: the one made earlier in this
    // set-up, if it was, which is then the caller's. A record that no longer joins the entry's datums, as when the
    // dictionary was replaced after the index was read, is refused as a corrupt file: it would convert between others.
    static GxObjectPtr take(const cs_GxIndexEntry_& entry, Direction direction);

    // As CS_datumSetupByName; a datum that cannot be set up is tried again each time, so that its error is posted.
    static Owned<cs_DatumSetup_> datum(std::string_view name);

private:
    // The error report as a set-up left it.
    struct Refusal {
        Error code;
        std::string message, name;
        int savedErrno;
        void post() const;
    };
    struct Made {
        GxObjectPtr object;
        Refusal refusal;  // when there is no object
    };
    using Key = std::pair<std::string, Direction>;

    Made& madeFor(const cs_GxIndexEntry_& entry, Direction direction);

    GridFolderListings m_listings;
    PeekedFileKeeper m_peeked;
    std::map<Key, Made> m_made;
    std::map<std::string, cs_DatumSetup_, std::less<>> m_datums;
    bool m_isOutermost;
};
