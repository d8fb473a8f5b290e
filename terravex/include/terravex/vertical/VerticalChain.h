// The conversion of heights between two datums that one stored vertical transformation joins.
#pragma once

#include <terravex/vertical/VerticalSystem.h>
#include <terravex/vertical/VerticalTransformation.h>

#include <string>

struct cs_VerticalChain_ {
    std::string sourceDatum, targetDatum;
    VxObjectPtr step;  // null when the two are the same
};
using VerticalChainPtr = std::unique_ptr<cs_VerticalChain_>;

// Null on failure, which is Error::NoPath when there is merely no such transformation.
VerticalChainPtr CS_vdatumChainCreate(std::string_view sourceDatum, std::string_view targetDatum);

// Between the datums of two systems. Two ellipsoidal systems have no chain: null, with nothing posted.
VerticalChainPtr CS_vdatumChainSetUp(const cs_VcsSetUp_& source, const cs_VcsSetUp_& target);

// Changes only the height, in metres. 0; or -1, with an error posted and the point as it was, also for a point that no
// grid covers.
int CS_vdatumChainConvert(const cs_VerticalChain_& chain, double point[3]);

// The geodetic datum on which the step expects its positions; empty when it does not say, or there is no step.
std::string_view CS_vdatumChainInterpDatum(const cs_VerticalChain_& chain);

inline void CS_vdatumChainRelease(VerticalChainPtr& chain) { chain.reset(); }
