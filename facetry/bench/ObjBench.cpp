#include <benchmark/benchmark.h>
#include <common/Format.h>
#include <facetry/HvObjExport.h>
#include <facetry/HvObjImport.h>
#include <malloc.h>
#include <root/HvRxDynamicLinker.h>
#include <testing/Files.h>

#include <algorithm>
#include <fstream>

using namespace Facetry;

namespace {

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// A square of rolling ground in about a million triangles, with texture vertices and normals.
std::string terrainText() {
    constexpr int kSide = 700;
    std::string text;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const double x = column * 0.37, y = row * 0.37, a = x / 10, b = y / 10;
            const HvGeVector3d normal =
                HvGeVector3d(-0.3 * std::cos(a) * std::cos(b), 0.3 * std::sin(a) * std::sin(b), 1).normal();
            text += common::format("v %f %f %f\nvt %f %f\nvn %f %f %f\n", x, y, 3 * std::sin(a) * std::cos(b),
                                   1.0 * column / kSide, 1.0 * row / kSide, normal.x, normal.y, normal.z);
        }
    }
    text += "g terrain\n";
    const auto corner = [](int i) { return common::format(" %d/%d/%d", i, i, i); };
    for (int a = 1; a <= kSide * (kSide - 1); ++a) {
        if (a % kSide == 0) continue;
        text += "f" + corner(a) + corner(a + 1) + corner(a + kSide + 1) + "\n";
        text += "f" + corner(a) + corner(a + kSide + 1) + corner(a + kSide) + "\n";
    }
    return text;
}

std::filesystem::path terrainFile() {
    static const test::TempDir folder;
    const std::filesystem::path path = folder / "terrain.obj";
    if (!exists(path)) test::writeFile(path, terrainText());
    return path;
}

HvObjImportPtr newReader() {
    hvrxDynamicLinker()->loadModule(L"Facetry");
    return HvObjImport::createObject();
}

void readTerrain(benchmark::State& state) {
    const std::filesystem::path path = terrainFile();
    while (state.KeepRunning()) {
        if (newReader()->importFile(path.wstring()) != eOk) return state.SkipWithError("the import failed");
    }
    state.SetBytesProcessed(state.iterations() * file_size(path));
}

void writeTerrain(benchmark::State& state) {
    const HvObjImportPtr reader = newReader();
    reader->importFile(terrainFile().wstring());
    const HvObjExportPtr writer = HvObjExport::createObject();
    writer->setObjDb(reader->objDb());
    const std::filesystem::path path = terrainFile().replace_filename("written.obj");
    while (state.KeepRunning()) {
        if (writer->exportFile(path.wstring(), L"") != eOk) return state.SkipWithError("the export failed");
    }
    state.SetBytesProcessed(state.iterations() * file_size(path));
}

// Reads many small groups, takes the shell of each and writes them: the time is in proportion to their count.
void manyGroups(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(); ++i) text += "g part\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n";
    while (state.KeepRunning()) {
        const HvObjImportPtr reader = newReader();
        reader->importStream(HvMemoryStream::createNew(text));
        HvArray<HvGePoint3d> vertices;
        HvArray<HvGePoint2d> textures;
        HvArray<HvGeVector3d> normals;
        HvArray<std::int32_t> faceList;
        HvArray<HvMtlPtr> materials;
        for (const auto groups = reader->objDb()->newGroupIterator(); !groups->done(); groups->step()) {
            reader->objDb()->computeNormals(groups->element());
            groups->element()->getShell(vertices, textures, normals, faceList, materials);
        }
        const HvObjExportPtr writer = HvObjExport::createObject();
        writer->setObjDb(reader->objDb());
        writer->exportStream(HvMemoryStream::createNew(), L"");
    }
}

// About 20 MB of one statement after another, each made from its number.
template <class Statement>
std::string linesOf(Statement statement) {
    std::string text;
    for (int i = 0; text.size() < 20'000'000; ++i) text += statement(i);
    return text;
}

// Of the process's status: its resident memory now (VmRSS) or at its peak since that was reset (VmHWM), in bytes.
double residentBytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line) && !line.starts_with(field)) {
    }
    return line.empty() ? 0 : 1024 * std::stod(line.substr(field.size() + 1));
}

// glibc raises the size from which it maps a block of its own as blocks are freed, and then grows a large array by
// copying it. Fixed, the figures below do not depend on what the benchmarks before them freed.
const int kFixedMapThreshold = mallopt(M_MMAP_THRESHOLD, 128 * 1024);

// The heap that a reader holds after reading the text, and the memory that the reading takes at its peak beyond what
// was resident before, for each byte of the text or of the files that it names.
void heldPerByte(benchmark::State& state, const std::string& text, std::size_t bytes = 0) {
    if (bytes == 0) bytes = text.size();
    double held = 0, peak = 0;
    while (state.KeepRunning()) {
        const HvSmartPtr<HvMemoryStream> stream = HvMemoryStream::createNew(text);
        const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        std::ofstream("/proc/self/clear_refs") << "5";
        const double residentBefore = residentBytes("VmRSS:");
        const HvObjImportPtr reader = newReader();
        reader->importStream(stream);
        held = static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd - before) / bytes;
        // Memory that an earlier round freed may stay resident, so that round's figure is the one that counts.
        peak = std::max(peak, (residentBytes("VmHWM:") - residentBefore) / bytes);
    }
    state.counters["held-per-byte"] = held;
    state.counters["peak-per-byte"] = peak;
}

