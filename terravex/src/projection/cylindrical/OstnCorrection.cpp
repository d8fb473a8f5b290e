/*
 * Puts a shift grid behind the GridCorrection interface that the Transverse Mercator code calls on
 * grid metres. ostnCorrection picks the shared slot of the code, takes its grid, reading it if
 * need be, and gives it to a new OstnCorrection that keeps it alive. The slot itself holds a weak
 * reference.
 */
#include "projection/cylindrical/OstnCorrection.h"

#include <terravex/dictionary/Directories.h>

#include "gridfile/InputFile.h"
#include "gridfile/OstnGrid.h"

namespace {

class OstnCorrection final : public GridCorrection {
public:
    explicit OstnCorrection(std::shared_ptr<const OstnGrid> grid) : m_grid(std::move(grid)) {}

    bool apply(Xy& metres) const override { return run(&OstnGrid::forward, metres); }
    bool remove(Xy& metres) const override { return run(&OstnGrid::inverse, metres); }

private:
    // The point is written back on success alone, so one that the grid does not cover keeps its
    // coordinates. A null grid fails for every point.
    bool run(int (OstnGrid::*step)(double*, const double*) const, Xy& metres) const {
        double xy[] = {metres.x, metres.y};
        if (!m_grid || (*m_grid.*step)(xy, xy) != kGridOk) return false;
        metres = {xy[0], xy[1]};
        return true;
    }

    std::shared_ptr<const OstnGrid> m_grid;
};

// The systems that are set up from one directory share a grid, which goes with the last of them.
struct SharedGrid {
    const char* fileName;
    const char* cacheName;
    std::unique_ptr<OstnGrid> (*create)(const std::string& textPath);
    std::weak_ptr<const OstnGrid> loaded = {};
    std::uint64_t generation = 0;

    std::shared_ptr<const OstnGrid> get() {
        // Once the generation has moved on, a grid still in use is passed over: earlier systems
        // keep theirs and the next set-up reads afresh. A null result leaves the slot empty, so
        // the next call tries again.
        std::shared_ptr<const OstnGrid> grid = generation == directoryGeneration() ? loaded.lock() : nullptr;
        if (!grid) grid = create(CS_dictionaryDirGet() + fileName);
        loaded = grid;
        generation = directoryGeneration();
        return grid;
    }
};

SharedGrid CS_ostn97Grid{"OSTN97.TXT", "OSTN97._nt", CS_ostn97Create};
SharedGrid CS_ostn02Grid{"OSTN02.txt", "OSTN02._02", CS_ostn02Create};

SharedGrid& gridOf(ProjectionCode code) { return code == ProjectionCode::Ostn97 ? CS_ostn97Grid : CS_ostn02Grid; }

}  // namespace

bool hasOstnFile(ProjectionCode code) {
    const SharedGrid& grid = gridOf(code);
    return isReadable(CS_dictionaryDirGet() + grid.fileName) || isReadable(CS_dictionaryDirGet() + grid.cacheName);
}

std::shared_ptr<const GridCorrection> ostnCorrection(ProjectionCode code) {
    return std::make_shared<OstnCorrection>(gridOf(code).get());
}
