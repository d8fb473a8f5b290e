// The families that the projection table names. Each is defined beside its mathematics.
#pragma once

#include <terravex/projection/ProjectionTable.h>

// Declares the constant records through which the projection table reaches each family's
// functions. A namespace-scope const is private to its source file by default, so a defining file
// must see this extern declaration for its record to link.
extern const ProjectionFamily kAeFamily, kAzmeaFamily, kAzmedFamily, kBipolarFamily, kBonneFamily, kCassiniFamily,
    kEckert4Family, kEckert6Family, kEdcncFamily, kEdcylFamily, kGnomonicFamily, kGoodeFamily, kHomFamily,
    kKrovakFamily, kLlFamily, kLmFamily, kLmtanFamily, kMillerFamily, kModpcFamily, kMollweidFamily, kMrcatFamily,
    kMsteroFamily, kNeacylFamily, kNerthFamily, kNzealandFamily, kOrthoFamily, kOsteroFamily, kOsterousFamily,
    kPlycnFamily, kPstroFamily, kRobinsonFamily, kSinusFamily, kSwissFamily, kSystm34Family, kTeacylFamily, kTmFamily,
    kTmsnyderFamily, kVdgrntnFamily, kWinkelFamily;
