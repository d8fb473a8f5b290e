#pragma once

#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/Directories.h>
#include <testing/Files.h>

#include <stdexcept>

namespace fixtures {

// A temporary folder that is the dictionary directory, with the two ellipsoids of the French grid.
class GridFolder : public test::TempDir {
public:
    GridFolder() {
        CS_dictionaryDirSwitch(path().c_str());
        CS_userDictionaryDirSet(path().c_str());
        addEllipsoid("GRS1980", 6378137, 6356752.314140);
        addEllipsoid("CLRK-IGN", 6378249.2, 6356515);
    }
    ~GridFolder() { CS_userDictionaryDirSet(nullptr); }

private:
    static void addEllipsoid(const char* key, double equatorialRadius, double polarRadius) {
        cs_Eldef_ ellipsoid{};
        setText(ellipsoid.key, key);
        ellipsoid.equatorialRadius = equatorialRadius;
        ellipsoid.polarRadius = polarRadius;
        if (CS_elDictPut(ellipsoid) < 0) throw std::runtime_error(CS_lastErrorMessage);
    }
};

}  // namespace fixtures
