// The shift by the first of a list of grid files that covers the point, else by a fallback transformation.
#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>

#include "datum/methods/Formula.h"
#include "datum/methods/GridEntries.h"

namespace {

// Tries an ordered list of grid files and then an optional substitute transformation, so a point
// ends up shifted by a file, shifted by the substitute, or handed back unchanged. The check
// functions work on a definition before set-up, which relies on them for a known format and a
// usable direction letter. Set-up opens the files in list order and pairs them with their
// directions. From then on the four shifting methods all pass through one template, which picks
// the file and falls through to the substitute.
struct ListedGrid {
    std::unique_ptr<const GridShift> shift;
    Direction direction;
};

class GridInterpolation final : public GxSlots {
public:
    GridInterpolation(std::vector<ListedGrid> grids, GxObjectPtr fallback)
        : m_grids(std::move(grids)), m_fallback(std::move(fallback)) {}

    int forward2D(double out[3], const double in[3]) const override { return run<Direction::Forward, false>(out, in); }
    int forward3D(double out[3], const double in[3]) const override { return run<Direction::Forward, true>(out, in); }
    int inverse2D(double out[3], const double in[3]) const override { return run<Direction::Inverse, false>(out, in); }
    int inverse3D(double out[3], const double in[3]) const override { return run<Direction::Inverse, true>(out, in); }
    bool covers(const double ll[3]) const override { return CS_gridFileChoose(ll, Direction::Forward) != nullptr; }
    bool isNull() const override { return m_grids.empty(); }

private:
    // The point holds source coordinates for the forward direction, target coordinates for the inverse.
    const ListedGrid* CS_gridFileChoose(const double ll[3], Direction way) const {
        // List order is priority: where two files overlap, the earlier one wins, so reordering the
        // entries changes results. A density of zero means that the file does not cover the point.
        for (const ListedGrid& grid : m_grids) {
            if (grid.shift->density(ll, way) != 0) return &grid;
        }
        return nullptr;
    }

    template <Direction way, bool is3D>
    int run(double out[3], const double in[3]) const {
        const Point3 point = pointAt(in);  // a file may move a point that it does not cover
        if (const ListedGrid* grid = CS_gridFileChoose(in, way)) {
            const GridShift& file = *grid->shift;
            // A file listed as 'I' runs against the transformation: going forward, way differs
            // from its direction and the file's inverse is called, while going inverse the two
            // agree and its forward is called.
            const int status = grid->direction == way ? (is3D ? file.forward3D(out, in) : file.forward2D(out, in))
                                                      : (is3D ? file.inverse3D(out, in) : file.inverse2D(out, in));
            // A status above kGridOk leads on to the fallback, not to the later files in the list.
            if (status <= kGridOk) return status;
        }
        if (m_fallback) {
            const auto fallBack = way == Direction::Forward ? CS_gxObjectForward2D : CS_gxObjectInverse2D;
            // The saved point is used because the file's attempt has already written to out, which
            // spoils in as well if the caller passed one array for both. The 2D functions serve
            // the 3D calls too.
            const int status = fallBack(*m_fallback, out, point.data());
            // Even a plain success of the fallback is reported as kShiftedByFallback, so that the
            // caller can tell it from a shift by a file.
            if (status == kShifted || status == kShiftedByFallback) return kShiftedByFallback;
        }
        return givePoint(out, point, kNotShifted);
    }

    std::vector<ListedGrid> m_grids;
    GxObjectPtr m_fallback;
};

// Only these kinds may stand in for the files. A grid method is refused because it could name a
// fallback of its own and so lead round in a circle.
bool maySubstitute(MethodKind kind) {
    return kind == MethodKind::Standalone || kind == MethodKind::Analytical || kind == MethodKind::Regression;
}

// The check has asked the index, but another process may have changed the definition since: a fallback that falls back
// on itself would never be set up.
GxObjectPtr createFallback(std::string_view name) {
    const Owned<cs_GeodeticTransform_> definition = CS_gxDictGet(name);
    if (!definition || !maySubstitute(kindOf(definition->method))) return nullptr;
    return CS_gxObjectCreate(*definition, Direction::Forward);
}

}  // namespace

GxSlotsPtr CS_gxGridInterpSetUp(const cs_GeodeticTransformObject_& object) {
    const GridBlock& block = object.definition.block.grid;
    std::vector<ListedGrid> grids;
    for (const GridFileEntry& entry : gridEntries(block)) {
        cs_GridFileObject_ file{pathOf(entry), limitsOf(object.definition)};
        // The format is dereferenced untested, which relies on the check having found it. One file
        // that fails to open abandons the whole set-up, and the grids already in the list are
        // released with it.
        if (findGridFormat(entry.format)->init(file) != 0) return nullptr;
        grids.push_back({std::move(file.shift), directionOf(entry)});
    }
    const std::string_view fallbackName = textOf(block.fallback);
    GxObjectPtr fallback = fallbackName.empty() ? nullptr : createFallback(fallbackName);
    // No name means that no fallback is wanted, which is fine. A name that yields no object is an
    // error.
    if (!fallback && !fallbackName.empty()) return fail(Error::CatalogFallbackMissing, fallbackName);
    return std::make_unique<GridInterpolation>(std::move(grids), std::move(fallback));
}

void CS_gxGridInterpCheck(const cs_GeodeticTransform_& definition, ErrorList& errors) {
    CS_gxGridInterpCheckNaming(definition, errors, nullptr);
}

void CS_gxGridInterpCheckNaming(const cs_GeodeticTransform_& definition, ErrorList& errors, std::string* firstFile) {
    const GridBlock& block = definition.block.grid;
    for (const GridFileEntry& entry : gridEntries(block)) {
        const cs_GridFormatRow_* format = findGridFormat(entry.format);
        // Taken before the file's own check, so that firstFile is set only by the file that turns
        // an empty error list into a filled one.
        const bool hadErrors = !errors.empty();
        if (errors.require(format != nullptr, Error::GridFileDirection)) {
            std::string path = pathOf(entry);
            format->check(path, errors);
            if (firstFile && !hadErrors && !errors.empty()) *firstFile = std::move(path);
        }
        errors.require(directionOf(entry) != Direction::None, Error::GridFileDirection);
    }
    if (*block.fallback) {
        const cs_GxIndexEntry_* fallback = CS_gxIndexEntry(CS_gxIndexFindName(textOf(block.fallback)));
        // The result of require guards the next line, which dereferences the entry.
        if (errors.require(fallback != nullptr, Error::FallbackMissing))
            errors.require(maySubstitute(kindOf(fallback->method)), Error::FallbackMethod);
    }
    checkIterationLimits(definition, errors);
}
