// NTv2 (Geodetic Survey Division of Canada, NTv2 Developer's Guide, 1995): a tree of regular grids in one file.
// The file counts longitudes positive west, and so does all of this reader.
#include <common/Ascii.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>

#include "grid/shift/GridFormats.h"
#include "grid/shift/IterativeShift.h"
#include "grid/shift/RectangleIndex.h"

namespace {

constexpr std::uint32_t kSearchAllSubGrids = 1;  // of the flags of the file object
constexpr std::size_t kNameSize = 8;
constexpr std::size_t kRecordSize = 16;
constexpr std::size_t kPaddedHeaderSize = 11 * kRecordSize;

// Arc-seconds.
struct Shift {
    float north, west;
};

struct NodeRecord {
    Shift shift, accuracy;
};
static_assert(sizeof(NodeRecord) == kRecordSize);

struct cs_Ntv2SubGrid_ {
    double east, south, west, north;  // degrees
    double columnsPerDegree, rowsPerDegree;
    double density;
    std::vector<std::int32_t> children = {};  // in the file's order
    RectangleIndex childIndex = {};           // over `children`
    std::int32_t chain = -1;                  // of the chain that it heads, if it does and has children

    RectangleIndex::Rectangle extent() const { return {east, south, west, north}; }
};

// The shifts of a sub-grid, which are read from the file when a point first needs them: a set-up reads the headers
// alone, and a national file's sub-grids that no point falls in are never read. Threads that share the file read them
// once between them.
struct DeferredShifts {
    std::once_flag once;
    NodeGrid<Shift> grid;                     // each row from east to west; the counts are known from the start
    std::uint64_t offset = 0;                 // of the first node record
    std::optional<GridFailure> failure = {};  // why they could not be read, posted at each use
};

// In pieces, since half of each record is of no use and a national file has hundreds of megabytes.
std::vector<Shift> readShifts(const InputFile& file, std::uint64_t offset, std::size_t count) {
    constexpr std::size_t kPiece = 4096;
    std::vector<Shift> shifts;
    shifts.reserve(count);
    for (std::size_t done = 0; done < count; done += kPiece) {
        const auto piece = file.readArray<NodeRecord>(offset + done * kRecordSize, std::min(kPiece, count - done));
        for (const NodeRecord& record : piece) shifts.push_back(record.shift);
    }
    return shifts;
}

// A chain of sub-grids down the tree, each the child with the most descendants of the one before. The walk follows it
// as long as each link holds the point and no child before that link does, so a deep tree costs a point the log of its
// depth for each chain that the walk enters; and since every other child has at most half the descendants of its
// parent, the walk enters a chain for each halving at most.
struct ChildChain {
    std::vector<std::int32_t> grids;              // from its head down
    std::vector<RectangleIndex::Rectangle> held;  // the k-th, what the first k + 1 links below the head all hold
    RectangleIndex earlier = {};                  // the children before each link, link by link
    std::vector<std::uint32_t> earlierLink;       // which link each of them stands before

    // The position in `grids` where the walk leaves the chain.
    std::size_t lastReached(double lambda, double phi) const {
        const auto holds = [&](const RectangleIndex::Rectangle& r) {
            return RectangleIndex::holds(r, lambda, phi, RectangleIndex::MaximumEdges::Left);
        };
        std::size_t reached = static_cast<std::size_t>(std::ranges::partition_point(held, holds) - held.begin());
        const std::size_t before = earlier.firstHolding(lambda, phi);
        if (before != RectangleIndex::kNone) reached = std::min<std::size_t>(reached, earlierLink[before]);
        return reached;
    }
};

// The first of the grids, in the order given, that holds a point. A root holds the points on all its edges; a child
// leaves its north and west edges to its neighbours or its parent.
RectangleIndex indexOf(const std::vector<cs_Ntv2SubGrid_>& subGrids, const std::vector<std::int32_t>& order,
                       RectangleIndex::MaximumEdges maximumEdges) {
    std::vector<RectangleIndex::Rectangle> extents;
    extents.reserve(order.size());
    for (const std::int32_t i : order) extents.push_back(subGrids[i].extent());
    return RectangleIndex(extents, maximumEdges);
}

class Ntv2Reader {
public:
    struct Names {
        std::string own, parent;  // in upper case
    };

