// Runs the input as a scene: a camera, line weights and primitives of every kind, far off, huge or not numbers at all,
// drawn through the conveyor by a device whose two views keep to the left half. Nothing may reach the right half, nor
// the padding of a row.
#include <db/HvDbEntity.h>
#include <gi/HvGiMemoryImage.h>
#include <root/HvRxDynamicLinker.h>
#include <root/HvVariant.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "ByteInput.h"
#include "device/ExBitmapDevice.h"

namespace {

class Input : public ByteInput {
public:
    using ByteInput::ByteInput;

    // Mostly near the picture, where the cases are.
    double coordinate() {
        // Case 0 can be any double, also infinite or not a number, and case 1 reaches about two
        // million million. Case 2 stays within 512 of zero in steps of 1/64, and the other five
        // values give -64 to 63.5 in halves.
        switch (below(8)) {
            case 0: return take<double>();
            case 1: return take<std::int32_t>() * 1e3;
            case 2: return take<std::int16_t>() / 64.0;
            default: return take<std::int8_t>() / 2.0;
        }
    }

    HvGePoint3d point() {
        // Separate declarators fix that x is read before y. Three points in four stay at z = 0, so
        // that flat shapes are common.
        const double x = coordinate(), y = coordinate();
        return {x, y, below(4) == 0 ? coordinate() : 0};
    }

    HvArray<HvGePoint3d> points(int most) {
        HvArray<HvGePoint3d> list;
        // The bound itself is excluded: a most of 6 gives none to five points.
        for (int count = below(most); count > 0; --count) list.append(point());
        return list;
    }

    HvCmEntityColor color() { return {take<std::uint8_t>(), take<std::uint8_t>(), take<std::uint8_t>()}; }

    // Initializers in braces are evaluated in order, so the same bytes always give the same
    // traits. One line weight in three is any 32-bit number, negative ones included; the rest are
    // 0 to 199.
    HvDbEntity::Traits traits() {
        return {.trueColor = color(),
                .alpha = below(3) == 0 ? take<std::uint8_t>() : kHvOpaque,
                .lineWeight = below(3) == 0 ? take<std::int32_t>() : below(200),
                .fillType = below(2) == 0 ? kHvGiFillAlways : kHvGiFillNever};
    }
};

// A star of many corners on a slanted plane, bent or not, and at times with a smaller one for a hole: a face that the
// hidden-line remover takes whole where it is flat.
HvDbEntityPtr starOf(Input& input, const HvDbEntity::Traits& traits) {
    const HvGePoint3d centre = input.point();
    const double outer = input.coordinate(), inner = input.coordinate(), slant = input.coordinate() / 8;
    // Three stars in four get no bend and so stay on one plane.
    const double bend = input.below(4) == 0 ? input.coordinate() / 1e3 : 0;
    const int corners = 64 + input.below(200), loops = 1 + input.below(2);
    HvArray<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces;
    for (int loop = 0; loop < loops; ++loop) {
        // A negative count marks the loop as a hole in the face before it.
        faces.push_back(loop == 0 ? corners : -corners);
        for (int i = 0; i < corners; ++i) {
            // The hole runs the other way round from the outline.
            const double angle = (loop == 0 ? 2 : -2) * M_PI * i / corners;
            // Corners alternate between the two radii, which makes the points of the star. The
            // second loop is half as large: radii of 20 and 8 become 10 and 4.
            const double radius = (i % 2 == 0 ? outer : inner) / (1 + loop);
            const double x = radius * std::cos(angle), y = radius * std::sin(angle);
            // Must come before the append, while the size is still the index of the vertex about
            // to be added.
            faces.push_back(std::int32_t(vertices.size()));
            // The slant term is linear in x and keeps the face flat; the squared term bends it.
            vertices.append({centre.x + x, centre.y + y, centre.z + slant * x + bend * x * x});
        }
    }
    return HvDbEntity::shell({.vertices = {vertices.data(), vertices.size()}, .faceList = faces}, traits);
}

// Triangles, or one face whose loops after the first are holes; or a star of many corners.
HvDbEntityPtr shellOf(Input& input, const HvDbEntity::Traits& traits) {
    if (input.below(8) == 0) return starOf(input, traits);
    const HvArray<HvGePoint3d> vertices = input.points(8);
    std::vector<std::int32_t> faces;
    std::vector<HvCmEntityColor> colors;
    // Adding 2 to the index, not subtracting it from the unsigned size, keeps the test right for
    // fewer than two vertices. Of seven vertices, two triangles use the first six and the last
    // stays unused.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        faces.insert(faces.end(), {3, std::int32_t(i), std::int32_t(i + 1), std::int32_t(i + 2)});
    }
    const bool isShaded = input.below(2) != 0;
    // Either one colour for each vertex or an empty list for none.
    for (std::size_t i = 0; isShaded && i < vertices.size(); ++i) colors.push_back(input.color());
    // Replaces the triangles by one face with holes. It needs a vertex, because the indices below
    // are taken modulo their number.
    if (!vertices.empty() && input.below(2) == 0) {
        faces.clear();
        // Cuts the vertices into loops of one to five corners, the last limited to what is left.
        // Seven vertices with draws of 4 and 5 give counts of 4 and -3. As a count is at least 1,
        // the loop ends.
        for (std::int32_t first = 0, count = 0; first < std::int32_t(vertices.size()); first += count) {
            count = std::min(1 + input.below(5), std::int32_t(vertices.size()) - first);
            faces.push_back(first == 0 ? count : -count);
            // A corner is either the next vertex of its own loop or one picked from the whole
            // list, so loops may repeat corners or touch each other. The index stays within the
            // list in both cases.
            for (std::int32_t i = 0; i < count; ++i)
                faces.push_back(input.below(2) == 0 ? first + i : input.below(8) % std::int32_t(vertices.size()));
        }
    }
    return HvDbEntity::shell(
        {.vertices = {vertices.data(), vertices.size()}, .faceList = faces, .vertexData = {.trueColors = colors}},
        traits);
}

