/*
 * Implements the vertical methods, offset, inclined plane and geoid grids, and lists them in a
 * table that pairs each set-up with its check. A set-up turns a definition into an object with
 * forward and inverse conversions, or returns null when it fails. The objects do not change after
 * construction, and a conversion changes only the height.
 */
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/NameLists.h>
#include <terravex/support/Angles.h>
#include <terravex/vertical/VerticalTransformation.h>

#include "datum/methods/GridEntries.h"
#include "datum/methods/Methods.h"
#include "grid/VerticalGridFile.h"

namespace {

using VxSlotsPtr = std::unique_ptr<const VxSlots>;

// A constant offset, or an inclined plane through an evaluation point (IOGP Guidance Note 7-2).
class HeightOffset final : public VxSlots {
public:
    explicit HeightOffset(double offset) : m_offset(offset) {}

    // The slopes are angles in arc seconds, turned into metres per degree with the radii of
    // curvature at the evaluation point: rho0 along the meridian, nu0 across it. A latitude slope
    // of 1 second with rho0 = 6370000 m gives about 0.539 m per degree.
    HeightOffset(const VerticalOffsetBlock& block, const cs_DatumSetup_& datum)
        : m_offset(block.offset), m_longitude(block.longitude), m_latitude(block.latitude) {
        const double w2 = 1 - datum.e2() * square(std::sin(block.latitude * kDegree));
        const double nu0 = datum.equatorialRadius / std::sqrt(w2), rho0 = nu0 * (1 - datum.e2()) / w2;
        m_riseNorth = block.latitudeSlope * kArcSecond * rho0 * kDegree;
        m_riseEast = block.longitudeSlope * kArcSecond * nu0 * kDegree;
    }

    int forward(const double in[3], double& height) const override { return add(1, in, height); }
    int inverse(const double in[3], double& height) const override { return add(-1, in, height); }
    // With a negligible offset, any slope still counts, because height then changes away from the
    // evaluation point.
    bool isNull() const override { return isNegligible(m_offset) && isLevel(); }

private:
    bool isLevel() const { return m_riseNorth == 0 && m_riseEast == 0; }

    double riseAt(const double ll[2]) const {
        return m_riseNorth * (ll[1] - m_latitude) +
               m_riseEast * CS_normalizeDeg180(ll[0] - m_longitude) * std::cos(ll[1] * kDegree);
    }

    int add(double sign, const double in[3], double& height) const {
        // `height` may be in[2] itself, so it is written only once the whole sum is known. The
        // rise depends on position alone, which the conversion does not change, so the inverse
        // subtracts the same amount: 100 with an offset of 0.5 gives 100.5 and back.
        height = in[2] + sign * (isLevel() ? m_offset : m_offset + riseAt(in));
        return kShifted;
    }

    double m_offset;
    double m_longitude = 0, m_latitude = 0;
    double m_riseNorth = 0, m_riseEast = 0;  // metres per degree
};

// `direction` tells which way the file is used when the whole transformation runs forward.
struct ListedGeoid {
    std::unique_ptr<const Geoid> geoid;
    Direction direction;
};

// By the first of a list of geoid files that covers the point.
class GeoidInterpolation final : public VxSlots {
public:
    explicit GeoidInterpolation(std::vector<ListedGeoid> files) : m_files(std::move(files)) {}

    int forward(const double in[3], double& height) const override { return run(Direction::Forward, in, height); }
    int inverse(const double in[3], double& height) const override { return run(Direction::Inverse, in, height); }
    bool covers(const double ll[3]) const override { return choose(ll) != m_files.end(); }
    bool isNull() const override { return m_files.empty(); }

private:
    std::vector<ListedGeoid>::const_iterator choose(const double ll[3]) const {
        // A density of zero means that the file does not cover the point. The order of the list is
        // the order of preference, even where a later file is denser.
        return std::ranges::find_if(m_files, [ll](const ListedGeoid& file) { return file.geoid->density(ll) != 0; });
    }

