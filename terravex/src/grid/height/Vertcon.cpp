/*
 * Keeps one list of open files for the whole process, counted by its users. The first open reads
 * the catalog and every file it names, shifts are then looked up in the list, and the last release
 * deletes it.
 */
#include "grid/height/Vertcon.h"

#include <terravex/dictionary/Directories.h>

#include <utility>

#include "grid/height/DataCatalog.h"
#include "gridfile/GridPath.h"
#include "gridfile/NadconFile.h"

namespace {

using VertconFiles = std::vector<cs_NadconFile_>;

// Constant-initialised and without a destructor, so conversions may be released while the process exits.
const VertconFiles* vertconFiles = nullptr;
int vertconUsers = 0;

// All or nothing: one entry that is not a .94 file fails the list. A catalog without entries gives
// an empty list, not null, so opening succeeds and every point is outside.
std::unique_ptr<VertconFiles> CS_vertconCreate(const std::string& catalogPath) {
    return readOrPost(catalogPath, [&]() -> std::unique_ptr<VertconFiles> {
        const auto catalog = CS_catalogLoad(catalogPath);
        if (!catalog) return nullptr;
        auto files = std::make_unique<VertconFiles>();
        for (const cs_DataCatalogEntry_& entry : catalog->entries) {
            if (extensionOf(entry.path) != "94") throw GridFailure{Error::VertconCatalogNot94, entry.path};
            files->push_back(CS_nadconFileOpen(entry.path, entry.density));
        }
        return files;
    });
}

}  // namespace

int CS_vertconCatalogOpen() {
    if (!vertconFiles) vertconFiles = CS_vertconCreate(CS_dictionaryDirGet() + "Vertcon.gdc").release();
    // A failed open takes no reference, so it must not be released; the next open tries again.
    if (!vertconFiles) return -1;
    ++vertconUsers;
    return 0;
}

void CS_vertconCatalogRelease() {
    if (vertconUsers > 0 && --vertconUsers == 0) delete std::exchange(vertconFiles, nullptr);
}

int CS_vertconShift(double& shift, const double ll[3]) {
    constexpr double kMetresPerMillimetre = 0.001;
    shift = 0;
    if (!vertconFiles) return fail(Error::ShiftNotInitialized);
    const cs_NadconFile_* finest = nullptr;
    for (const cs_NadconFile_& file : *vertconFiles) {
        const double density = CS_nadconFileDensity(file, ll);
        // With nodes 0.05 and 0.25 degrees apart the first file wins; between equals the one
        // listed earlier stays.
        if (density != 0 && (!finest || density < finest->grid.coverage().density)) finest = &file;
    }
    if (!finest) return kGridOutside;
    const int status = CS_nadconFileValue(*finest, shift, ll);
    // A stored -1234 becomes -1.234 metres.
    shift *= kMetresPerMillimetre;
    return status;
}
