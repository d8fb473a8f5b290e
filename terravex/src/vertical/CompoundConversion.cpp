/*
 * Converts a point between coordinate systems that may each carry a vertical system, as a sequence
 * of geodetic shifts and vertical chains. Set-up checks each horizontal and vertical pair, then a
 * planner appends the steps in the order in which they must run. A conversion sends the point
 * through these steps, each one working on the result of the one before. The two conversion calls
 * share that loop and differ in where the step statuses go.
 */
#include <common/Format.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/vertical/CompoundConversion.h>

namespace {

// Puts the steps of a compound conversion in order. Whatever returns false has posted why.
struct CompoundPlanner {
    cs_CompoundDatumConversion_& compound;
    const cs_CoordsysSetup_ &source, &target;
    ErrorMode mode;

    bool addGeodetic(CompoundStep::Kind kind) const {
        // A failed set-up adds no step, and the false result ends the planning through the &&
        // chains of the callers.
        DatumConversionPtr conversion = CS_datumShiftSetUpCs(source, target, mode);
        if (!conversion) return false;
        compound.steps.push_back({kind, std::move(conversion), nullptr});
        return true;
    }

    bool addVertical(VerticalChainPtr chain) const {
        if (!chain) return false;
        compound.steps.push_back({CompoundStep::kVertical, nullptr, std::move(chain)});
        return true;
    }

    // The chain runs where the point is on the geodetic datum that it expects.
    bool addDirect(VerticalChainPtr chain, std::string_view datum) const {
        // No step in the chain means that both sides use the same vertical datum, so the height is
        // kept and a 2D shift is enough.
        if (!chain->step) return addGeodetic(CompoundStep::kGeodetic2D);
        // && runs left to right, so it also fixes the order of the steps: a grid tied to the
        // source datum must be read before the position is shifted, one tied to the target datum
        // after it. An empty name sets no condition, and the vertical step goes first.
        if (datum.empty() || equalsNoCase(datum, compound.sourceDatum))
            return addVertical(std::move(chain)) && addGeodetic(CompoundStep::kGeodetic2D);
        if (equalsNoCase(datum, compound.targetDatum))
            return addGeodetic(CompoundStep::kGeodetic2D) && addVertical(std::move(chain));
        // The transformation expects a datum on neither side, so at no stage would the point be
        // where it can be looked up.
        fail(Error::NoPath, datumPairText(chain->sourceDatum, chain->targetDatum));
        return false;
    }

    bool addThroughEllipsoids(const cs_VcsSetUp_& from, const cs_VcsSetUp_& to) const {
        // Heights go to the ellipsoid of the source datum, through the 3D shift, and from the
        // target ellipsoid to the target's vertical datum. A side that is already ellipsoidal
        // leaves out its part; with both ellipsoidal, only the 3D shift remains.
        return (from.isEllipsoidal() || addVertical(CS_vdatumChainCreate(from.datumKey(), compound.sourceDatum))) &&
               addGeodetic(CompoundStep::kGeodetic3D) &&
               (to.isEllipsoidal() || addVertical(CS_vdatumChainCreate(compound.targetDatum, to.datumKey())));
    }