    explicit Ntv2Reader(const std::string& path) : m_file(path) {
        const std::string header = m_file.readBytes(0, kPaddedHeaderSize);
        requireValid(header.starts_with("NUM_OREC"));
        m_padding = header.substr(kRecordSize, 2) == "NU" ? 4 : 0;
        const std::size_t integerRecord = kNameSize + sizeof(std::int32_t) + m_padding;
        requireValid(header.substr(integerRecord, 2) == "NU");
        m_subGridCount = numberAt<std::int32_t>(header, 2 * integerRecord + kNameSize);
        m_position = 3 * integerRecord + 8 * kRecordSize;
        // Each sub-grid has a header at least, so the count is bounded by the file before anything is read for it.
        requireValid(m_subGridCount >= 0 &&
                     static_cast<std::uint64_t>(m_subGridCount) <= (m_file.size() - m_position) / subGridHeaderSize());
    }

    std::int32_t subGridCount() const { return m_subGridCount; }

    FileIdentity identity() const { return m_file.identity(); }

    cs_Ntv2SubGrid_ readSubGrid(Names& names, double densityOverride, DeferredShifts& shifts) {
        const std::string header = m_file.readBytes(m_position, subGridHeaderSize());
        m_position += header.size();
        requireValid(header.starts_with("SUB_NAME"));
        names = {nameAt(header, kName), nameAt(header, kParent)};

        const auto seconds = [&](Record record) { return numberAt<double>(header, valueOffset(record)); };
        const auto degrees = [&](Record record) { return seconds(record) / 3600; };
        const double finerStep = std::min(degrees(kLongitudeStep), degrees(kLatitudeStep));
        cs_Ntv2SubGrid_ grid{degrees(kEast),
                             degrees(kSouth),
                             degrees(kWest),
                             degrees(kNorth),
                             3600 / seconds(kLongitudeStep),
                             3600 / seconds(kLatitudeStep),
                             densityOverride != 0 ? densityOverride : finerStep};
        shifts.grid.columns = nodeCount(grid.west - grid.east, grid.columnsPerDegree);
        shifts.grid.rows = nodeCount(grid.north - grid.south, grid.rowsPerDegree);
        shifts.offset = m_position;
        skipNodes(shifts.grid, numberAt<std::int32_t>(header, valueOffset(kNodeCount)));
        return grid;
    }

private:
    enum Record { kName, kParent, kSouth = 4, kNorth, kEast, kWest, kLatitudeStep, kLongitudeStep, kNodeCount };

    std::size_t subGridHeaderSize() const { return kPaddedHeaderSize - 4 + m_padding; }

    static std::size_t valueOffset(Record record) { return record * kRecordSize + kNameSize; }

    static std::string nameAt(const std::string& header, Record record) {
        std::string name = header.substr(valueOffset(record), kNameSize);
        name.resize(std::min(name.find('\0'), name.size()));
        std::ranges::transform(name, name.begin(), common::toUpper<char>);
        return name;
    }

    static std::int32_t nodeCount(double span, double stepsPerDegree) {
        const double count = span * stepsPerDegree + 1.01;
        requireValid(stepsPerDegree > 0 && count >= 1 && count < std::numeric_limits<std::int32_t>::max());
        return static_cast<std::int32_t>(count);
    }

    // The nodes that the grid's counts ask for must lie in the file, so that reading them later cannot run past its
    // end.
    void skipNodes(const NodeGrid<Shift>& grid, std::int32_t storedCount) {
        const std::size_t count = grid.indexOf(0, grid.rows), stored = static_cast<std::size_t>(storedCount);
        requireValid(storedCount >= 0 && count <= stored && stored <= (m_file.size() - m_position) / kRecordSize);
        m_position += stored * kRecordSize;
    }

