// Datum shifts point by point on one thread: a seven-parameter Helmert shift and an NTv2 grid, each way.
#include <benchmark/benchmark.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/datum/DatumConversion.h>
#include <terravex/dictionary/Definitions.h>
#include <testing/Files.h>

#include <filesystem>
#include <random>
#include <vector>

#include "ScratchDictionaries.h"

namespace {

// Times a datum shift called once for each of 100000 points, by Helmert parameters and by grid
// file, in both directions. A run writes one Case into dictionaries in a temporary folder, looks
// up both datums there by name, sets up the conversion and only then enters the timed loop, so
// set-up is not in the figures. The dictionary directory is a process-wide setting, so the folder
// has to be filled and current before any look-up. A missing grid file or a failed set-up ends the
// run as skipped, with a message.
constexpr const char* kNtv2Grid = "/usr/share/proj/BETA2007.gsb";  // Debian's proj-data

// Degrees, in the order of the initialisers below: {-5, 50, 1, 58} runs from 5 west to 1 east and
// from 50 to 58 north.
struct Area {
    double west, south, east, north;
};

// The radii are the equatorial one and then the polar one, in metres. The parameters count for the
// Helmert case alone; the grid case leaves them empty and takes its shift from the file.
struct Case {
    const char* source;
    double sourceRadii[2];
    const char* target;
    double targetRadii[2];
    GxMethod method;
    SevenParameters parameters;
    Area area;
};

const Case kHelmert{"OSGB36",
                    {6377563.396, 6356256.909237},
                    "WGS84",
                    {6378137, 6356752.314245},
                    GxMethod::BursaWolf,
                    {{446.448, -125.157, 542.06}, {0.15, 0.247, 0.842}, -20.489},
                    {-5, 50, 1, 58}};
const Case kNtv2{
    "DHDN", {6377397.155, 6356078.962818}, "ETRS89", {6378137, 6356752.314140}, GxMethod::GridInterpolation,
    {},     {6.5, 47.5, 12, 54.5}};

// The ellipsoid and the datum share one key. The ellipsoid is stored first, because the datum
// refers to it by that key.
void putDatum(const char* key, const double (&radii)[2]) {
    cs_Eldef_ ellipsoid = makeEllipsoid(key, radii[0], radii[1]);
    CS_elDictPut(ellipsoid);
    cs_Dtdef_ datum = makeDatum(key, key);
    Dictionary<cs_Dtdef_>::update(datum);
}

// Dictionaries of the two datums and the shift between them, in a folder of their own.
class ShiftDictionaries {
public:
    explicit ShiftDictionaries(const Case& shift) {
        // The files have to exist before the folder becomes the current one, and it has to be
        // current before putDatum stores anything.
        createEmptyDictionaries(m_folder.path());
        CS_protectModeSet(0);
        CS_userDictionaryDirSet(nullptr);
        CS_dictionaryDirSet(m_folder.path().c_str());
        putDatum(shift.source, shift.sourceRadii);
        putDatum(shift.target, shift.targetRadii);
        cs_GeodeticTransform_ definition{};
        setText(definition.key, std::string(shift.source) + "_to_" + shift.target);
        setText(definition.sourceDatum, shift.source);
        setText(definition.targetDatum, shift.target);
        definition.method = shift.method;
        // The inverse runs use this same definition: they ask for WGS84 to OSGB36 while only
        // OSGB36_to_WGS84 is stored.
        definition.inverseSupported = 1;
        definition.maxIterations = 10;
        definition.convergence = 1e-9;
        definition.errorValue = 1e-6;
        definition.block.analytical.shift = shift.parameters;
        if (shift.method == GxMethod::GridInterpolation) {
            // Takes the slot at the old count and raises the count in the same step, so the entry
            // and the count stay in agreement.
            GridFileEntry& entry = definition.block.grid.files[definition.block.grid.fileCount++];
            entry.format = GridFormat::Ntv2;
            entry.direction = 'F';
            setText(entry.path, kNtv2Grid);
        }
        Dictionary<cs_GeodeticTransform_>::update(definition);
    }

    // Null when either datum is not found or when the set-up itself fails; shiftPoints reports
    // both as a skipped run.
    DatumConversionPtr conversion(const char* source, const char* target) const {
        const auto from = CS_datumSetupByName(source), to = CS_datumSetupByName(target);
        return from && to ? CS_datumShiftSetUp(*from, *to, ErrorMode::ReportEach) : nullptr;
    }

private:
    test::TempDir m_folder;
};

std::vector<Point3> pointsIn(const Area& area) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> longitude(area.west, area.east), latitude(area.south, area.north);
    std::vector<Point3> points(100000);
    // The generator has a fixed seed and a braced list is evaluated from left to right, so
    // longitude is drawn before latitude and each run gets the same points.
    for (Point3& point : points) point = {longitude(random), latitude(random), 0};
    return points;
}

// Each point in turn, in random order over the area, as the conversions of a drawing come.
void shiftPoints(benchmark::State& state, const Case& shift, bool inverse, decltype(CS_datumShift2D) run) {
    if (shift.method == GxMethod::GridInterpolation && !std::filesystem::exists(kNtv2Grid)) {
        state.SkipWithError("the NTv2 grid of proj-data is not installed");
        return;
    }
    // Declared before the conversion, so it is destroyed after it.
    const ShiftDictionaries dictionaries(shift);
    const DatumConversionPtr conversion = inverse ? dictionaries.conversion(shift.target, shift.source)
                                                  : dictionaries.conversion(shift.source, shift.target);
    if (!conversion) {
        state.SkipWithError(CS_lastErrorMessage);
        return;
    }
    // The inverse runs draw from the same area, although their input is in the target datum: the
    // datums lie far closer together than the area is wide.
    const std::vector<Point3> points = pointsIn(shift.area);
    std::vector<Point3> results(points.size());
    for (auto _ : state) {
        // The input is never overwritten, so each pass does the same work.
        for (std::size_t i = 0; i < points.size(); ++i) run(*conversion, points[i].data(), results[i].data());
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * points.size()));
}

// The second argument only becomes text and is not evaluated as a subtraction; Name then replaces
// it. The 2D and 3D functions fit one parameter because they share a signature.
BENCHMARK_CAPTURE(shiftPoints, helmert - forward, kHelmert, false, CS_datumShift3D)
    ->Name("datum-helmert/forward")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(shiftPoints, helmert - inverse, kHelmert, true, CS_datumShift3D)
    ->Name("datum-helmert/inverse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(shiftPoints, ntv2 - forward, kNtv2, false, CS_datumShift2D)
    ->Name("datum-ntv2/forward")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(shiftPoints, ntv2 - inverse, kNtv2, true, CS_datumShift2D)
    ->Name("datum-ntv2/inverse")
    ->Unit(benchmark::kMillisecond);

}  // namespace
