/*
 * Builds transformation records and runs them through the conversion slots, for tests of datum
 * shifts. makeLink fills in names and method, makeShift adds iteration limits and parameters, and
 * addFile appends grids to the record. DatumDictionaries stores datums for such records to name
 * before they are created or looked up.
 */
#pragma once

#include <terravex/coordsys/Setup.h>
#include <terravex/datum/DatumConversion.h>

#include "ScratchDictionaries.h"
#include "grid/GridFixtures.h"

using fixtures::isNear;
using fixtures::moved;

// Named "source_target".
template <class Record, class Method>
Record makeLink(const std::string& source, const std::string& target, Method method) {
    Record link{};
    setText(link.key, source + '_' + target);
    setText(link.sourceDatum, source);
    setText(link.targetDatum, target);
    link.method = method;
    link.inverseSupported = 1;
    return link;
}

// Ten passes and a convergence of 1e-9 let the iterative inverses settle; tests lower
// maxIterations to stop them early.
inline cs_GeodeticTransform_ makeShift(const std::string& source, const std::string& target,
                                       GxMethod method = GxMethod::Null, const SevenParameters& parameters = {}) {
    auto shift = makeLink<cs_GeodeticTransform_>(source, target, method);
    shift.maxIterations = 10;
    shift.convergence = 1e-9;
    shift.errorValue = 1e-6;
    shift.block.analytical.shift = parameters;
    return shift;
}

// Files keep the order of the calls, and a fresh record counts none, so the first call fills entry
// 0.
inline void addFile(MethodBlock& block, GridFormat format, std::string_view path, char direction = 'F') {
    GridFileEntry& entry = block.grid.files[block.grid.fileCount++];
    entry.format = format;
    entry.direction = direction;
    setText(entry.path, path);
}

using ShiftSlot = int (GxSlots::*)(double*, const double*) const;

// In place, as the conversions call the slots.
inline Point3 run(const GxObjectPtr& object, ShiftSlot slot, Point3 point, int status = kShifted) {
    // One array is both input and output, so a slot must read its coordinates before overwriting
    // them.
    EXPECT_EQ((*object->slots.*slot)(point.data(), point.data()), status) << point[0] << ' ' << point[1];
    return point;
}

// The datums A to J as well, all on the ellipsoid of WGS84.
class DatumDictionaries : public ScratchDictionaries {
protected:
    DatumDictionaries() {
        for (char key = 'A'; key <= 'J'; ++key) put(makeDatum(std::string(1, key)));
    }

    static DatumConversionPtr between(std::string_view source, std::string_view target,
                                      ErrorMode mode = ErrorMode::ReportEach) {
        return CS_datumShiftSetUp(*CS_datumSetupByName(source), *CS_datumSetupByName(target), mode);
    }

    static GxObjectPtr create(const cs_GeodeticTransform_& shift) {
        return CS_gxObjectCreate(shift, Direction::Forward);
    }

    // Shifts north by that many arc seconds, from -100 to -76 east and from 40 to 44 north.
    void writeNadcon(const std::string& name, double northSeconds) {
        test::writeFile(systemDirectory / "Vertcon.gdc", "# none\n");
        // A Nadcon grid is a pair of files, .las for latitude and .los for longitude; zeros in the
        // second keep the shift due north.
        test::writeFile(systemDirectory / (name + ".las"),
                        fixtures::nadconFile(-100, 40, 1, fixtures::constant(northSeconds)));
        test::writeFile(systemDirectory / (name + ".los"), fixtures::nadconFile(-100, 40, 1, fixtures::constant(0)));
    }
};
