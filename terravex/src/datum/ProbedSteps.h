// The transformations that the set-up of one datum conversion makes while it chooses its path. To learn whether a
// grid transformation's files are found, the path builder sets it up; that object is kept, and becomes the step, so
// that a grid is looked for and opened once in a set-up. Nothing is kept from one set-up to the next: a grid copied
// into its folder meanwhile is found by the next.
#pragma once

#include <terravex/datum/GeodeticTransformation.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "gridfile/GridPath.h"

class ProbedSteps {
public:
    // The outermost on a thread keeps what is made while it lives; one inside it adds nothing of its own.
    ProbedSteps();
    ~ProbedSteps();
    ProbedSteps(const ProbedSteps&) = delete;
    ProbedSteps& operator=(const ProbedSteps&) = delete;

    // Whether the transformation run that way can be set up; when it cannot, the error that its set-up posted is
    // posted again, as if it had been set up now.
    static bool canSetUp(std::string_view name, Direction direction);

    // The transformation run that way, as CS_gxObjectCreateByName makes it: the one made earlier in this set-up, if it
    // was, which is then the caller's.
    static GxObjectPtr take(std::string_view name, Direction direction);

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

    static Made& madeFor(ProbedSteps& steps, std::string_view name, Direction direction);

    GridFolderListings m_listings;
    std::map<Key, Made> m_made;
    bool m_isOutermost;
};