    InputFile m_file;
    std::uint64_t m_position;
    std::size_t m_padding;  // after each integer of a header
    std::int32_t m_subGridCount;
};

class cs_Ntv2File_ final : public IterativeShift<cs_Ntv2File_> {
public:
    explicit cs_Ntv2File_(const cs_GridFileObject_& file) : IterativeShift(file.limits), m_path(file.path) {
        Ntv2Reader reader(file.path);
        m_identity = reader.identity();
        m_shifts = std::make_unique<DeferredShifts[]>(static_cast<std::size_t>(reader.subGridCount()));
        std::vector<Ntv2Reader::Names> names;
        for (std::int32_t i = 0; i < reader.subGridCount(); ++i) {
            m_subGrids.push_back(reader.readSubGrid(names.emplace_back(), file.densityOverride, m_shifts[i]));
        }
        linkTree(names);
        m_searchAll = (file.flags & kSearchAllSubGrids) || rootsOverlap();
        m_searchAll ? indexByDensity() : indexTree();
    }

    double density(const double ll[3], Direction) const override {
        const cs_Ntv2SubGrid_* grid = CS_ntv2FindSubGrid(-ll[0], ll[1]);
        return grid ? grid->density : 0;
    }

    int forward2D(double out[3], const double in[3]) const override {
        const double lambda = -in[0], phi = in[1];
        const cs_Ntv2SubGrid_* grid = CS_ntv2FindSubGrid(lambda, phi);
        if (!grid) return keepPoint(out, in, kGridOutside);
        const NodeGrid<Shift>* shifts = shiftsOf(*grid);
        if (!shifts) return keepPoint(out, in, kGridFailed);
        const auto cell =
            shifts->cellAt((lambda - grid->east) * grid->columnsPerDegree, (phi - grid->south) * grid->rowsPerDegree);
        return shiftPoint(out, in, CS_gridCellEval(cell, &Shift::west) * -kDegreesPerArcSecond,
                          CS_gridCellEval(cell, &Shift::north) * kDegreesPerArcSecond);
    }

private:
    // Null, with the error posted, when they cannot be read; a file that has changed since it was opened, or while its
    // shifts were read, is taken for corrupt, since its headers are no longer those that were read.
    const NodeGrid<Shift>* shiftsOf(const cs_Ntv2SubGrid_& grid) const {
        DeferredShifts& shifts = m_shifts[static_cast<std::size_t>(&grid - m_subGrids.data())];
        std::call_once(shifts.once, [&] {
            try {
                const InputFile file(m_path);
                if (file.identity() != m_identity) throw GridFailure{Error::CorruptFile};
                std::vector<Shift> nodes = readShifts(file, shifts.offset, shifts.grid.indexOf(0, shifts.grid.rows));
                if (file.currentIdentity() != m_identity) throw GridFailure{Error::CorruptFile};
                shifts.grid.nodes = std::move(nodes);
            } catch (const GridFailure& failure) {
                shifts.failure = failure;
            } catch (const std::bad_alloc&) {
                shifts.failure = GridFailure{Error::NoMemory};
            }
        });
        if (!shifts.failure) return &shifts.grid;
        shifts.failure->post(m_path);
        return nullptr;
    }

    // A sub-grid has one parent, so those that name each other in a circle are never reached from a root.
    void linkTree(const std::vector<Ntv2Reader::Names>& names) {
        std::map<std::string_view, std::int32_t> lastNamed;
        for (std::int32_t i = 0; i < std::ssize(names); ++i) lastNamed[names[i].own] = i;
        lastNamed.erase("NONE    ");
        for (std::int32_t i = 0; i < std::ssize(names); ++i) {
            const auto parent = lastNamed.find(names[i].parent);
            (parent == lastNamed.end() ? m_roots : m_subGrids[parent->second].children).push_back(i);
        }
    }

