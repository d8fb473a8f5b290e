// The British national grid transformations OSTN97, OSTN02 and OSTN15: easting and northing shifts at every kilometre,
// which take ETRS89 coordinates on the national grid's projection to OSGB36 ones. All coordinates are metres.
#pragma once

#include <memory>
#include <string>

#include "gridfile/GridCell.h"

struct OstnEdition;

// Immutable, so threads may share it. Look-ups answer kGridOk, kGridOutside or kGridFailed; `out` may be `in`.
class OstnGrid {
public:
    struct Node {
        float east, north;
    };

    OstnGrid(const OstnEdition& edition, NodeGrid<Node> shifts) : m_edition(edition), m_shifts(std::move(shifts)) {}

    // The shift at an ETRS89 point; zero unless the answer is kGridOk.
    int shift(double out[2], const double in[2]) const;

    // `out` is the input unless the answer is kGridOk. The inverse is good to 0.1 mm.
    int forward(double out[2], const double in[2]) const;
    int inverse(double out[2], const double in[2]) const;

private:
    const OstnEdition& m_edition;
    NodeGrid<Node> m_shifts;
};

using cs_Ostn97_ = OstnGrid;
using cs_Ostn02_ = OstnGrid;
using cs_Ostn15_ = OstnGrid;

// Each reads the published text through a binary cache beside it ("OSTN97._nt", "OSTN02._02", "OSTN15._15"), which
// also serves without the text, and tests the grid on a published point. Null with the error posted.
std::unique_ptr<cs_Ostn97_> CS_ostn97Create(const std::string& textPath);
std::unique_ptr<cs_Ostn02_> CS_ostn02Create(const std::string& textPath);
std::unique_ptr<cs_Ostn15_> CS_ostn15Create(const std::string& textPath);