    int run(Direction way, const double in[3], double& height) const {
        const auto file = choose(in);
        // `height` is not written when no file covers the point.
        if (file == m_files.end()) return kNotShifted;
        // Two reversals cancel: a file listed as Inverse runs forward when the transformation runs
        // inverse.
        return file->direction == way ? file->geoid->forward(in, height) : file->geoid->inverse(in, height);
    }

    std::vector<ListedGeoid> m_files;
};

const VerticalGridFormatRow* formatOf(const GridFileEntry& entry) {
    return findVerticalGridFormat(static_cast<VerticalGridFormat>(entry.format));
}

VxSlotsPtr setUpNoOffset(const cs_VerticalTransform_&) { return std::make_unique<HeightOffset>(0); }

VxSlotsPtr setUpOffset(const cs_VerticalTransform_& definition) {
    return std::make_unique<HeightOffset>(definition.block.vertical.offset);
}

VxSlotsPtr setUpSlope(const cs_VerticalTransform_& definition) {
    // The datum is needed only while the plane is computed, so it can be released on return.
    const Owned<cs_DatumSetup_> datum = CS_datumSetupByName(textOf(definition.interpolationDatum));
    return datum ? std::make_unique<HeightOffset>(definition.block.vertical, *datum) : nullptr;
}

VxSlotsPtr setUpGeoids(const cs_VerticalTransform_& definition) {
    std::vector<ListedGeoid> files;
    for (const GridFileEntry& entry : gridEntries(definition.block.grid)) {
        cs_VGridFileObject_ file{pathOf(entry)};
        // One file that can't be read fails the whole set-up, since skipping it would quietly
        // change which file answers for a point.
        if (formatOf(entry)->init(file) != 0) return nullptr;
        // The geoid is moved out because `file` ends with each turn of the loop.
        files.push_back({std::move(file.geoid), directionOf(entry)});
    }
    return std::make_unique<GeoidInterpolation>(std::move(files));
}

void acceptAny(const cs_VerticalTransform_&, ErrorList&) {}

void checkSlope(const cs_VerticalTransform_& definition, ErrorList& errors) {
    // Only a positive answer counts as known. The set-up needs this datum's ellipsoid to compute
    // the radii.
    errors.require(CS_dtNameKnown(textOf(definition.interpolationDatum)) > 0, Error::VxInterpolationDatum);
}

void checkGeoids(const cs_VerticalTransform_& definition, ErrorList& errors) {
    for (const GridFileEntry& entry : gridEntries(definition.block.grid)) {
        const VerticalGridFormatRow* format = formatOf(entry);
        // An unknown format has no row whose check could be called; the direction is still tested,
        // so both errors can be reported together.
        if (errors.require(format != nullptr, Error::VxGridFormat)) format->check(pathOf(entry), errors);
        errors.require(directionOf(entry) != Direction::None, Error::VxDirection);
    }
}

// Set-up and check must fit the same part of the definition: the offsets read block.vertical, the
// grids block.grid. The null method is a HeightOffset of zero and needs no class of its own.
constexpr cs_VxMethodRow_ kMethods[] = {
    {"NULL", setUpNoOffset, acceptAny, VxMethod::Null, true, 0,
     "Null Transformation, produces no change in coordinates"},
    {"VRTOFS", setUpOffset, acceptAny, VxMethod::Offset, true, 9616, "Vertical Offset Transformation"},
    {"VRTOFSSLP", setUpSlope, checkSlope, VxMethod::OffsetAndSlope, true, 1046,
     "Vertical Offset and Slope Transformation"},
    // The geoid files are read at the set-up and never change after it.
    {"GRID_INTERP", setUpGeoids, checkGeoids, VxMethod::GridInterpolation, true, 0, "Vertical Grid File Interpolation"},
};

}  // namespace

std::span<const cs_VxMethodRow_> VxMethodTable() { return kMethods; }