    // Whether the south-east or the north-west corner of a root lies strictly inside another root. A sweep from east
    // to west over the roots' spans, which keeps count of the open latitude spans of the roots that are open at each
    // longitude, so that many roots set up in n log n.
    bool rootsOverlap() const {
        std::vector<double> latitudes;
        for (const std::int32_t i : m_roots)
            latitudes.insert(latitudes.end(), {m_subGrids[i].south, m_subGrids[i].north});
        std::ranges::sort(latitudes);
        latitudes.erase(std::unique(latitudes.begin(), latitudes.end()), latitudes.end());
        const auto rank = [&](double phi) {
            return static_cast<std::size_t>(std::ranges::lower_bound(latitudes, phi) - latitudes.begin());
        };

        // At one longitude, the roots that end there close before its corners are looked up, and those that begin
        // there open after.
        enum Kind { kClose, kCorner, kOpen };
        struct Event {
            double lambda;
            Kind kind;
            std::size_t from, to;  // the ranks that a root covers, or the rank of a corner
        };
        std::vector<Event> events;
        for (const std::int32_t i : m_roots) {
            const cs_Ntv2SubGrid_& grid = m_subGrids[i];
            events.push_back({grid.east, kCorner, rank(grid.south), 0});
            events.push_back({grid.west, kCorner, rank(grid.north), 0});
            const std::size_t from = rank(grid.south) + 1, to = rank(grid.north);
            if (grid.east < grid.west && from < to) {
                events.push_back({grid.east, kOpen, from, to});
                events.push_back({grid.west, kClose, from, to});
            }
        }
        std::ranges::sort(events, [](const Event& a, const Event& b) {
            return a.lambda < b.lambda || (a.lambda == b.lambda && a.kind < b.kind);
        });

        // How many open spans cover each rank, as prefix sums of a Fenwick tree over the ranks.
        std::vector<int> tree(latitudes.size() + 1, 0);
        const auto add = [&](std::size_t position, int amount) {
            for (++position; position < tree.size(); position += position & (~position + 1)) tree[position] += amount;
        };
        const auto coverAt = [&](std::size_t position) {
            int sum = 0;
            for (++position; position > 0; position -= position & (~position + 1)) sum += tree[position];
            return sum;
        };
        for (const Event& event : events) {
            if (event.kind == kCorner) {
                if (coverAt(event.from) > 0) return true;
            } else {
                const int amount = event.kind == kOpen ? 1 : -1;
                add(event.from, amount);
                add(event.to, -amount);
            }
        }
        return false;
    }

    void indexTree() {
        m_rootIndex = indexOf(m_subGrids, m_roots, RectangleIndex::MaximumEdges::Held);
        for (cs_Ntv2SubGrid_& grid : m_subGrids) {
            if (!grid.children.empty())
                grid.childIndex = indexOf(m_subGrids, grid.children, RectangleIndex::MaximumEdges::Left);
        }
        chainChildren();
    }

