// Every reader of grids, caches and catalogs, and the angle text that the text readers rest on. The first byte chooses
// the reader, and the rest is the file.
#include <terravex/support/AngleText.h>
#include <testing/Files.h>

#include <cmath>

#include "grid/GridFolder.h"
#include "grid/VerticalGridFile.h"
#include "grid/height/DataCatalog.h"
#include "gridfile/OstnGrid.h"

namespace {

// In and around the grids of the seeds, and where no grid is.
constexpr double kPoints[][3] = {{0, 0, 0},   {1, 1, 5},         {0.5, 0.5, 5}, {2, 2, 0},     {-0.5, 0.5, 0},
                                 {15, 15, 0}, {-64, 45, 0},      {360, -90, 0}, {-180, 90, 0}, {139.995, 35.995, 0},
                                 {NAN, 1, 0}, {1e300, -1e300, 0}};

// The check runs whether or not init would accept the file, so both see the bytes. A refusal by
// init is an ordinary end; the shift is used only after init has returned 0.
void probe(GridFormat format, const std::string& path) {
    const cs_GridFormatRow_& row = *findGridFormat(format);
    ErrorList errors;
    row.check(path, errors);
    cs_GridFileObject_ file{path, {1e-6, 1e-9, 10}};
    if (row.init(file) != 0) return;
    for (const auto& point : kPoints) {
        double out[3];
        file.shift->density(point, Direction::Forward);
        file.shift->forward3D(out, point);
        file.shift->inverse3D(out, point);
    }
}

void probe(VerticalGridFormat format, const std::string& path) {
    cs_VGridFileObject_ file{path};
    if (findVerticalGridFormat(format)->init(file) != 0) return;
    for (const auto& point : kPoints) {
        double height;
        file.geoid->forward(point, height);
    }
}

// Binds the format at compile time, which leaves a function of the path alone that fits
// Reader::read. The call inside has two arguments, so it goes to one of the overloads above,
// chosen by the type of kFormat.
template <auto kFormat>
void probe(const std::string& path) {
    probe(kFormat, path);
}

void probeAngleText(const std::string& path) {
    const std::string text = test::readFile(path);
    double value;
    const std::uint32_t form = CS_angleTextParseDefault(&value, text);
    // Each buffer is exactly as long as the size passed on, so a memory checker notices a write
    // beyond it. One character leaves room for a terminator at most.
    for (const int size : {1, 3, 8, 12, 40}) {
        std::vector<char> buffer(static_cast<std::size_t>(size));
        CS_angleTextFormat(buffer.data(), size, value, form);
    }
}

struct Reader {
    std::vector<const char*> files;  // each gets the input
    // Not necessarily a file that was written: "a.l?s" stands for a.los and a.las together, and
    // the row that writes a._par opens a.par, which is absent from the folder.
    const char* opened;
    void (*read)(const std::string& path);
};

// The position in this table is what the first byte selects, so inserting or moving a row sends
// existing inputs to other readers.
const Reader kReaders[] = {
    {{"a.gsb"}, "a.gsb", probe<GridFormat::Ntv2>},
    {{"a.los", "a.las"}, "a.l?s", probe<GridFormat::Nadcon>},
    {{"gr3d.txt"}, "gr3d.txt", probe<GridFormat::French>},
    {{"a.par"}, "a.par", probe<GridFormat::Japanese>},
    {{"a._par"}, "a.par", probe<GridFormat::Japanese>},
    {{"trns.dat"}, "trns.dat", probe<GridFormat::Ats77>},
    {{"97.txt"}, "97.txt", [](const std::string& path) { CS_ostn97Create(path); }},
    {{"OSTN02._02"}, "02.txt", probe<GridFormat::Ostn02>},
    {{"15.txt"}, "15.txt", probe<GridFormat::Ostn15>},
    {{"dlo.b", "dla.b", "dv.b"}, "dl?.b", probe<GridFormat::Geocon>},
    {{"egm"}, "egm", probe<VerticalGridFormat::Egm2008>},
    {{"g.bin"}, "g.bin", probe<VerticalGridFormat::Geoid>},
    {{"a.gdc"}, "a.gdc", [](const std::string& path) { CS_catalogLoad(path); }},
    {{"angle"}, "angle", probeAngleText},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept for all later ones.
    static const fixtures::GridFolder dictionaries;
    // Emptied again on each call, so that no input finds content left there by an earlier one.
    test::writeFile(dictionaries / "Vertcon.gdc", "");
    if (size == 0) return 0;
    // With 14 rows, a first byte of 16 gives 2, the reader of gr3d.txt.
    const Reader& reader = kReaders[data[0] % std::size(kReaders)];
    // A new folder for each input, so files of an earlier one are not picked up.
    const test::TempDir folder;
    for (const char* name : reader.files)
        test::writeFile(folder / name, {reinterpret_cast<const char*>(data) + 1, size - 1});
    reader.read(folder / reader.opened);
    return 0;
}
