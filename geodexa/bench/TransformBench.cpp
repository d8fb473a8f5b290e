// The coordinate work that Geodexa is measured on, point by point through the public transform, from random points in
// each system's area of use. The names are those of the yardstick's workloads; those of threads-* share one
// transformation between one and eight threads.
#include <benchmark/benchmark.h>
#include <geodexa/HvCompoundCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <root/HvRxDynamicLinker.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Text.h>
#include <testing/Files.h>
#include <testing/ScopedVariable.h>

#include "../tests/DictionaryRecords.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Geodexa;
using namespace fixture;

namespace {

// The defaults suit a geographic system, which passes no values of its own: a scale of 1 and no
// offsets. The tables below fill the fields by position, with the origin's longitude before its
// latitude.
struct Projection {
    double parameters[2] = {0, 0};
    double originLongitude = 0, originLatitude = 0, scale = 1, falseEasting = 0, falseNorthing = 0;
};

// The projection key also decides the unit: degrees for LL, metres for the others.
cs_Csdef_ systemWith(std::string_view key, std::string_view projection, std::string_view datumKey,
                     const Projection& p = {}) {
    cs_Csdef_ record = fixture::system(key, projection, projection == "LL" ? "DEGREE" : "METER",
                                       {p.parameters[0], p.parameters[1]}, datumKey);
    record.originLongitude = p.originLongitude;
    record.originLatitude = p.originLatitude;
    record.scaleReduction = p.scale;
    record.falseEasting = p.falseEasting;
    record.falseNorthing = p.falseNorthing;
    return record;
}

// An NTv2 file of one grid, 5 minutes apart, that shifts every point by a few tenths of a second.
std::string ntv2Grid(double west, double south, double east, double north) {
    // Copies a number's bytes in the machine's order, so the argument's type sets the width of the
    // field: 8 bytes for a double, 4 for an int or a float. A changed type would move all that
    // follows it in the file.
    const auto bytesOf = [](auto number) { return std::string(reinterpret_cast<const char*>(&number), sizeof number); };
    const auto label = [](std::string name) {
        name.resize(8, ' ');
        return name;
    };
    // Pads a 4-byte integer to 8, so that with its label it fills one 16-byte header record.
    const auto integer = [&](const char* name, int value) { return label(name) + bytesOf(value) + std::string(4, 0); };
    constexpr double kStep = 5.0 / 60;
    // The overview header has 11 records: these three, then eight blank ones.
    std::string file = integer("NUM_OREC", 11) + integer("NUM_SREC", 11) + integer("NUM_FILE", 1);
    file.append(8 * 16, ' ');
    // These are four records, two of names and two blank; with the six limits and steps and the
    // node count they make the 11 that NUM_SREC promises.
    file += label("SUB_NAME") + label("BENCH") + label("PARENT") + label("NONE") + std::string(32, ' ');
    // NTv2 gives its limits in seconds and counts longitudes positive to the west, hence the
    // changed signs and east before west. An east edge of 14 degrees becomes -50400, a west edge
    // of 5 becomes -18000, and the step is 300.
    for (const double degrees : {south, north, -east, -west, kStep, kStep}) file += label("") + bytesOf(degrees * 3600);
    // Both edges carry nodes, hence the 1 added: from 5 to 14 degrees there are 9 * 12 + 1 = 109
    // columns. Rounding keeps a quotient just under a whole number from losing a column.
    const int columns = static_cast<int>(std::lround((east - west) / kStep)) + 1;
    const int rows = static_cast<int>(std::lround((north - south) / kStep)) + 1;
    file += integer("GS_COUNT", columns * rows);
    for (int node = 0; node < columns * rows; ++node) {
        // The shift runs from 0.1 to 0.196 seconds and starts again every 97 nodes, so
        // neighbouring nodes differ and interpolation has something to do.
        const float shift = 0.1f + 0.001f * static_cast<float>(node % 97);
        // Each node has 16 bytes: the shifts in latitude and longitude, then the accuracy of each.
        file += bytesOf(shift) + bytesOf(-2 * shift) + bytesOf(0.01f) + bytesOf(0.01f);
    }
    return file;
}

// A geoid in the binary layout of regional geoids, 5 minutes apart, whose heights rise gently to the north-east.
std::string geoidGrid(double west, double south, double east, double north) {
    const auto bytesOf = [](auto number) { return std::string(reinterpret_cast<const char*>(&number), sizeof number); };
    constexpr double kStep = 5.0 / 60;
    const int columns = static_cast<int>(std::lround((east - west) / kStep)) + 1;
    const int rows = static_cast<int>(std::lround((north - south) / kStep)) + 1;
    // The header takes 44 bytes, four doubles and three ints, with south before west and rows
    // before columns.
    std::string file = bytesOf(south) + bytesOf(west) + bytesOf(kStep) + bytesOf(kStep) + bytesOf(rows) +
                       bytesOf(columns) + bytesOf(1);
    // The rows go from south to north and each from west to east, starting at the corner that the
    // header names. For the grid made below, with 265 rows and 97 columns, the heights run from 40
    // to 43.6.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            file += bytesOf(40.0f + 0.01f * static_cast<float>(row + column));
    return file;
}

// The dictionaries of the workloads, and a second set with 10,000 further systems; made once, removed at exit.
class Dictionaries {
public:
    Dictionaries() {
        std::filesystem::create_directories(small());
        std::filesystem::create_directories(large());
        check(createEmptyDictionaries(small()), "the dictionaries");
        // Set before the first put, so that the records go into the small set, which is copied
        // into the large one further down.
        check(CS_dictionaryDirSet(small().c_str()), "the dictionaries");
        CS_userDictionaryDirSet(nullptr);
        CS_protectModeSet(0);
        // The records are put in the order of their references: ellipsoids, datums, then the
        // transformations and systems that name them, so that a key is there before another record
        // uses it.
        for (const cs_Eldef_& e :
             {ellipsoid("WGS84", 6378137, 6356752.314245179), ellipsoid("GRS1980", 6378137, 6356752.314140356),
              ellipsoid("AIRY30", 6377563.396, 6356256.909237285), ellipsoid("BESSEL", 6377397.155, 6356078.962818189)})
            put(e);
        for (const cs_Dtdef_& d : {datum("WGS84", "WGS84", DatumMethod::Wgs84), datum("ETRS89", "GRS1980"),
                                   datum("OSGB36", "AIRY30"), datum("DHDN", "BESSEL")})
            put(d);

        cs_GeodeticTransform_ helmert = transformation("OSGB36_to_WGS84", "OSGB36", "WGS84", GxMethod::BursaWolf);
        // Translations in metres, rotations in seconds of arc and the scale in parts per million.
        helmert.block.analytical.shift = {{446.448, -125.157, 542.06}, {0.15, 0.247, 0.842}, -20.489};
        put(helmert);
        cs_Vdtdef_ navd88{};
        setText(navd88.key, "NAVD88");
        put(navd88);
        put(verticalSystem("ELLIPSOID-M"));
        cs_Vcsdef_ depths = verticalSystem("NAVD88-DEPTH-FT", false, "NAVD88");
        depths.datumType = kGravityRelated;
        depths.axisDirection = kAxisDown;
        setText(depths.unit, "FOOT");
        put(depths);
        cs_VerticalTransform_ offset = verticalTransformation("WGS84_to_NAVD88", "WGS84", "NAVD88", VxMethod::Offset);
        offset.block.vertical.offset = 30;
        put(offset);
        cs_Vdtdef_ geoid{};
        setText(geoid.key, "BENCHGEOID");
        put(geoid);
        cs_Vcsdef_ orthometric = verticalSystem("BENCHGEOID-M", false, "BENCHGEOID");
        orthometric.datumType = kGravityRelated;
        put(orthometric);
        // The grid reaches a degree beyond the points of the utm workload on each side, so every
        // point has nodes around it. The NTv2 grid below likewise leaves at least a degree around
        // its workload; widening a workload's area means widening its grid.
        test::writeFile(small() / "bench.bin", geoidGrid(5, 39, 13, 61));
        cs_VerticalTransform_ geoidHeights =
            verticalTransformation("WGS84_to_BENCHGEOID", "WGS84", "BENCHGEOID", VxMethod::GridInterpolation);
        geoidHeights.block.grid.fileCount = 1;
        // The format byte of a vertical grid names the regional geoids' layout with 2.
        geoidHeights.block.grid.files[0] = {static_cast<GridFormat>(2), 'F', "./bench.bin"};
        put(geoidHeights);
        test::writeFile(small() / "bench.gsb", ntv2Grid(5, 46, 14, 56));
        cs_GeodeticTransform_ grid = transformation("DHDN_to_ETRS89", "DHDN", "ETRS89", GxMethod::GridInterpolation);
        grid.block.grid.fileCount = 1;
        grid.block.grid.files[0] = {GridFormat::Ntv2, 'F', "./bench.gsb"};
        put(grid);

        // The meaning of the two parameters depends on the projection: zone and hemisphere for
        // UTM, the two standard parallels for LM and AE, the central meridian for TM.
        const cs_Csdef_ systems[] = {
            systemWith("LL84", "LL", "WGS84"),
            systemWith("UTM84-32N", "UTM", "WGS84", {{32, 1}}),
            systemWith("LLETRS89", "LL", "ETRS89"),
            systemWith("LAMBERT-93", "LM", "ETRS89", {{49, 44}, 3, 46.5, 1, 700000, 6600000}),
            systemWith("ALBERS-US", "AE", "ETRS89", {{45.5, 29.5}, -96, 23}),
            systemWith("BRITISH-GRID", "TM", "OSGB36", {{-2, 0}, 0, 49, 0.9996012717, 400000, -100000}),
            systemWith("LLDHDN", "LL", "DHDN"),
            systemWith("UTMETRS89-32N", "UTM", "ETRS89", {{32, 1}}),
            systemWith("LLOSGB36", "LL", "OSGB36"),
            systemWith("PSTEROSL-70N", "PSTEROSL", "WGS84", {{70, 0}, -45, 90}),
        };
        for (const cs_Csdef_& s : systems) put(s);

        // Copies everything in the folder, the two grid files included, so it has to follow the
        // last put.
        for (const auto& entry : std::filesystem::directory_iterator(small()))
            std::filesystem::copy(entry.path(), large() / entry.path().filename());
        std::vector<cs_Csdef_> all;
        CS_csDictGetAll(all);
        // A copy and not a reference, because push_back may move the vector's elements. The
        // fillers differ from it in their keys alone, FILL100000 to FILL109999.
        const cs_Csdef_ model = all.front();
        for (int i = 0; i < 10'000; ++i) {
            cs_Csdef_ filler = model;
            setText(filler.key, "FILL" + std::to_string(100'000 + i));
            all.push_back(filler);
        }
        // Replaces just the dictionary of systems in the large set; the rest stays as copied, so
        // the two sets differ in the number of systems.
        check(Dictionary<cs_Csdef_>::create(large().string(), all), "the large dictionary");
    }

    std::filesystem::path small() const { return m_folder / "small"; }
    std::filesystem::path large() const { return m_folder / "large"; }

private:
    test::TempDir m_folder;
};

// Starts the module over one of the two sets of dictionaries.
void startOver(bool large) {
    // Built on the first call, which the benchmarks make before their timed loops.
    static const Dictionaries dictionaries;
    // Is -1 before the first start, then 0 for the small set and 1 for the large one, which
    // compares directly with the bool.
    static int started = -1;
    if (started == large) return;
    if (started >= 0) hvrxDynamicLinker()->unloadModule(L"Geodexa");
    const std::string path = (large ? dictionaries.large() : dictionaries.small()).string();
    // The variable lasts until this function returns, so the module has to be loaded within its
    // scope.
    const test::ScopedVariable variable("KESTRAND_DICTIONARY_PATH", path.c_str());
    hvrxDynamicLinker()->loadModule(L"Geodexa");
    started = large;
}

// Needs a started module, so callers go through startOver first. A failed load throws, because a
// benchmark has nothing to time without it.
HvCoordinateReferenceSystemTransformationPtr transformationOf(const char* source, const char* target) {
    HvCoordinateReferenceSystemTransformationPtr loaded;
    if (HvCoordinateReferenceSystemTransformation::load(HvString::fromUtf8(source), HvString::fromUtf8(target),
                                                        loaded) != eOk)
        throw std::runtime_error(std::string("cannot load ") + source + " to " + target);
    return loaded;
}

struct Workload {
    const char* name;
    const char* source;  // geographic
    const char* target;
    // Bounds in degrees of the source system. West must not exceed east, nor south north, as the
    // random distributions require.
    double west, south, east, north;
};

constexpr Workload kWorkloads[] = {
    {"utm", "LL84", "UTM84-32N", 6, 40, 12, 60},
    {"lambert", "LLETRS89", "LAMBERT-93", -4, 42, 8, 51},
    {"albers", "LLETRS89", "ALBERS-US", -124, 25, -67, 49},
    {"helmert-tm", "LL84", "BRITISH-GRID", -5, 50, 1, 58},
    {"ntv2-utm", "LLDHDN", "UTMETRS89-32N", 6.5, 47.5, 12, 54.5},
};

constexpr std::size_t kPoints = 500'000;

struct Points {
    std::vector<double> x, y;
};

// The random points of a workload, and the same points converted forward, for the inverse.
const std::pair<Points, Points>& pointsOf(const Workload& workload) {
    // The key is the workload's address, not its content, so workloads must outlive the cache, as
    // the constant tables do. A copy, such as kWorkloads[0] within kThreadWorkloads, gets points
    // of its own. Map entries stay in place when others are added, so the returned references
    // remain valid.
    static std::map<const Workload*, std::pair<Points, Points>> cache;
    auto [entry, isNew] = cache.try_emplace(&workload);
    if (!isNew) return entry->second;
    // The fixed seed gives each run the same points, which keeps timings comparable.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> longitude(workload.west, workload.east),
        latitude(workload.south, workload.north);
    Points& source = entry->second.first;
    Points& target = entry->second.second;
    const auto forward = transformationOf(workload.source, workload.target);
    for (std::size_t i = 0; i < kPoints; ++i) {
        double x = longitude(random), y = latitude(random);
        // Stored before the transform, which overwrites x and y in place.
        source.x.push_back(x);
        source.y.push_back(y);
        forward->transform(x, y);
        target.x.push_back(x);
        target.y.push_back(y);
    }
    return entry->second;
}

void run(benchmark::State& state, const HvCoordinateReferenceSystemTransformation& transformation,
         const Points& points) {
    std::size_t i = 0;
    for (auto _ : state) {
        // Works on copies, since the transform writes its result over its arguments and the points
        // are used again after the last one.
        double x = points.x[i], y = points.y[i];
        benchmark::DoNotOptimize(transformation.transform(x, y));
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        if (++i == kPoints) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void forward(benchmark::State& state, const Workload* workload) {
    startOver(false);
    // The temporary pointer lives until run returns, so the reference into it stays valid. The
    // load and the making of the points both end before the timing starts.
    run(state, *transformationOf(workload->source, workload->target), pointsOf(*workload).first);
}

void inverse(benchmark::State& state, const Workload* workload) {
    startOver(false);
    // Swaps the two systems and starts from the converted points, so the work leads back to the
    // area of the workload.
    run(state, *transformationOf(workload->target, workload->source), pointsOf(*workload).second);
}

// Two named systems on different datums, as the yardstick loads the British grid from WGS84.
void load(benchmark::State& state) {
    // The argument 0 chooses the small set and 10,000 the large one, to show what the number of
    // systems adds to a load.
    startOver(state.range(0) > 0);
    for (auto _ : state) benchmark::DoNotOptimize(transformationOf("LL84", "BRITISH-GRID"));
}

// What the threads share: a transformation of x and y.
using SharedTransform = std::function<HvResult(double& x, double& y)>;

// Holds its workload by value, and the function that decides what is loaded for it: a horizontal
// transformation or one with heights.
struct ThreadWorkload {
    const char* name;
    Workload points;
    SharedTransform (*load)(const Workload& points);
};

SharedTransform loadTransformation(const Workload& points) {
    HvCoordinateReferenceSystemTransformationPtr loaded = transformationOf(points.source, points.target);
    // Captures the smart pointer by value, so the transformation lives as long as a copy of the
    // function does.
    return [loaded](double& x, double& y) { return loaded->transform(x, y); };
}

SharedTransform loadCompoundTo(const Workload& points, const wchar_t* targetVertical) {
    HvCompoundCoordinateReferenceSystemTransformationPtr loaded;
    if (HvCompoundCoordinateReferenceSystemTransformation::load(HvString::fromUtf8(points.source), L"ELLIPSOID-M",
                                                                HvString::fromUtf8(points.target), targetVertical,
                                                                loaded) != eOk)
        throw std::runtime_error("cannot load the compound transformation");
    return [loaded](double& x, double& y) {
        // The height is local to the call, so threads do not share it. For depths, 100 m above the
        // ellipsoid is 70 m above the datum, a depth of -70 m or about -229.7 feet.
        double z = 100;
        return loaded->transform(x, y, z);
    };
}

// Ellipsoidal heights in metres into depths in feet below a datum 30 m above the ellipsoid.
SharedTransform loadCompound(const Workload& points) { return loadCompoundTo(points, L"NAVD88-DEPTH-FT"); }

// Ellipsoidal heights into heights above a geoid, interpolated in its grid at each point.
SharedTransform loadGeoid(const Workload& points) { return loadCompoundTo(points, L"BENCHGEOID-M"); }

const ThreadWorkload kThreadWorkloads[] = {
    {"threads-tm", kWorkloads[0], loadTransformation},
    {"threads-helmert", {"helmert", "LL84", "LLOSGB36", -5, 50, 1, 58}, loadTransformation},
    {"threads-ntv2", {"ntv2", "LLDHDN", "LLETRS89", 6.5, 47.5, 12, 54.5}, loadTransformation},
    {"threads-psterosl", {"psterosl", "LL84", "PSTEROSL-70N", -180, 60, 180, 88}, loadTransformation},
    {"threads-compound", kWorkloads[0], loadCompound},
    {"threads-vertical", kWorkloads[0], loadGeoid},
};

// One transformation that every thread shares, each thread starting at another point.
void threads(benchmark::State& state, const ThreadWorkload* workload) {
    // Static, so that all threads of a run see the same two objects; thread 0 alone writes them.
    static SharedTransform shared;
    static const Points* points = nullptr;
    if (state.thread_index() == 0) {
        startOver(false);
        shared = workload->load(workload->points);
        points = &pointsOf(workload->points).first;
    }
    // The starts lie 62,500 points apart, so with eight threads the last begins at 437,500. An
    // index below 8 keeps the start within the points.
    std::size_t i = kPoints / 8 * state.thread_index();
    // The library holds the threads at the start of the loop until all have arrived, so none reads
    // shared or points before thread 0 has set them. Reading either above this line would be a
    // race.
    for (auto _ : state) {
        double x = points->x[i], y = points->y[i];
        benchmark::DoNotOptimize(shared(x, y));
        benchmark::DoNotOptimize(x);
        if (++i == kPoints) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    // The threads also wait for each other at the end of the loop, so nobody is still calling the
    // function. Clearing it releases the transformation before a later startOver can unload the
    // module it came from.
    if (state.thread_index() == 0) shared = nullptr;
}

// Runs while static objects are initialised, before main, and only registers: the dictionaries
// wait for the first benchmark that runs. The pointers passed here stay valid because both tables
// have static storage.
const bool kRegistered = [] {
    for (const Workload& workload : kWorkloads) {
        benchmark::RegisterBenchmark((std::string(workload.name) + "/forward").c_str(), forward, &workload);
        benchmark::RegisterBenchmark((std::string(workload.name) + "/inverse").c_str(), inverse, &workload);
    }
    benchmark::RegisterBenchmark("load", load)->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);
    // The rate is taken from elapsed time, so that eight threads show a gain when they really run
    // side by side.
    for (const ThreadWorkload& workload : kThreadWorkloads)
        benchmark::RegisterBenchmark(workload.name, threads, &workload)->Threads(1)->Threads(8)->UseRealTime();
    return true;
}();

}  // namespace