// Images are 0 to 4 pixels a side, empty ones included. The palette has two colours, while pixels
// of 4 or 8 bits can hold higher indices, and the transparent colour is -1, 0 or 1.
HvDbEntityPtr imageOf(Input& input, const HvDbEntity::Traits& traits) {
    constexpr std::uint32_t kDepths[] = {1, 4, 8, 16, 24, 32};
    HvGiRasterImageDesc description{.pixelWidth = std::uint32_t(input.below(5)),
                                    .pixelHeight = std::uint32_t(input.below(5)),
                                    .colorDepth = kDepths[input.below(6)],
                                    .palette = {hvRgba(1, 2, 3), hvRgba(200, 100, 50)},
                                    .transparentColor = input.below(3) - 1,
                                    .transparencyMode = HvGiRasterImage::TransparencyMode(input.below(3))};
    if (description.colorDepth == 32) description.pixelFormat = HvGiPixelFormat::bgra();
    const auto image = HvGiMemoryImage::create(description);
    for (std::uint32_t row = 0; row < description.pixelHeight; ++row) {
        // Fills the rows from the input, with zeros once it is used up.
        for (std::uint8_t& byte : image->row(row)) byte = input.take<std::uint8_t>();
    }
    const HvGePoint2d boundary[] = {{input.coordinate(), input.coordinate()}, {input.coordinate(), input.coordinate()}};
    // Nothing keeps the two sides apart or away from zero, so images collapsed to a line or a
    // point occur.
    const HvGePoint3d u = input.point(), v = input.point();
    return HvDbEntity::image(
        {.origin = input.point(),
         .u = {u.x, u.y, u.z},
         .v = {v.x, v.y, v.z},
         .image = image.get(),
         .boundary = input.below(2) == 0 ? std::span(boundary) : std::span<const HvGePoint2d>(),
         .style = {.transparency = input.below(2) != 0, .brightness = input.below(2) ? 50.0 : 70.0}},
        traits);
}

HvDbEntityPtr entityOf(Input& input) {
    const HvDbEntity::Traits traits = input.traits();
    switch (input.below(6)) {
        case 0: return HvDbEntity::polyline(input.points(6), traits);
        case 1: return HvDbEntity::polygon(input.points(7), traits);
        case 2: return HvDbEntity::points(input.points(4), input.below(3) == 0 ? input.below(40) : 0, traits);
        case 3: return shellOf(input, traits);
        case 4: return imageOf(input, traits);
        default: {
            // The polyline is nested in a group whose scale may be zero, negative or not a number,
            // so the transform is tested along with the points.
            const HvArray<HvGePoint3d> points = input.points(5);
            HvGeMatrix3d transform = HvGeMatrix3d::scaling(input.coordinate(), input.coordinate(), 1);
            return HvDbEntity::group({HvDbEntity::polyline(points, traits)}, transform);
        }
    }
}

