// One file in the binary layout of NADCON (NOAA Technical Memorandum NOS NGS-50), which VERTCON uses too.
#pragma once

#include "gridfile/ScalarGrid.h"

struct cs_NadconFile_ {
    ScalarGrid grid;
};

// Throws GridFailure.
cs_NadconFile_ CS_nadconFileOpen(const std::string& path, double densityOverride);

inline double CS_nadconFileDensity(const cs_NadconFile_& file, const double ll[2]) {
    return CS_gridCoverageTest(file.grid.coverage(), ll);
}

// kGridOk; or kGridOutside, which is posted.
int CS_nadconFileValue(const cs_NadconFile_& file, double& value, const double ll[2]);