void groupLines(benchmark::State& state) {
    heldPerByte(state, linesOf([](int i) { return "g " + std::to_string(i % 1000) + '\n'; }));
}

// The smallest elements, all of the first vertices.
void pointLines(benchmark::State& state) {
    heldPerByte(state, "v 0 0 0\n" + linesOf([](int) { return std::string("p 1\n"); }));
}

void polylineLines(benchmark::State& state) {
    heldPerByte(state, "v 0 0 0\nv 1 0 0\n" + linesOf([](int) { return std::string("l 1 2\n"); }));
}

void faceLines(benchmark::State& state) {
    heldPerByte(state, kTriangle + linesOf([](int) { return std::string("f 1 2 3\n"); }));
}

void vertexLines(benchmark::State& state) {
    heldPerByte(state, linesOf([](int i) { return common::format("v %d %d 0\n", i % 1000, i / 1000); }));
}

// A model that names one material file of 20 MB, whose lines come from `statements`.
template <class Statements>
void materialLines(benchmark::State& state, Statements statements) {
    const test::TempDir folder;
    const std::string materials = linesOf(statements);
    test::writeFile(folder / "m.mtl", materials);
    heldPerByte(state, "mtllib " + (folder / "m.mtl").string() + '\n', materials.size());
}

void colouredMaterials(benchmark::State& state) {
    materialLines(state, [](int i) { return "newmtl m" + std::to_string(i) + "\nKd 1 1 1\n"; });
}

void mappedMaterials(benchmark::State& state) {
    materialLines(state, [](int i) { return "newmtl m" + std::to_string(i) + "\nmap_Kd t.png\n"; });
}

void optionMaps(benchmark::State& state) {
    materialLines(state, [](int i) {
        return "newmtl m" + std::to_string(i) +
               "\nmap_Kd -s 2 2 1 -o 0.5 0.25 0 -bm 0.8 -clamp on -mm 0 1 -texres 512 wood" + std::to_string(i % 100) +
               ".png\n";
    });
}

// Materials as modelling programs write them, some with maps.
void mixedMaterials(benchmark::State& state) {
    materialLines(state, [](int i) {
        std::string text = common::format("# material %d\nnewmtl Material_%06d\nNs %f\nKa 1.000000 1.000000 1.000000\n",
                                          i, i, 0.37 * i);
        text += common::format("Kd %f %f %f\nKs 0.500000 0.500000 0.500000\nNi 1.450000\nd 1.000000\nillum 2\n",
                               i % 7 / 7.0, i % 11 / 11.0, i % 13 / 13.0);
        if (i % 3 == 0) text += common::format("map_Kd textures/wood_%d.jpg\n", i % 50);
        if (i % 5 == 0) text += common::format("bump -bm 0.5 textures/normal_%d.png\n", i % 50);
        return text + '\n';
    });
}

// A model whose faces use each of a file of materials in turn; the bytes are those of both files.
void usedMaterials(benchmark::State& state) {
    const test::TempDir folder;
    const std::string materials = linesOf([](int i) { return "newmtl m" + std::to_string(i) + "\nKd 1 1 1\n"; });
    test::writeFile(folder / "m.mtl", materials);
    std::string model = "mtllib " + (folder / "m.mtl").string() + '\n' + kTriangle;
    for (int i = 0; model.size() < 20'000'000; ++i) model += "usemtl m" + std::to_string(i) + "\nf 1 2 3\n";
    heldPerByte(state, model, model.size() + materials.size());
}

// One statement whose whole argument is one name of 20 MB, which a group keeps and a material is sought by.
void oneLongName(benchmark::State& state, std::string keyword) {
    keyword += ' ';
    keyword.append(20'000'000, 'n');
    heldPerByte(state, keyword + '\n');
}
void longGroupName(benchmark::State& state) { oneLongName(state, "g"); }
void longMaterialName(benchmark::State& state) { oneLongName(state, "usemtl"); }

void terrainHeld(benchmark::State& state) { heldPerByte(state, test::readFile(terrainFile())); }

BENCHMARK(readTerrain)->Name("obj-read")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(writeTerrain)->Name("obj-write")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(groupLines)->Name("obj-group-lines")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(pointLines)->Name("obj-point-lines")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(polylineLines)->Name("obj-polyline-lines")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(faceLines)->Name("obj-face-lines")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(vertexLines)->Name("obj-vertex-lines")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(colouredMaterials)->Name("mtl-coloured-materials")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(mappedMaterials)->Name("mtl-mapped-materials")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(optionMaps)->Name("mtl-option-maps")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(mixedMaterials)->Name("mtl-mixed-materials")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(usedMaterials)->Name("obj-used-materials")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(longGroupName)->Name("obj-long-group-name")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(longMaterialName)->Name("obj-long-material-name")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(terrainHeld)->Name("obj-terrain-held")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(manyGroups)->Name("obj-groups")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