void setUpView(HvGsView& view, Input& input, double left, double right) {
    // The lower edge lies at 0 to 0.375 and the upper at 0.625 to 1, so the viewport is never
    // empty or upside down.
    view.setViewport({left, input.below(4) / 8.0}, {right, 1 - input.below(4) / 8.0});
    const HvGePoint3d target = input.point();
    // The added 0.5 leaves a used-up input with the direction (0, 0, 0.5), which still looks
    // straight at the target, where zeros would give no direction at all.
    const HvGeVector3d direction{input.coordinate(), input.coordinate(), input.coordinate() + 0.5};
    const double size = std::abs(input.coordinate()) + 1;
    // Such cameras may be refused with an HvError. That is an accepted outcome, not a finding: the
    // remaining settings are still made and the scene is drawn.
    try {
        view.setView(target + direction, target, {0, 1, 0}, size, size,
                     input.below(2) == 0 ? HvGsView::kParallel : HvGsView::kPerspective);
    } catch (const HvError&) {
    }
    view.setMode(HvGiRenderMode(input.below(4)));
    if (input.below(3) == 0) {
        // Two contours of four corners each; the counts must add up to the eight points appended
        // below.
        HvArray<std::int32_t> counts{4, 4};
        HvArray<HvGePoint2d> corners;
        // Shifted by 20 because the picture begins at 0 while most coordinates lie around it: -64
        // to 63.5 becomes -44 to 83.5.
        for (int i = 0; i < 8; ++i) corners.append({input.coordinate() + 20, input.coordinate() + 20});
        view.setViewportClipRegion(counts, corners);
    }
    // At 0.1 a weight of 199 comes to 19.9 pixels; at 1e6 even a weight of 1 comes to a million,
    // far wider than the picture.
    view.setLineweightToDcScale(input.below(2) == 0 ? 0.1 : 1e6);
}

void requireRightHalfUntouched(const raster::FrameBuffer& frame) {
    for (std::int32_t row = 0; row < frame.height(); ++row) {
        const std::uint8_t* bytes = frame.scanLines() + row * frame.scanLineSize();
        // The views cover columns 0 to half the width, rounded, both included.
        const std::size_t first = static_cast<std::size_t>(std::lround(frame.width() / 2.0) + 1) * 3;
        // Runs to the end of the stored row, so padding is checked too. At a width of 7, half is
        // 3.5, rounded to 4, so checking starts at column 5, byte 15. At a width of 2 only padding
        // is left to check.
        for (std::size_t byte = first; byte < frame.scanLineSize(); ++byte) {
            if (bytes[byte] != 0) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the module is registered and loaded once for the whole process. The device is
    // made anew for each input, so that no drawing carries over.
    static const HvGsBaseModulePtr module = [] {
        hvrxDynamicLinker()->addLinkedModule(L"Rastelle", &hvrxCreateModuleObject);
        return HvGsBaseModule::cast(hvrxDynamicLinker()->loadModule(L"Rastelle").get());
    }();
    Input input({data, size});
    const HvGsDevicePtr device = module->createBitmapDevice();
    // At least 2 wide and 1 high, so there is always a picture to draw in.
    const int width = 2 + input.below(60), height = 1 + input.below(40);
    device->onSize({{0, height}, {width, 0}});
    device->properties()->putAt(L"EnableSoftwareHLR", HvRxVariant::box(input.below(2) != 0));
    device->properties()->putAt(L"PrecisionMode", HvRxVariant::box(input.below(2) != 0));
    const HvGsViewPtr left = device->createView(), right = device->createView();
    device->addView(left.get());
    device->addView(right.get());
    // The views take the first and second quarter of the width, side by side, which leaves the
    // right half without any view.
    setUpView(*left, input, 0, 0.25);
    setUpView(*right, input, 0.25, 0.5);
    while (!input.isUsedUp()) (input.below(2) == 0 ? left : right)->add(entityOf(input).get());
    // One update draws all that was added. The loop before it ends because each turn takes at
    // least one byte.
    device->update();
    // The pixels are reached through the concrete device; a device of another type would make the
    // cast throw.
    requireRightHalfUntouched(dynamic_cast<ExBitmapDevice&>(*device).frame());
    return 0;
}