    bool plan(const cs_VcsSetUp_* from, const cs_VcsSetUp_* to) const {
        if (!from || !to) {
            // A missing vertical system is not a failure: the status records it, and the plan
            // becomes a 2D shift.
            compound.status = Error::NoVerticalSystem;
            return addGeodetic(CompoundStep::kGeodetic2D);
        }
        VerticalChainPtr direct = CS_vdatumChainSetUp(*from, *to);
        // Null comes back both for two ellipsoidal systems and when no direct chain could be set
        // up; either way the route over the ellipsoids is tried.
        if (!direct) return addThroughEllipsoids(*from, *to);
        // An ellipsoidal height belongs to its own geodetic datum, so that datum decides the
        // order; otherwise the transformation's interpolation datum does. The view stays valid
        // when `direct` is moved, since the chain object itself stays in place.
        const std::string_view datum = from->isEllipsoidal() ? from->datumKey()
                                       : to->isEllipsoidal() ? to->datumKey()
                                                             : CS_vdatumChainInterpDatum(*direct);
        return addDirect(std::move(direct), datum);
    }
};

int runStep(const CompoundStep& step, double point[3]) {
    if (step.kind == CompoundStep::kVertical) return CS_vdatumChainConvert(*step.chain, point);
    return (step.kind == CompoundStep::kGeodetic3D ? CS_datumShift3D : CS_datumShift2D)(*step.conversion, point, point);
}

// Each step's status goes to `note`; after a warning, `warning` is kNotShifted when a step gave that, else
// kShiftedByFallback.
template <class Note>
int runSteps(const cs_CompoundDatumConversion_& compound, const double in[3], double out[3], int& warning, Note note) {
    // Working on a local copy lets `in` and `out` be the same array. `out` gets the input now and
    // the result only after the last step, so a failure leaves the unconverted point there.
    Point3 point = {in[0], in[1], in[2]};
    std::ranges::copy(point, out);
    bool hasWarning = false;
    for (const CompoundStep& step : compound.steps) {
        const int status = runStep(step, point.data());
        note(status);
        if (status < 0) return -1;
        hasWarning |= status > 0;
        // kNotShifted sticks: a fallback warning from a later step does not replace it.
        if (status > 0 && warning != kNotShifted) warning = status == kNotShifted ? kNotShifted : kShiftedByFallback;
    }
    std::ranges::copy(point, out);
    return hasWarning ? 1 : 0;
}

}  // namespace

bool CS_hvPairCheck(const cs_Csdef_& horizontal, const cs_Vcsdef_& vertical) {
    // Only ellipsoidal heights depend on the geodetic datum, so other vertical systems pair with
    // any horizontal one.
    if (vertical.datumType != kEllipsoidal || equalsNoCase(textOf(horizontal.datum), textOf(vertical.datum)))
        return true;
    fail(Error::VcsDatumMismatch, common::format("%s + %s", std::string(textOf(horizontal.key)).c_str(),
                                                 std::string(textOf(vertical.key)).c_str()));
    return false;
}

CompoundConversionPtr CS_hvDatumShiftSetUp(const cs_CoordsysSetup_& source, const cs_VcsSetUp_* sourceVertical,
                                           const cs_CoordsysSetup_& target, const cs_VcsSetUp_* targetVertical,
                                           ErrorMode mode) {
    return guardMemory([&]() -> CompoundConversionPtr {
        if (sourceVertical && !CS_hvPairCheck(source.definition, sourceVertical->definition)) return nullptr;
        if (targetVertical && !CS_hvPairCheck(target.definition, targetVertical->definition)) return nullptr;
        auto compound = std::make_unique<cs_CompoundDatumConversion_>();
        // The planner compares interpolation datums with these keys, so they must be set before
        // plan() runs.
        compound->sourceDatum = source.datum.key;
        compound->targetDatum = target.datum.key;
        if (sourceVertical) compound->sourceVerticalDatum = sourceVertical->datumKey();
        if (targetVertical) compound->targetVerticalDatum = targetVertical->datumKey();
        const CompoundPlanner planner{*compound, source, target, mode};
        return planner.plan(sourceVertical, targetVertical) ? std::move(compound) : nullptr;
    });
}

// Writes each step's status into the compound, so one object can't serve two threads at once.
// Steps after a failed one keep the status of an earlier call.
int CS_hvDatumShift(cs_CompoundDatumConversion_& compound, const double in[3], double out[3]) {
    int warning = kShifted;
    std::size_t step = 0;
    return runSteps(compound, in, out, warning, [&](int status) { compound.steps[step++].lastStatus = status; });
}

// Leaves the compound unchanged and gives the warning to the caller instead.
int CS_hvDatumShiftShared(const cs_CompoundDatumConversion_& compound, const double in[3], double out[3],
                          int& warning) {
    warning = kShifted;
    return runSteps(compound, in, out, warning, [](int) {});
}

int CS_hvDatumShiftIsReentrant(const cs_CompoundDatumConversion_& compound) {
    for (const CompoundStep& step : compound.steps) {
        if (step.kind == CompoundStep::kVertical) {
            // A chain without a step does no work and can't stand in the way of sharing.
            if (step.chain->step && !CS_vxObjectIsReentrant(*step.chain->step)) return 0;
        } else if (const int answer = CS_datumShiftIsReentrant(*step.conversion); answer <= 0) {
            return answer;
        }
    }
    return 1;
}