    // Sub-grids that name each other in a circle are never reached, and are left out; so are chains of one link.
    void chainChildren() {
        std::vector<std::int32_t> reached(m_roots.rbegin(), m_roots.rend()), order;  // parents before children
        while (!reached.empty()) {
            order.push_back(reached.back());
            reached.pop_back();
            const auto& children = m_subGrids[order.back()].children;
            reached.insert(reached.end(), children.rbegin(), children.rend());
        }
        std::vector<std::int64_t> descendants(m_subGrids.size(), 0);
        std::vector<std::int32_t> heaviest(m_subGrids.size(), -1);
        std::vector<bool> inChain(m_subGrids.size(), false);
        for (auto g = order.rbegin(); g != order.rend(); ++g) {
            for (const std::int32_t child : m_subGrids[*g].children) {
                descendants[*g] += descendants[child] + 1;
                if (heaviest[*g] < 0 || descendants[child] > descendants[heaviest[*g]]) heaviest[*g] = child;
            }
            if (heaviest[*g] >= 0) inChain[heaviest[*g]] = true;
        }
        for (const std::int32_t head : order) {
            if (inChain[head] || heaviest[head] < 0) continue;
            ChildChain chain{{head}, {}, {}, {}};
            std::vector<RectangleIndex::Rectangle> earlier;
            for (std::int32_t link = head; heaviest[link] >= 0; link = heaviest[link]) {
                for (const std::int32_t child : m_subGrids[link].children) {
                    if (child == heaviest[link]) break;
                    earlier.push_back(m_subGrids[child].extent());
                    chain.earlierLink.push_back(static_cast<std::uint32_t>(chain.grids.size() - 1));
                }
                const RectangleIndex::Rectangle next = m_subGrids[heaviest[link]].extent();
                chain.held.push_back(chain.held.empty()
                                         ? next
                                         : RectangleIndex::Rectangle{std::max(chain.held.back().minX, next.minX),
                                                                     std::max(chain.held.back().minY, next.minY),
                                                                     std::min(chain.held.back().maxX, next.maxX),
                                                                     std::min(chain.held.back().maxY, next.maxY)});
                chain.grids.push_back(heaviest[link]);
            }
            chain.earlier = RectangleIndex(earlier, RectangleIndex::MaximumEdges::Left);
            m_subGrids[head].chain = static_cast<std::int32_t>(m_chains.size());
            m_chains.push_back(std::move(chain));
        }
    }

    // The finest grid that holds a point is the first that holds it in the order of density, the file's order among
    // equal densities.
    void indexByDensity() {
        m_byDensity.resize(m_subGrids.size());
        std::iota(m_byDensity.begin(), m_byDensity.end(), 0);
        std::ranges::stable_sort(m_byDensity, {}, [&](std::int32_t i) { return m_subGrids[i].density; });
        m_densityIndex = indexOf(m_subGrids, m_byDensity, RectangleIndex::MaximumEdges::Held);
    }

    const cs_Ntv2SubGrid_* CS_ntv2FindSubGrid(double lambda, double phi) const {
        if (m_searchAll) return pick(m_byDensity, m_densityIndex, lambda, phi);
        // The first child that serves the point takes over, down to one that has no such child. Where the walk leaves a
        // chain, the child that takes over heads a chain of its own.
        for (const cs_Ntv2SubGrid_* grid = pick(m_roots, m_rootIndex, lambda, phi); grid;) {
            if (grid->chain >= 0) {
                const ChildChain& chain = m_chains[static_cast<std::size_t>(grid->chain)];
                grid = &m_subGrids[chain.grids[chain.lastReached(lambda, phi)]];
            }
            const cs_Ntv2SubGrid_* child = pick(grid->children, grid->childIndex, lambda, phi);
            if (!child) return grid;
            grid = child;
        }
        return nullptr;
    }

    const cs_Ntv2SubGrid_* pick(const std::vector<std::int32_t>& order, const RectangleIndex& index, double lambda,
                                double phi) const {
        const std::size_t found = index.firstHolding(lambda, phi);
        return found == RectangleIndex::kNone ? nullptr : &m_subGrids[order[found]];
    }

    std::string m_path;
    FileIdentity m_identity;
    std::vector<cs_Ntv2SubGrid_> m_subGrids;  // never resized once read, so that their places name their shifts
    std::unique_ptr<DeferredShifts[]> m_shifts;
    std::vector<std::int32_t> m_roots;
    bool m_searchAll;
    RectangleIndex m_rootIndex;
    std::vector<ChildChain> m_chains;
    std::vector<std::int32_t> m_byDensity;  // when all sub-grids are searched
    RectangleIndex m_densityIndex;
};

}  // namespace

int CS_gridNtv2Init(cs_GridFileObject_& file) {
    return initGridFile(file, [&] { return std::make_unique<cs_Ntv2File_>(file); });
}

void CS_gridNtv2Check(const std::string& path, ErrorList& errors) {
    checkSignature(errors, path, kRecordSize, "NUM_OREC");
}
